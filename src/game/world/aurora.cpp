/*
 * Works out two swaying veils of light as bands for a given time and turns them into either
 * triangles or pixels. The geometry comes first: at() fills every band from the time and the seeds
 * alone, and both drawing routes only read the result. The picture route keeps a canvas and a
 * texture between calls, rebuilds them when the pixel size changes and repaints when the time
 * does. When it returns false nothing has been added to the draw list.
 */
#include "game/world/aurora.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace hx::game {

using engine::Color;
using engine::Vec2;

AuroraVeils AuroraVeils::at(double tt, const int seeds[VEILS]) {
    AuroraVeils out;
    out.colour = {Color{0.45f, 0.95f, 0.7f, 1}, Color{0.7f, 0.5f, 0.95f, 1}};
    for (int k = 0; k < VEILS; ++k) {
        // Top and bottom edges share this offset, so a veil shifts by up to 14 without changing
        // height: 130 for the first, 110 for the second. The extremes -60 - 14 and 70 + 14 are the
        // -74 and 84 that REACH spans, so a larger swing needs a larger REACH.
        auto sway = [&](float x) {
            return static_cast<float>(14 * std::sin(tt * (0.6 + 0.1 * k) + x * 0.03 + seeds[k] * 0.7));
        };
        for (int i = 0; i < BANDS; ++i) {
            Band& b = out.bands[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
            b.x0 = 24 + 208.0f * static_cast<float>(i) / BANDS;
            // The same expression gives the next band's x0, so neighbours meet at one x with one
            // sway and leave no gap.
            b.x1 = 24 + 208.0f * static_cast<float>(i + 1) / BANDS;
            b.top0 = -60 + sway(b.x0) + 20.0f * static_cast<float>(k);
            b.top1 = -60 + sway(b.x1) + 20.0f * static_cast<float>(k);
            b.bottom0 = 70 + sway(b.x0);
            b.bottom1 = 70 + sway(b.x1);
            b.alpha = static_cast<float>(0.22 + 0.12 * std::sin(tt * 1.3 + i + seeds[k]));
        }
    }
    return out;
}

void AuroraVeils::draw_triangles(engine::DrawList& list) const {
    std::vector<engine::Vertex> v;
    for (int k = 0; k < VEILS; ++k) {
        v.clear();
        const Color c = colour[static_cast<std::size_t>(k)];
        for (const Band& b : bands[static_cast<std::size_t>(k)]) {
            // The clear end keeps the veil's own colour, so only the alpha changes down the quad.
            const Color top = c.with_alpha(0), bottom = c.with_alpha(b.alpha);
            const Vec2 p[4] = {{b.x0, b.top0}, {b.x1, b.top1}, {b.x1, b.bottom1}, {b.x0, b.bottom0}};
            const Color pc[4] = {top, top, bottom, bottom};
            for (int j : {0, 1, 2, 0, 2, 3}) v.push_back({p[j], pc[j], {}});
        }
        list.geometry(nullptr, v);
    }
}

void AuroraVeils::paint(SDL_Surface* canvas, float scale) const {
    // Pixels outside both veils are skipped below, so they must start out transparent.
    SDL_memset(canvas->pixels, 0,
               static_cast<std::size_t>(canvas->pitch) * static_cast<std::size_t>(canvas->h));
    const SDL_PixelFormat* f = canvas->format;
    for (int px = 0; px < canvas->w; ++px) {
        const float x = REACH.x + (static_cast<float>(px) + 0.5f) / scale;
        const int i = static_cast<int>(std::floor((x - REACH.x) / (REACH.w / BANDS)));
        // The canvas width is rounded up, so the last column's centre can fall past the bands. At
        // scale 0.3 it is 63 wide, and 62.5 / 0.3 = 208.3 gives band 8, which does not exist.
        if (i < 0 || i >= BANDS) continue;
        // Each veil's band in this column: where it starts, how tall it is and how strong at its foot.
        float from[VEILS], height[VEILS], alpha[VEILS];
        for (int k = 0; k < VEILS; ++k) {
            const Band& b = bands[static_cast<std::size_t>(k)][static_cast<std::size_t>(i)];
            const float t = (x - b.x0) / (b.x1 - b.x0);
            from[k] = b.top0 + (b.top1 - b.top0) * t;
            height[k] = b.bottom0 + (b.bottom1 - b.bottom0) * t - from[k];
            alpha[k] = b.alpha;
        }
        for (int py = 0; py < canvas->h; ++py) {
            const float y = REACH.y + (static_cast<float>(py) + 0.5f) / scale;
            float a[VEILS];
            for (int k = 0; k < VEILS; ++k) {
                // u runs from 0 at the top edge to 1 at the foot; -1 marks a band without height
                // and avoids dividing by zero.
                const float u = height[k] > 0 ? (y - from[k]) / height[k] : -1;
                a[k] = u >= 0 && u < 1 ? alpha[k] * u : 0;
            }
            // With both alphas zero, out would be zero too and mix would divide by it.
            if (a[0] <= 0 && a[1] <= 0) continue;
            // The second veil over the first.
            const float out = a[1] + a[0] * (1 - a[1]);
            const Color c0 = colour[0], c1 = colour[1];
            // Dividing by out gives straight, not premultiplied, colour. With a[0] = 0.2 and a[1]
            // = 0.3, out is 0.44, made of 0.3 of the second veil and 0.14 of the first.
            auto mix = [&](float v0, float v1) { return (v1 * a[1] + v0 * a[0] * (1 - a[1])) / out; };
            const auto byte = [](float v) {
                return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
            };
            // The pitch counts bytes, so the row is found before the cast; the canvas must have
            // four bytes a pixel.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + py * canvas->pitch);
            row[px] = SDL_MapRGBA(f, byte(mix(c0.r, c1.r)), byte(mix(c0.g, c1.g)), byte(mix(c0.b, c1.b)),
                                  byte(out));
        }
    }
}

AuroraPicture::AuroraPicture() = default;

AuroraPicture::~AuroraPicture() {
    if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
}

bool AuroraPicture::draw(engine::DrawList& list, engine::TextureCache& cache, double t, const int seeds[2],
                         float scale) {
    if (scale <= 0) return false;
    const int w = std::max(1, static_cast<int>(std::ceil(AuroraVeils::REACH.w * scale)));
    const int h = std::max(1, static_cast<int>(std::ceil(AuroraVeils::REACH.h * scale)));
    if (canvas_ == nullptr || canvas_->w != w || canvas_->h != h) {
        if (canvas_ != nullptr) SDL_FreeSurface(canvas_);
        canvas_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        texture_.reset();
        painted_at_ = -1;
    }
    if (canvas_ == nullptr) return false;
    // Paused, the veils stand still and the picture stays as it is.
    if (t != painted_at_ || !texture_) {
        // Only the time is compared, so one picture must keep to one set of seeds.
        AuroraVeils::at(t, seeds).paint(canvas_, scale);
        Uint32 format = 0;
        if (texture_ && texture_->sdl() != nullptr &&
            SDL_QueryTexture(texture_->sdl(), &format, nullptr, nullptr, nullptr) == 0 &&
            format == canvas_->format->format) {
            // Matching formats let the canvas bytes go into the existing texture unconverted.
            SDL_UpdateTexture(texture_->sdl(), nullptr, canvas_->pixels, canvas_->pitch);
        } else {
            // A duplicate is handed over, so canvas_ stays here for the next paint.
            texture_ = cache.from_surface(SDL_ConvertSurface(canvas_, canvas_->format, 0));
        }
        painted_at_ = t;
    }
    if (!texture_) return false;
    // At its own size on screen, where the software renderer blends a picture fastest.
    const engine::Rect& r = AuroraVeils::REACH;
    // The rounded size is divided back, so one canvas pixel covers one device pixel: 63 / 0.3 is
    // 210, slightly more than REACH.w.
    list.texture(texture_.get(), {r.x, r.y, static_cast<float>(w) / scale, static_cast<float>(h) / scale});
    return true;
}

}  // namespace hx::game
