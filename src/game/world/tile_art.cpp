#include "game/world/tile_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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
    // A zoom a hair past a step (1.999 from a wheel or a tween) keeps that step's pictures: they are
    // then drawn at their own size, which the software renderer does several times faster.
    for (float candidate : {0.25f, 0.5f, 1.0f})
        if (s <= candidate * 1.02f) return candidate;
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

TilePicture TileArt::make(const std::string& key, SDL_Surface* canvas, float scale) {
    // The smallest box holding every visible pixel, on a 4-pixel grid so every scale stays whole.
    int x0 = canvas->w, y0 = canvas->h, x1 = 0, y1 = 0;
    for (int y = 0; y < canvas->h; ++y) {
        const auto* row = static_cast<const Uint8*>(canvas->pixels) + y * canvas->pitch;
        for (int x = 0; x < canvas->w; ++x)
            if (row[x * 4 + 3] != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
    }
    if (x1 <= x0 || y1 <= y0) {
        SDL_FreeSurface(canvas);
        missing_.insert(key);
        return {};
    }
    x0 -= x0 % 4;
    y0 -= y0 % 4;
    x1 = std::min(canvas->w, x1 + (4 - x1 % 4) % 4);
    y1 = std::min(canvas->h, y1 + (4 - y1 % 4) % 4);
    const engine::Rect box{static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
                           static_cast<float>(y1 - y0)};
    SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormat(0, x1 - x0, y1 - y0, 32, SDL_PIXELFORMAT_RGBA32);
    if (cropped != nullptr) {
        SDL_Rect from{x0, y0, x1 - x0, y1 - y0};
        SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(canvas, &from, cropped, nullptr);
    }
    SDL_FreeSurface(canvas);
    SDL_Surface* out = cropped;
    if (out != nullptr && scale != 1.0f) {
        int w = static_cast<int>(cropped->w * scale + 0.5f), h = static_cast<int>(cropped->h * scale + 0.5f);
        out = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
        if (out != nullptr && SDL_SoftStretchLinear(cropped, nullptr, out, nullptr) != 0) {
            SDL_FreeSurface(out);
            out = nullptr;
        }
        SDL_FreeSurface(cropped);
    }
    // The window's own pixel order: SDL's software blitter has a fast blend only between like formats.
    if (out != nullptr) {
        SDL_Surface* native = SDL_ConvertSurfaceFormat(out, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(out);
        out = native;
    }
    std::shared_ptr<engine::Texture> tex = out ? cache_.from_surface(out) : nullptr;
    if (!tex) {
        missing_.insert(key);
        return {};
    }
    made_[key] = {tex, box};
    return {tex.get(), box};
}

TilePicture TileArt::base(const std::string& composition, const std::string& building, const TileTints& tints,
                          Color fog, float scale) {
    const std::string key = "base|" + composition + "|" + building + "|" + colour_key(tints.ground) +
                            colour_key(tints.tree) + colour_key(tints.sea) + colour_key(fog) + "|" +
                            std::to_string(scale);
    if (auto it = made_.find(key); it != made_.end()) return {it->second.texture.get(), it->second.box};
    if (missing_.count(key)) return {};
    // A composition holds only the layers it has: the sea tiles, for one, have water and no ground.
    const std::pair<const char*, Color> layers[] = {{"ground", tints.ground * fog},
                                                    {"tree", tints.tree * fog},
                                                    {"sea", tints.sea * fog},
                                                    {"props", fog}};
    SDL_Surface* loaded[4] = {};
    SDL_Surface* shape = nullptr;
    for (int i = 0; i < 4; ++i) {
        loaded[i] = load(composition, layers[i].first);
        if (shape == nullptr) shape = loaded[i];
    }
    SDL_Surface* canvas =
        shape ? SDL_CreateRGBSurfaceWithFormat(0, shape->w, shape->h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (canvas != nullptr) {
        SDL_memset(canvas->pixels, 0, static_cast<std::size_t>(canvas->pitch) * canvas->h);
        for (int i = 0; i < 4; ++i) lay_over(canvas, loaded[i], layers[i].second);
    }
    for (SDL_Surface* s : loaded)
        if (s) SDL_FreeSurface(s);
    if (canvas == nullptr) {
        missing_.insert(key);
        return {};
    }
    if (!building.empty()) {
        SDL_Surface* s = load(building, "props");
        lay_over(canvas, s, fog);
        if (s) SDL_FreeSurface(s);
    }
    return make(key, canvas, scale);
}

TilePicture TileArt::snow(const std::string& composition, const std::string& building, float scale) {
    const std::string key = "snow|" + composition + "|" + building + "|" + std::to_string(scale);
    if (auto it = made_.find(key); it != made_.end()) return {it->second.texture.get(), it->second.box};
    if (missing_.count(key)) return {};
    SDL_Surface* first = load(composition, "snow");
    SDL_Surface* second = building.empty() ? nullptr : load(building, "snow");
    if (first == nullptr && second == nullptr) {
        missing_.insert(key);
        return {};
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
        return {};
    }
    return make(key, canvas, scale);
}

}  // namespace hx::game
