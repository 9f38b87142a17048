/*
 * Composes a tile's layered images into one texture on the CPU, optionally fogged or dressed for
 * winter, and caches it under a string key built from its inputs. A request first looks in made_;
 * on a miss it loads, blends, crops, scales and uploads, within a time budget for winter pictures
 * and zooms between the steps. Winter requests keep their cropped and scaled layers in sources_,
 * so a new snow level needs only a copy and a fresh blend. Surfaces are raw pointers freed by
 * hand, while made_ holds the textures. Callers reset the budget with begin_frame() and announce a
 * new in-between zoom before asking for its pictures.
 */
#include "game/world/tile_art.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "engine/opaque_area.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace hx::game {

using engine::Color;

namespace {

// Lays `layer`, its colours multiplied by `tint`, over `canvas` (both RGBA32, the same size).
void lay_over(SDL_Surface* canvas, SDL_Surface* layer, Color tint, float opacity = 1) {
    // A layer of another size is skipped, not stretched: the loops below walk both surfaces with
    // the same x and y.
    if (layer == nullptr || layer->w != canvas->w || layer->h != canvas->h) return;
    const float tr = tint.r, tg = tint.g, tb = tint.b;
    for (int y = 0; y < canvas->h; ++y) {
        auto* d = static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch;
        const auto* s = static_cast<const Uint8*>(layer->pixels) + y * layer->pitch;
        for (int x = 0; x < canvas->w * 4; x += 4) {
            const float a = s[x + 3] / 255.0f * opacity;
            // Skipping clear pixels also keeps out_a above zero for the division below.
            if (a <= 0) continue;
            const float da = d[x + 3] / 255.0f;
            const float out_a = a + da * (1 - a);
            const float src[3] = {s[x] * tr, s[x + 1] * tg, s[x + 2] * tb};
            for (int c = 0; c < 3; ++c) {
                // Colours are stored unmultiplied by alpha, so the blend divides by the resulting
                // alpha. An opaque source at opacity 0.5 over an empty pixel keeps its full colour
                // and gets alpha 128.
                float v = (src[c] * a + d[x + c] * da * (1 - a)) / out_a;
                d[x + c] = static_cast<Uint8>(std::min(255.0f, v + 0.5f));
            }
            d[x + 3] = static_cast<Uint8>(out_a * 255 + 0.5f);
        }
    }
}

// Washes every visible pixel towards `tint` by `amount`, keeping its alpha: the winter's cold light.
void wash(SDL_Surface* canvas, Color tint, float amount) {
    // The tint is scaled to the 0..255 range of the pixels. With amount 0.25, a channel of 100
    // washed towards 200 becomes 125; amount 0 changes nothing.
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

}  // namespace

// Works in place and leaves alpha alone. With FOG, a pixel of (200, 0, 0) has a grey value of
// 59.8, drains to about (81, 51, 51) and ends as (48, 33, 36).
void TileArt::mist(SDL_Surface* canvas, Color fog) {
    // Unknown land under a cool mist: its colours drained and dimmed by the fog's colour, so it
    // reads apart from explored land in every region and under snow, whatever its own hue.
    if (canvas == nullptr || (fog.r >= 1 && fog.g >= 1 && fog.b >= 1)) return;
    const float f[3] = {fog.r, fog.g, fog.b};
    for (int y = 0; y < canvas->h; ++y) {
        auto* d = static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch;
        for (int x = 0; x < canvas->w * 4; x += 4) {
            if (d[x + 3] == 0) continue;
            // The grey value is taken before the channel loop overwrites the pixel, so all three
            // channels drain towards the same grey.
            const float lum = 0.299f * d[x] + 0.587f * d[x + 1] + 0.114f * d[x + 2];
            for (int c = 0; c < 3; ++c) {
                const float drained = d[x + c] + (lum - d[x + c]) * MIST_DRAIN;
                d[x + c] = static_cast<Uint8>(std::min(255.0f, drained * f[c] + 0.5f));
            }
        }
    }
}

namespace {

// Null passes through as null. The copy belongs to the caller.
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
        // Empty pieces are dropped, so "a++b" gives two pictures and an empty string gives none.
        if (end > start) out.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Alpha is left out because neither the layer tints nor the fog use it; colours differing only in
// alpha share a picture.
std::string colour_key(Color c) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02x%02x%02x", c.r8(), c.g8(), c.b8());
    return buf;
}

}  // namespace

// Returns one of the four literals that is_step() compares against. For example 0.51 still gives
// 0.5, while 0.52 gives 1.
float TileArt::scale_for(float s) {
    // A zoom a hair past a step (1.999 from a wheel or a tween) keeps that step's pictures: they are
    // then drawn at their own size, which the software renderer does several times faster.
    for (float candidate : {0.25f, 0.5f, 1.0f})
        if (s <= candidate * 1.02f) return candidate;
    // Everything above 1.02 lands here, however large the zoom.
    return 2.0f;
}

// The caller frees the result, which is null when the layer has no image file. At density 2 the
// "@2x" file is tried before the plain one.
SDL_Surface* TileArt::load(const std::string& composition, const char* layer, int density) const {
    auto read = [&](const std::string& suffix) -> SDL_Surface* {
        std::string path = "assets/" + composition + "/" + layer + suffix + ".png";
        if (!cache_.root().empty()) path = cache_.root() + "/" + path;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        if (loaded == nullptr) return nullptr;
        // The blending code addresses bytes as red, green, blue, alpha, so whatever format the
        // file has is converted to that order here.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        return rgba;
    };
    if (density <= 1) return read("");
    if (SDL_Surface* sharp = read("@2x")) return sharp;
    // No sharp rendering of this layer: the plain one stretched, so every layer still lines up.
    SDL_Surface* plain = read("");
    if (plain == nullptr) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, plain->w * density, plain->h * density, 32, SDL_PIXELFORMAT_RGBA32);
    // The stretch needs both surfaces in one 32-bit format, which read() and the creation above
    // provide. If it fails, the layer counts as absent.
    if (out != nullptr && SDL_SoftStretchLinear(plain, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_FreeSurface(plain);
    return out;
}

// Scales up to and including 1 use the plain art; 1.3 or 2 use the double-size art and shrink it
// by scale / 2.
int TileArt::density_for(float scale) {
    // Pictures drawn larger than the art are made from the art rendered at twice its size.
    return scale > 1.0f ? 2 : 1;
}

// Recovers the density from the width, so it need not be passed along: 512 pixels or wider means
// 2. Null counts as 1.
int TileArt::density_of(SDL_Surface* canvas) {
    return canvas != nullptr && canvas->w >= 2 * ART_WIDTH ? 2 : 1;
}

// Puts boxes from both densities into one coordinate frame. The grid in visible_box() is 4 *
// density, so grid-aligned edges divide without remainder.
TileArt::Box TileArt::in_art_pixels(const Box& box, int density) {
    return {box.x / density, box.y / density, box.w / density, box.h / density};
}

// The canvas must not be null and must be RGBA32. An entirely transparent canvas gives no box.
std::optional<TileArt::Box> TileArt::visible_box(SDL_Surface* canvas) {
    // The smallest box holding every visible pixel, on a grid of 4 art pixels so every scale stays
    // whole.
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
    // The bounds start inverted and x1 and y1 are exclusive, so they remain inverted when no
    // visible pixel was found.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    // Start edges round down and end edges round up, the latter stopping at the canvas. With g =
    // 4, columns 13 to 29 give x0 = 12 and x1 = 32, a width of 20 that scales to 5 at 0.25.
    const int g = 4 * density_of(canvas);
    x0 -= x0 % g;
    y0 -= y0 % g;
    x1 = std::min(canvas->w, x1 + (g - x1 % g) % g);
    y1 = std::min(canvas->h, y1 + (g - y1 % g) % g);
    return Box{x0, y0, x1 - x0, y1 - y0};
}

// Returns a new surface for the caller to free, or null on failure. The source canvas stays with
// the caller, though its blend mode is changed.
SDL_Surface* TileArt::crop_and_scale(SDL_Surface* canvas, const Box& box, float scale) {
    SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormat(0, box.w, box.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (cropped == nullptr) return nullptr;
    SDL_Rect from{box.x, box.y, box.w, box.h};
    // Without this the blit would blend onto the empty surface and darken half-transparent pixels;
    // with it, colour and alpha are copied as they are.
    SDL_SetSurfaceBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(canvas, &from, cropped, nullptr);
    if (scale == 1.0f) return cropped;
    // Sizes round to the nearest pixel, and the creation below keeps at least one pixel each way
    // so a tiny crop still yields a surface.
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

// Stores the texture under `key` and returns a view of it. `pixels` remains the caller's to free,
// and `box` must already be in art pixels.
TilePicture TileArt::upload(const std::string& key, SDL_Surface* pixels, const Box& box) {
    // The window's own pixel order: SDL's software blitter has a fast blend only between like formats.
    SDL_Surface* native = pixels ? SDL_ConvertSurfaceFormat(pixels, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    // Where the picture is opaque, what lies under it is never drawn again around what moves.
    const engine::Rect opaque = engine::largest_opaque_rect(native);
    std::shared_ptr<engine::Texture> tex = native ? cache_.from_surface(native) : nullptr;
    if (tex) tex->set_opaque(opaque);
    if (!tex) {
        // A failed upload is remembered, and nothing takes keys out of missing_ again, so this key
        // is not retried during the life of the art.
        missing_.insert(key);
        return {};
    }
    const engine::Rect rect{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                            static_cast<float>(box.h)};
    // made_ holds the strong reference; the returned picture carries a raw pointer and a weak one.
    // Erasing the entry is how the other methods let a picture go.
    made_[key] = {tex, rect};
    return {tex.get(), rect, tex};
}

// Takes ownership of `canvas`, which must not be null, and frees it on every path. The box is
// stored in art pixels, so it does not depend on the scale.
TilePicture TileArt::make(const std::string& key, SDL_Surface* canvas, float scale) {
    const int density = density_of(canvas);
    std::optional<Box> box = visible_box(canvas);
    // The density is divided out because the canvas may already be double size: scale 2 on double
    // art gives 1 and needs no resampling.
    SDL_Surface* pixels = box ? crop_and_scale(canvas, *box, scale / static_cast<float>(density)) : nullptr;
    SDL_FreeSurface(canvas);
    if (pixels == nullptr) {
        missing_.insert(key);
        return {};
    }
    TilePicture out = upload(key, pixels, in_art_pixels(*box, density));
    SDL_FreeSurface(pixels);
    return out;
}

// Every input that changes the pixels must be in this key, or two different pictures would share
// one entry. winter() appends its level to it, and sources_ and winter_level_ use it unextended.
std::string TileArt::base_key(const std::string& composition, const std::string& building,
                              const TileTints& tints, Color fog, float scale) {
    return "base|" + composition + "|" + building + "|" + colour_key(tints.ground) + colour_key(tints.tree) +
           colour_key(tints.sea) + colour_key(fog) + "|" + std::to_string(scale);
}

SDL_Surface* TileArt::compose_ground(const std::string& composition, const TileTints& tints,
                                     int density) const {
    // A composition holds only the layers it has: the sea tiles, for one, have water and no ground.
    const std::pair<const char*, Color> layers[] = {
        {"ground", tints.ground}, {"tree", tints.tree}, {"sea", tints.sea}, {"props", Color::white()}};
    SDL_Surface* loaded[4] = {};
    SDL_Surface* shape = nullptr;
    for (int i = 0; i < 4; ++i) {
        loaded[i] = load(composition, layers[i].first, density);
        // The first layer that loads sets the canvas size, so the result is null only when all
        // four are absent or the canvas cannot be created.
        if (shape == nullptr) shape = loaded[i];
    }
    SDL_Surface* canvas =
        shape ? SDL_CreateRGBSurfaceWithFormat(0, shape->w, shape->h, 32, SDL_PIXELFORMAT_RGBA32) : nullptr;
    if (canvas != nullptr) {
        // lay_over() blends with what is already there, so the canvas must start fully
        // transparent.
        SDL_memset(canvas->pixels, 0, static_cast<std::size_t>(canvas->pitch) * canvas->h);
        for (int i = 0; i < 4; ++i) lay_over(canvas, loaded[i], layers[i].second);
    }
    for (SDL_Surface* s : loaded)
        if (s) SDL_FreeSurface(s);
    return canvas;
}

// Null entries are kept on purpose: picture i must line up with snow layer i + 1 in dress(). The
// caller frees the surfaces.
std::vector<SDL_Surface*> TileArt::building_props(const std::string& building, int density) const {
    std::vector<SDL_Surface*> out;
    for (const std::string& picture : pictures_of(building)) out.push_back(load(picture, "props", density));
    return out;
}

SDL_Surface* TileArt::compose_base(const std::string& composition, const std::string& building,
                                   const TileTints& tints, int density) const {
    SDL_Surface* canvas = compose_ground(composition, tints, density);
    if (canvas == nullptr) return nullptr;
    for (SDL_Surface* s : building_props(building, density)) {
        lay_over(canvas, s, Color::white());
        if (s) SDL_FreeSurface(s);
    }
    return canvas;
}

// Entry 0 is the composition's snow and entry i + 1 belongs to picture i, matching the order of
// building_props() and snow_layouts(). Layers without snow stay as null.
std::vector<SDL_Surface*> TileArt::snow_layers(const std::string& composition, const std::string& building,
                                               int density) const {
    std::vector<SDL_Surface*> layers{load(composition, "snow", density)};
    for (const std::string& picture : pictures_of(building)) layers.push_back(load(picture, "snow", density));
    return layers;
}

// The file is read once per picture; a missing file leaves the text empty, and the resulting
// defaults are cached too. References stay valid because a std::map does not move its entries and
// layouts_ is never erased from.
const SnowLayout& TileArt::snow_layout(const std::string& picture) {
    if (auto it = layouts_.find(picture); it != layouts_.end()) return it->second;
    std::string path = "assets/" + picture + "/snow.txt";
    if (!cache_.root().empty()) path = cache_.root() + "/" + path;
    std::string text;
    if (SDL_RWops* f = SDL_RWFromFile(path.c_str(), "rb")) {
        char buf[256];
        // Reads at most 255 bytes. The text is built from the count, so no terminator is needed.
        std::size_t n = SDL_RWread(f, buf, 1, sizeof buf - 1);
        text.assign(buf, n);
        SDL_RWclose(f);
    }
    return layouts_.emplace(picture, parse_snow_layout(text)).first->second;
}

TilePicture TileArt::base(const std::string& composition, const std::string& building, const TileTints& tints,
                          Color fog, float scale) {
    const std::string key = base_key(composition, building, tints, fog, scale);
    if (auto it = made_.find(key); it != made_.end())
        return {it->second.texture.get(), it->second.box, it->second.texture};
    if (missing_.count(key)) return {};
    // Pictures for a zoom between the steps are made a few a frame; the caller falls back meanwhile.
    const bool exact = !is_step(scale);
    // Pictures at a step skip this check and are made at once, since they are what the caller
    // falls back on.
    if (exact && !within_budget()) return {};
    const Spending spending(spent_);
    SDL_Surface* canvas = compose_base(composition, building, tints, density_for(scale));
    if (canvas == nullptr) {
        // No layer loaded, so later requests return early without touching the disk again.
        missing_.insert(key);
        return {};
    }
    mist(canvas, fog);
    // make() frees the canvas, so it must not be used after this call.
    TilePicture out = make(key, canvas, scale);
    // Recorded so that use_exact_scale() can find and drop the picture when the zoom moves on.
    if (exact && out) exact_keys_.push_back(key);
    return out;
}

// Exact comparison works here because all four values are powers of two, which a float holds
// exactly, and scale_for() returns these same values.
bool TileArt::is_step(float scale) {
    return scale == 0.25f || scale == 0.5f || scale == 1.0f || scale == 2.0f;
}

void TileArt::free_source(Source& s) {
    if (s.ground) SDL_FreeSurface(s.ground);
    for (SDL_Surface* picture : s.pictures)
        if (picture) SDL_FreeSurface(picture);
    for (SDL_Surface* snow : s.snow)
        if (snow) SDL_FreeSurface(snow);
    // Clearing the pointers makes a second call on the same source harmless.
    s = {};
}

// Must come before the first base() or winter() call at a new scale: it drops everything listed in
// exact_keys_, whatever scale that was made for.
void TileArt::use_exact_scale(float scale) {
    if (scale == exact_scale_) return;
    // Only one zoom between the steps is kept: the pictures of the last one go.
    for (const std::string& key : exact_keys_) {
        // A key can be listed twice, once by base() and once by winter(), or be gone already; each
        // erase and lookup here copes with a missing entry.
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
    // Without this reset spent_ would only grow, and once past the budget no winter or in-between
    // picture would be made again.
    spent_ = 0;
}

bool TileArt::within_budget() const {
    // Converts milliseconds to counter ticks, multiplying first to keep precision: at 10,000,000
    // ticks a second, 3 ms is 30,000 ticks. It is asked only before work starts, so one picture
    // may overrun the budget.
    return spent_ < SDL_GetPerformanceFrequency() * WINTER_BUDGET_MS / 1000;
}

TileArt::Spending::Spending(unsigned long long& spent) : spent_(spent), start_(SDL_GetPerformanceCounter()) {}

TileArt::Spending::~Spending() {
    // Adding the time in the destructor charges it on early returns as well.
    spent_ += SDL_GetPerformanceCounter() - start_;
}

TilePicture TileArt::winter(const std::string& composition, const std::string& building,
                            const TileTints& tints, Color fog, float scale, const WinterLook& look) {
    const std::vector<int> levels = winter_levels(composition, building, look);
    // The level names the picture: a wash at step 8 with snow at steps 16 and 0 reads "w8s16s0".
    std::string level = "w" + std::to_string(levels[0]);
    for (std::size_t i = 1; i < levels.size(); ++i) level += "s" + std::to_string(levels[i]);
    // With no wash and no snow the result would equal the plain picture, so base() and its cache
    // serve it.
    if (std::all_of(levels.begin(), levels.end(), [](int l) { return l == 0; }))
        return base(composition, building, tints, fog, scale);
    const bool exact = !is_step(scale);
    const std::string source_key = base_key(composition, building, tints, fog, scale);
    const std::string key = source_key + "|winter" + level;
    if (auto it = made_.find(key); it != made_.end())
        return {it->second.texture.get(), it->second.box, it->second.texture};
    // Until this level's picture is made (a few a frame), the last one made stands in.
    auto fallback = [&]() -> TilePicture {
        TilePicture out;
        if (auto last = winter_level_.find(source_key); last != winter_level_.end()) {
            auto it = made_.find(source_key + "|winter" + last->second);
            if (it != made_.end()) out = {it->second.texture.get(), it->second.box, it->second.texture};
        }
        // Between the steps the caller draws the step's picture instead.
        if (!out && !exact) out = base(composition, building, tints, fog, scale);
        out.stand_in = true;
        return out;
    };
    // missing_ is checked by the full key, level included, so a failure at one level does not stop
    // another from being tried.
    if (missing_.count(key) || !within_budget()) return fallback();
    const Spending spending(spent_);
    auto source = sources_.find(source_key);
    if (source == sources_.end()) {
        Source made;
        const int density = density_for(scale);
        SDL_Surface* ground = compose_ground(composition, tints, density);
        std::vector<SDL_Surface*> pictures = building_props(building, density);
        // The box holds the buildings too: a roof may rise above the ground's own pictures.
        SDL_Surface* whole = copy_of(ground);
        if (whole != nullptr)
            for (SDL_Surface* picture : pictures) lay_over(whole, picture, Color::white());
        std::optional<Box> box = whole ? visible_box(whole) : std::nullopt;
        // A box exists only if the ground loaded, which is why the code inside may read `ground`
        // without a check.
        if (box) {
            const float shrink = scale / static_cast<float>(density_of(ground));
            auto cut = [&](SDL_Surface* layer) {
                // A layer of another size becomes null instead of being cropped from the wrong
                // area, and still takes its place so the indices match.
                const bool fits = layer != nullptr && layer->w == ground->w && layer->h == ground->h;
                return fits ? crop_and_scale(layer, *box, shrink) : nullptr;
            };
            made.box = in_art_pixels(*box, density_of(ground));
            made.ground = crop_and_scale(ground, *box, shrink);
            for (SDL_Surface* picture : pictures) made.pictures.push_back(cut(picture));
            for (SDL_Surface* snow : snow_layers(composition, building, density)) {
                made.snow.push_back(cut(snow));
                if (snow) SDL_FreeSurface(snow);
            }
        }
        for (SDL_Surface* s : {ground, whole})
            if (s) SDL_FreeSurface(s);
        for (SDL_Surface* picture : pictures)
            if (picture) SDL_FreeSurface(picture);
        // Reached when nothing loaded, nothing was visible or the crop failed.
        if (made.ground == nullptr) {
            free_source(made);
            missing_.insert(key);
            return fallback();
        }
        // The map entry receives the raw pointers and owns them from here on; Source has no
        // destructor, so the local copy frees nothing.
        source = sources_.emplace(source_key, made).first;
        if (exact) exact_keys_.push_back(source_key);
    }
    // dress() paints in place, so it works on a copy and the stored ground remains clean for the
    // next level.
    SDL_Surface* pixels = copy_of(source->second.ground);
    if (pixels == nullptr) return fallback();
    dress(pixels, source->second.pictures, source->second.snow, levels, look.tint, fog);
    TilePicture out = upload(key, pixels, source->second.box);
    SDL_FreeSurface(pixels);
    // One winter picture a tile at a time: the level it replaces goes.
    if (auto last = winter_level_.find(source_key); last != winter_level_.end() && last->second != level)
        made_.erase(source_key + "|winter" + last->second);
    winter_level_[source_key] = level;
    return out;
}

void TileArt::snow_layouts(const std::string& composition, const std::string& building,
                           std::vector<const SnowLayout*>& out) {
    out.clear();
    out.push_back(&snow_layout(composition));
    // At most seven layouts, the composition's and six pictures'; pictures beyond that get no
    // level, and dress() then draws them without snow.
    for (const std::string& picture : pictures_of(building))
        if (out.size() < 7) out.push_back(&snow_layout(picture));
}

void TileArt::winter_levels(const std::vector<const SnowLayout*>& layouts, const WinterLook& look,
                            std::vector<int>& out) {
    // Each layer's opacity and the wash, each kept in WINTER_STEPS steps; the picture is named by them.
    auto step = [](float v) {
        // Rounds to the nearest sixteenth: 0.5 gives 8, 0.04 gives 1 and 0.03 gives 0. Nearby
        // moments of the year thus share a picture.
        return std::clamp(static_cast<int>(std::lround(v * WINTER_STEPS)), 0, WINTER_STEPS);
    };
    out.clear();
    out.push_back(step(look.wash));
    for (const SnowLayout* layout : layouts)
        out.push_back(step(snow_opacity(*layout, look.progress, look.turn)));
}

std::vector<int> TileArt::winter_levels(const std::string& composition, const std::string& building,
                                        const WinterLook& look) {
    std::vector<const SnowLayout*> layouts;
    snow_layouts(composition, building, layouts);
    std::vector<int> levels;
    winter_levels(layouts, look, levels);
    return levels;
}

// `levels` needs at least its wash entry. Snow layers that are null, absent or without a level are
// passed over.
void TileArt::dress(SDL_Surface* pixels, const std::vector<SDL_Surface*>& pictures,
                    const std::vector<SDL_Surface*>& snow, const std::vector<int>& levels, Color tint,
                    Color fog) {
    auto snow_of = [&](std::size_t i) {
        if (i < snow.size() && i + 1 < levels.size() && levels[i + 1] > 0)
            lay_over(pixels, snow[i], Color::white(), static_cast<float>(levels[i + 1]) / WINTER_STEPS);
    };
    // The ground whitens first; each building stands on the snow, under only its own roof's snow.
    snow_of(0);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        lay_over(pixels, pictures[i], Color::white());
        snow_of(i + 1);
    }
    // The tint's alpha caps the wash: alpha 0.4 at step 8 of 16 washes by 0.2. Step 0 leaves the
    // colours as they were.
    wash(pixels, tint, tint.a * static_cast<float>(levels[0]) / WINTER_STEPS);
    mist(pixels, fog);
}

// Works at density 1 with no crop, budget or picture cache, so each call composes afresh and the
// result is the caller's to free.
SDL_Surface* TileArt::compose(const std::string& composition, const std::string& building,
                              const TileTints& tints, Color fog, const WinterLook* look) {
    SDL_Surface* canvas = compose_ground(composition, tints, 1);
    if (canvas == nullptr) return nullptr;
    std::vector<SDL_Surface*> pictures = building_props(building, 1);
    std::vector<SDL_Surface*> snow;
    // A lone zero means no wash and no snow, so without a look dress() adds just the buildings and
    // the fog.
    std::vector<int> levels{0};
    if (look != nullptr) {
        snow = snow_layers(composition, building, 1);
        levels = winter_levels(composition, building, *look);
    }
    dress(canvas, pictures, snow, levels, look ? look->tint : Color::white(), fog);
    for (const auto* layers : {&pictures, &snow})
        for (SDL_Surface* s : *layers)
            if (s) SDL_FreeSurface(s);
    return canvas;
}

void TileArt::release_winter() {
    // The surfaces must be freed before the map is cleared, since the map holds only raw pointers
    // to them.
    for (auto& [key, source] : sources_) free_source(source);
    sources_.clear();
    // Rebuilds each winter key from the recorded level; plain pictures in made_ are kept. Keys
    // left in exact_keys_ do no harm, as use_exact_scale() looks each one up.
    for (const auto& [key, level] : winter_level_) made_.erase(key + "|winter" + level);
    winter_level_.clear();
}

TileArt::~TileArt() {
    // The source surfaces need freeing by hand; the textures go with made_ through their shared
    // pointers.
    release_winter();
}

}  // namespace hx::game
