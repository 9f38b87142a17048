#include "game/world/tile_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace hx::game {

using engine::Color;

namespace {

// Lays `layer`, its colours multiplied by `tint`, over `canvas` (both RGBA32, the same size).
void lay_over(SDL_Surface* canvas, SDL_Surface* layer, Color tint) {
    if (layer == nullptr || layer->w != canvas->w || layer->h != canvas->h) return;
    const float tr = tint.r, tg = tint.g, tb = tint.b;
    for (int y = 0; y < canvas->h; ++y) {
        auto* d = static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch;
        const auto* s = static_cast<const Uint8*>(layer->pixels) + y * layer->pitch;
        for (int x = 0; x < canvas->w * 4; x += 4) {
            const float a = s[x + 3] / 255.0f;
            if (a <= 0) continue;
            const float da = d[x + 3] / 255.0f;
            const float out_a = a + da * (1 - a);
            const float src[3] = {s[x] * tr, s[x + 1] * tg, s[x + 2] * tb};
            for (int c = 0; c < 3; ++c) {
                float v = (src[c] * a + d[x + c] * da * (1 - a)) / out_a;
                d[x + c] = static_cast<Uint8>(std::min(255.0f, v + 0.5f));
            }
            d[x + 3] = static_cast<Uint8>(out_a * 255 + 0.5f);
        }
    }
}

std::string colour_key(Color c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r8(), c.g8(), c.b8());
    return buf;
}

}  // namespace

float TileArt::scale_for(float s) {
    for (float candidate : {0.25f, 0.5f, 1.0f})
        if (s <= candidate + 1e-4f) return candidate;
    return 2.0f;
}

SDL_Surface* TileArt::load(const std::string& composition, const char* layer) const {
    std::string path = "assets/" + composition + "/" + layer + ".png";
    if (!cache_.root().empty()) path = cache_.root() + "/" + path;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    return rgba;
}

const engine::Texture* TileArt::make(const std::string& key, SDL_Surface* canvas, float scale) {
    SDL_Surface* out = canvas;
    if (scale != 1.0f) {
        int w = static_cast<int>(canvas->w * scale + 0.5f), h = static_cast<int>(canvas->h * scale + 0.5f);
        out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (out == nullptr || SDL_SoftStretchLinear(canvas, nullptr, out, nullptr) != 0) {
            if (out) SDL_FreeSurface(out);
            out = nullptr;
        }
        SDL_FreeSurface(canvas);
    }
    if (out == nullptr) {
        missing_.insert(key);
        return nullptr;
    }
    std::shared_ptr<engine::Texture> tex = cache_.from_surface(out);
    if (!tex) {
        missing_.insert(key);
        return nullptr;
    }
    made_[key] = tex;
    return tex.get();
}

const engine::Texture* TileArt::base(const std::string& composition, const std::string& building,
                                     const TileTints& tints, Color fog, float scale) {
    const std::string key = "base|" + composition + "|" + building + "|" + colour_key(tints.ground) +
                            colour_key(tints.tree) + colour_key(tints.sea) + colour_key(fog) + "|" +
                            std::to_string(scale);
    if (auto it = made_.find(key); it != made_.end()) return it->second.get();
    if (missing_.count(key)) return nullptr;
    SDL_Surface* ground = load(composition, "ground");
    if (ground == nullptr) {
        missing_.insert(key);
        return nullptr;
    }
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, ground->w, ground->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas == nullptr) {
        SDL_FreeSurface(ground);
        missing_.insert(key);
        return nullptr;
    }
    SDL_memset(canvas->pixels, 0, static_cast<std::size_t>(canvas->pitch) * canvas->h);
    lay_over(canvas, ground, tints.ground * fog);
    SDL_FreeSurface(ground);
    const std::pair<const char*, Color> layers[] = {
        {"tree", tints.tree * fog}, {"sea", tints.sea * fog}, {"props", fog}};
    for (const auto& [name, tint] : layers) {
        SDL_Surface* s = load(composition, name);
        lay_over(canvas, s, tint);
        if (s) SDL_FreeSurface(s);
    }
    if (!building.empty()) {
        SDL_Surface* s = load(building, "props");
        lay_over(canvas, s, fog);
        if (s) SDL_FreeSurface(s);
    }
    return make(key, canvas, scale);
}

const engine::Texture* TileArt::snow(const std::string& composition, const std::string& building,
                                     float scale) {
    const std::string key = "snow|" + composition + "|" + building + "|" + std::to_string(scale);
    if (auto it = made_.find(key); it != made_.end()) return it->second.get();
    if (missing_.count(key)) return nullptr;
    SDL_Surface* first = load(composition, "snow");
    SDL_Surface* second = building.empty() ? nullptr : load(building, "snow");
    if (first == nullptr && second == nullptr) {
        missing_.insert(key);
        return nullptr;
    }
    SDL_Surface* shape = first ? first : second;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, shape->w, shape->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (canvas != nullptr) {
        SDL_memset(canvas->pixels, 0, static_cast<std::size_t>(canvas->pitch) * canvas->h);
        lay_over(canvas, first, Color::white());
        lay_over(canvas, second, Color::white());
    }
    if (first) SDL_FreeSurface(first);
    if (second) SDL_FreeSurface(second);
    if (canvas == nullptr) {
        missing_.insert(key);
        return nullptr;
    }
    return make(key, canvas, scale);
}

}  // namespace hx::game
