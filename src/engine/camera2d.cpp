/*
 * Converts between world and view coordinates around a centre point and holds that point inside
 * optional limits. Changes to the view size, zoom, limits or limit mode pass the stored position
 * through clamped() again, so the conversions can use it as it stands. CameraView supplies its own
 * size as the view size.
 */
#include "engine/camera2d.h"

#include <algorithm>
#include <cmath>

namespace hx::engine {

void Camera2D::set_view_size(Vec2 size) {
    view_size_ = size;
    position_ = clamped(position_);
}

void Camera2D::set_position(Vec2 world) {
    if (!std::isfinite(world.x) || !std::isfinite(world.y)) return;
    position_ = clamped(world);
}

void Camera2D::set_zoom(float zoom) {
    // Written as a negated test so that NaN is refused too; the conversions divide by the zoom.
    if (!(zoom > 0) || !std::isfinite(zoom)) return;
    zoom_ = zoom;
    position_ = clamped(position_);
}

void Camera2D::zoom_at(float zoom, Vec2 screen) {
    if (!(zoom > 0) || !std::isfinite(zoom)) return;
    // Must be read before zoom_ changes. In a 1920-wide view centred on x = 0 at zoom 1, screen x
    // 1440 is world 480; zooming to 0.5 moves the centre to 480 - 480 * 0.5 = 240. Limits may
    // still shift the result.
    Vec2 world = screen_to_world(screen);
    zoom_ = zoom;
    // The same world point goes back under the same screen point.
    position_ = clamped(world - (screen - view_size_ / 2) * zoom_);
}

void Camera2D::set_limits(float left, float top, float right, float bottom) {
    // Ordered edges keep the size non-negative and meet std::clamp's demand that low does not
    // exceed high.
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    limits_ = {left, top, right - left, bottom - top};
    limited_ = true;
    position_ = clamped(position_);
}

void Camera2D::clear_limits() {
    limited_ = false;
}

void Camera2D::set_limit_mode(LimitMode mode) {
    mode_ = mode;
    position_ = clamped(position_);
}

Vec2 Camera2D::clamped(Vec2 p) const {
    if (!limited_) return p;
    auto axis = [&](float v, float lo, float hi, float half_view) {
        if (mode_ == LimitMode::EDGES) {
            // Here the clamp bounds would cross, so the middle is used: limits 0 to 1000 with a
            // half view of 960 give 500.
            if (hi - lo <= 2 * half_view) return (lo + hi) / 2;
            return std::clamp(v, lo + half_view, hi - half_view);
        }
        return std::clamp(v, lo, hi);
    };
    // Half the view in world pixels: 1920 wide at zoom 0.5 gives 480.
    Vec2 half = view_size_ * (zoom_ / 2);
    return {axis(p.x, limits_.x, limits_.x + limits_.w, half.x),
            axis(p.y, limits_.y, limits_.y + limits_.h, half.y)};
}

Vec2 Camera2D::world_to_screen(Vec2 world) const {
    return (world - position_) / zoom_ + view_size_ / 2;
}

Vec2 Camera2D::screen_to_world(Vec2 screen) const {
    return (screen - view_size_ / 2) * zoom_ + position_;
}

Transform2D Camera2D::world_to_screen_transform() const {
    float s = 1 / zoom_;
    return {{s, s}, view_size_ / 2 - position_ * s};
}

Rect Camera2D::visible_world_rect() const {
    Vec2 tl = screen_to_world({0, 0});
    Vec2 size = view_size_ * zoom_;
    return {tl.x, tl.y, size.x, size.y};
}

void CameraView::layout_children() {
    // Set before the children are laid out, since the transform they are seen through depends on
    // the view size.
    camera_.set_view_size(size());
    Control::layout_children();
}

}  // namespace hx::engine
