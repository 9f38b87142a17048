#pragma once
// How a command lands on whole pixels, shared by the renderer's ordinary and kept-layer passes so
// that both draw the very same pixels.
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"

namespace hx::engine::render_snap {

inline SDL_Rect to_sdl(const Rect& r) {
    int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    int x1 = static_cast<int>(std::ceil(r.x + r.w)), y1 = static_cast<int>(std::ceil(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A band's pixels: each edge taken down to a pixel boundary on its own, as a fill's top-left is.
inline SDL_Rect band_pixels(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::floor(r.x + r.w)), y1 = static_cast<int>(std::floor(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// The texture's own size, or the region's, in texels.
inline bool source_size(const DrawCommand& c, int& w, int& h) {
    if (c.src.empty()) return SDL_QueryTexture(c.texture, nullptr, nullptr, &w, &h) == 0;
    w = static_cast<int>(std::lround(c.src.w));
    h = static_cast<int>(std::lround(c.src.h));
    return true;
}

// The software renderer blits a texture at its own size on a fast path but stretches pixel by pixel
// on a generic one: a picture drawn within a pixel of its size is drawn at its size, on whole pixels.
inline void snap_to_texture(const DrawCommand& c, SDL_FRect& fr) {
    int tw = 0, th = 0;
    if (!source_size(c, tw, th)) return;
    const float w = static_cast<float>(tw), h = static_cast<float>(th);
    if (std::abs(fr.w - w) >= 1.0f || std::abs(fr.h - h) >= 1.0f) return;
    fr.x = std::round(fr.x + (fr.w - w) / 2);
    fr.y = std::round(fr.y + (fr.h - h) / 2);
    fr.w = w;
    fr.h = h;
}

inline std::uint32_t triangle_count(const DrawCommand& c) {
    return (c.index_count ? c.index_count : c.vertex_count) / 3;
}

}  // namespace hx::engine::render_snap
