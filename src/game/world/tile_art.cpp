#include "game/world/tile_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace hx::game {

using engine::Color;

namespace {

// Lays `layer`, its colours multiplied by `tint`, over `canvas` (both RGBA32, the same size).
void lay_over(SDL_Surface* canvas, SDL_Surface* layer, Color tint, float opacity = 1) {
    if (layer == nullptr || layer->w != canvas->w || layer->h != canvas->h) return;
    const float tr = tint.r, tg = tint.g, tb = tint.b;
    for (int y = 0; y < canvas->h; ++y) {
        auto* d = static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch;
        const auto* s = static_cast<const Uint8*>(layer->pixels) + y * layer->pitch;
        for (int x = 0; x < canvas->w * 4; x += 4) {
            const float a = s[x + 3] / 255.0f * opacity;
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

// Washes every visible pixel towards `tint` by `amount`, keeping its alpha: the winter's cold light.
void wash(SDL_Surface* canvas, Color tint, float amount) {
    const float t[3] = {tint.r * 255, tint.g * 255, tint.b * 255};
    for (int y = 0; y < canvas->h; ++y) {
        auto* d = static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch;
        for (int x = 0; x < canvas->w * 4; x += 4) {
            if (d[x + 3] == 0) continue;
            for (int c = 0; c < 3; ++c)
                d[x + c] =
                    static_cast<Uint8>(std::min(255.0f, d[x + c] * (1 - amount) + t[c] * amount + 0.5f));
        }
    }
}

SDL_Surface* copy_of(SDL_Surface* s) {
    return s ? SDL_ConvertSurfaceFormat(s, s->format->format, 0) : nullptr;
}

// The pictures laid over a composition: "a+b+c" names several, each with its own props and snow.
std::vector<std::string> pictures_of(const std::string& joined) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < joined.size()) {
        std::size_t end = joined.find('+', start);
        if (end == std::string::npos) end = joined.size();
        if (end > start) out.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return out;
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

std::optional<TileArt::Box> TileArt::visible_box(SDL_Surface* canvas) {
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
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    x0 -= x0 % 4;
    y0 -= y0 % 4;
    x1 = std::min(canvas->w, x1 + (4 - x1 % 4) % 4);
    y1 = std::min(canvas->h, y1 + (4 - y1 % 4) % 4);
    return Box{x0, y0, x1 - x0, y1 - y0};
}

SDL_Surface* TileArt::crop_and_scale(SDL_Surface* canvas, const Box& box, float scale) {
    SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (cropped == nullptr) return nullptr;
    SDL_Rect from{box.x, box.y, box.w, box.h};
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(canvas, &from, cropped, nullptr);
    if (scale == 1.0f) return cropped;
    int w = static_cast<int>(cropped->w * scale + 0.5f), h = static_cast<int>(cropped->h * scale + 0.5f);
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_RGBA32);
    if (out != nullptr && SDL_SoftStretchLinear(cropped, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(cropped);
    return out;
}

TilePicture TileArt::upload(const std::string& key, SDL_Surface* pixels, const Box& box) {
    // The window's own pixel order: SDL's software blitter has a fast blend only between like formats.
    SDL_Surface* native = pixels ? SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    std::shared_ptr<engine::Texture> tex = native ? cache_.from_surface(native) : nullptr;
    if (!tex) {
        missing_.insert(key);
        return {};
    }
    const engine::Rect rect{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                            static_cast<float>(box.h)};
    made_[key] = {tex, rect};
    return {tex.get(), rect};
}

TilePicture TileArt::make(const std::string& key, SDL_Surface* canvas, float scale) {
    std::optional<Box> box = visible_box(canvas);
    SDL_Surface* pixels = box ? crop_and_scale(canvas, *box, scale) : nullptr;
    SDL_FreeSurface(canvas);
    if (pixels == nullptr) {
        missing_.insert(key);
        return {};
    }
    TilePicture out = upload(key, pixels, *box);
    SDL_FreeSurface(pixels);
    return out;
}

std::string TileArt::base_key(const std::string& composition, const std::string& building,
                              const TileTints& tints, Color fog, float scale) {
    return "base|" + composition + "|" + building + "|" + colour_key(tints.ground) + colour_key(tints.tree) +
           colour_key(tints.sea) + colour_key(fog) + "|" + std::to_string(scale);
}

SDL_Surface* TileArt::compose_base(const std::string& composition, const std::string& building,
                                   const TileTints& tints, Color fog) const {
    // A composition holds only the layers it has: the sea tiles, for one, have water and no ground.
    const std::pair<const char*, Color> layers[] = {
        {"ground", tints.ground * fog}, {"tree", tints.tree * fog}, {"sea", tints.sea * fog}, {"props", fog}};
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
    if (canvas != nullptr)
        for (const std::string& picture : pictures_of(building)) {
            SDL_Surface* s = load(picture, "props");
            lay_over(canvas, s, fog);
            if (s) SDL_FreeSurface(s);
        }
    return canvas;
}

std::vector<SDL_Surface*> TileArt::snow_layers(const std::string& composition,
                                               const std::string& building) const {
    std::vector<SDL_Surface*> layers{load(composition, "snow")};
    for (const std::string& picture : pictures_of(building)) layers.push_back(load(picture, "snow"));
    return layers;
}

const SnowLayout& TileArt::snow_layout(const std::string& picture) {
    if (auto it = layouts_.find(picture); it != layouts_.end()) return it->second;
    std::string path = "assets/" + picture + "/snow.txt";
    if (!cache_.root().empty()) path = cache_.root() + "/" + path;
    std::string text;
    if (SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb")) {
        char buf[256];
        std::size_t n = SDL_RWread(f, buf, 1, sizeof buf - 1);
        text.assign(buf, n);
        SDL_RWclose(f);
    }
    return layouts_.emplace(picture, parse_snow_layout(text)).first->second;
}

TilePicture TileArt::base(const std::string& composition, const std::string& building, const TileTints& tints,
                          Color fog, float scale) {
    const std::string key = base_key(composition, building, tints, fog, scale);
    if (auto it = made_.find(key); it != made_.end()) return {it->second.texture.get(), it->second.box};
    if (missing_.count(key)) return {};
    // Pictures for a zoom between the steps are made a few a frame; the caller falls back meanwhile.
    const bool exact = !is_step(scale);
    if (exact && !within_budget()) return {};
    SDL_Surface* canvas = compose_base(composition, building, tints, fog);
    if (canvas == nullptr) {
        missing_.insert(key);
        return {};
    }
    TilePicture out = make(key, canvas, scale);
    if (exact && out) exact_keys_.push_back(key);
    return out;
}

bool TileArt::is_step(float scale) {
    return scale == 0.25f || scale == 0.5f || scale == 1.0f || scale == 2.0f;
}

void TileArt::free_source(Source& s) {
    if (s.base) SDL_FreeSurface(s.base);
    for (SDL_Surface* snow : s.snow)
        if (snow) SDL_FreeSurface(snow);
    s = {};
}

void TileArt::use_exact_scale(float scale) {
    if (scale == exact_scale_) return;
    // Only one zoom between the steps is kept: the pictures of the last one go.
    for (const std::string& key : exact_keys_) {
        made_.erase(key);
        if (auto it = sources_.find(key); it != sources_.end()) {
            free_source(it->second);
            sources_.erase(it);
        }
        if (auto it = winter_level_.find(key); it != winter_level_.end()) {
            made_.erase(key + "|winter" + it->second);
            winter_level_.erase(it);
        }
    }
    exact_keys_.clear();
    exact_scale_ = scale;
}

void TileArt::begin_frame() {
    budget_end_ = SDL_GetPerformanceCounter() + SDL_GetPerformanceFrequency() * WINTER_BUDGET_MS / 1000;
}

bool TileArt::within_budget() const {
    return SDL_GetPerformanceCounter() < budget_end_;
}

TilePicture TileArt::winter(const std::string& composition, const std::string& building,
                            const TileTints& tints, Color fog, float scale, const WinterLook& look) {
    // Each layer's opacity and the wash, each kept in WINTER_STEPS steps; the picture is named by them.
    auto step = [](float v) {
        return std::clamp(static_cast<int>(std::lround(v * WINTER_STEPS)), 0, WINTER_STEPS);
    };
    std::vector<std::string> names{composition};
    for (const std::string& picture : pictures_of(building)) names.push_back(picture);
    int levels[8] = {};
    const std::size_t count = std::min<std::size_t>(names.size(), 7);
    bool any = false;
    std::string level = "w" + std::to_string(step(look.wash));
    levels[0] = step(look.wash);
    for (std::size_t i = 0; i < count; ++i) {
        levels[i + 1] = step(snow_opacity(snow_layout(names[i]), look.progress, look.turn));
        level += "s" + std::to_string(levels[i + 1]);
    }
    for (std::size_t i = 0; i <= count; ++i) any = any || levels[i] > 0;
    if (!any) return base(composition, building, tints, fog, scale);
    const bool exact = !is_step(scale);
    const std::string source_key = base_key(composition, building, tints, fog, scale);
    const std::string key = source_key + "|winter" + level;
    if (auto it = made_.find(key); it != made_.end()) return {it->second.texture.get(), it->second.box};
    // Until this level's picture is made (a few a frame), the last one made stands in.
    auto fallback = [&]() -> TilePicture {
        if (auto last = winter_level_.find(source_key); last != winter_level_.end()) {
            auto it = made_.find(source_key + "|winter" + last->second);
            if (it != made_.end()) return {it->second.texture.get(), it->second.box};
        }
        // Between the steps the caller draws the step's picture instead.
        if (exact) return TilePicture{};
        return base(composition, building, tints, fog, scale);
    };
    if (missing_.count(key) || !within_budget()) return fallback();
    auto source = sources_.find(source_key);
    if (source == sources_.end()) {
        Source made;
        SDL_Surface* canvas = compose_base(composition, building, tints, fog);
        std::optional<Box> box = canvas ? visible_box(canvas) : std::nullopt;
        if (box) {
            made.box = *box;
            made.base = crop_and_scale(canvas, *box, scale);
            for (SDL_Surface* snow : snow_layers(composition, building)) {
                const bool fits = snow != nullptr && snow->w == canvas->w && snow->h == canvas->h;
                made.snow.push_back(fits ? crop_and_scale(snow, *box, scale) : nullptr);
                if (snow) SDL_FreeSurface(snow);
            }
        }
        if (canvas) SDL_FreeSurface(canvas);
        if (made.base == nullptr) {
            free_source(made);
            missing_.insert(key);
            return fallback();
        }
        source = sources_.emplace(source_key, made).first;
        if (exact) exact_keys_.push_back(source_key);
    }
    SDL_Surface* pixels = copy_of(source->second.base);
    if (pixels == nullptr) return fallback();
    for (std::size_t i = 0; i < source->second.snow.size() && i < count; ++i)
        if (levels[i + 1] > 0)
            lay_over(pixels, source->second.snow[i], Color::white(),
                     static_cast<float>(levels[i + 1]) / WINTER_STEPS);
    const float k = static_cast<float>(levels[0]) / WINTER_STEPS;
    wash(pixels, look.tint, look.tint.a * k);
    TilePicture out = upload(key, pixels, source->second.box);
    SDL_FreeSurface(pixels);
    // One winter picture a tile at a time: the level it replaces goes.
    if (auto last = winter_level_.find(source_key); last != winter_level_.end() && last->second != level)
        made_.erase(source_key + "|winter" + last->second);
    winter_level_[source_key] = level;
    return out;
}

void TileArt::release_winter() {
    for (auto& [key, source] : sources_) free_source(source);
    sources_.clear();
    for (const auto& [key, level] : winter_level_) made_.erase(key + "|winter" + level);
    winter_level_.clear();
}

TileArt::~TileArt() {
    release_winter();
}

}  // namespace hx::game
