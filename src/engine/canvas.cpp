/*
 * Fits the logical canvas into the drawable area with one scale and centred bars, and maps between
 * logical, drawable and window coordinates. The scale and viewport are recomputed whenever the
 * window sizes are set.
 */
#include "engine/canvas.h"

#include <algorithm>
#include <cmath>

namespace hx::engine {

void Canvas::set_window(Vec2 window_points, Vec2 drawable_pixels) {
    window_ = window_points;
    drawable_ = drawable_pixels;
    update();
}

void Canvas::update() {
    // A size without area would give scale 0, which cannot be inverted for pointer positions.
    if (logical_.x <= 0 || logical_.y <= 0 || drawable_.x <= 0 || drawable_.y <= 0) {
        scale_ = 1;
        viewport_ = {0, 0, logical_.x, logical_.y};
        return;
    }
    // The tighter axis decides: 1920x1080 in 2560x1600 scales by 1.333 to 2560x1440, leaving bars
    // of 80 pixels above and below.
    scale_ = std::min(drawable_.x / logical_.x, drawable_.y / logical_.y);
    // Whole pixels for the bars, so the picture's edge is sharp.
    float w = std::round(logical_.x * scale_), h = std::round(logical_.y * scale_);
    viewport_ = {std::floor((drawable_.x - w) / 2), std::floor((drawable_.y - h) / 2), w, h};
}

Vec2 Canvas::pixel_density() const {
    if (window_.x <= 0 || window_.y <= 0) return {1, 1};
    return {drawable_.x / window_.x, drawable_.y / window_.y};
}

Vec2 Canvas::window_to_logical(Vec2 p) const {
    Vec2 d = pixel_density();
    // Points become pixels first, because the viewport offset is in pixels.
    Vec2 px{p.x * d.x, p.y * d.y};
    return to_pixels().inverse_apply(px);
}

Transform2D Canvas::to_window() const {
    Vec2 d = pixel_density();
    Transform2D px = to_pixels();
    return {{px.scale.x / d.x, px.scale.y / d.y}, {px.offset.x / d.x, px.offset.y / d.y}};
}

}  // namespace hx::engine
