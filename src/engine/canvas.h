#pragma once
// The logical canvas (1920 x 1080) fitted into the window's drawable pixels: one uniform scale, the
// rest letterboxed. Drawing happens at the drawable size itself, so high-DPI screens get their full
// resolution; pointer events arrive in window points and are mapped back here.
#include "engine/geometry.h"

namespace hx::engine {

class Canvas {
  public:
    explicit Canvas(Vec2 logical = {1920, 1080}) : logical_(logical) { update(); }

    // Window size in points (what SDL's events use) and drawable size in pixels.
    void set_window(Vec2 window_points, Vec2 drawable_pixels);
    Vec2 logical_size() const { return logical_; }
    Vec2 window_size() const { return window_; }
    Vec2 drawable_size() const { return drawable_; }

    // Drawable pixels per logical pixel.
    float scale() const { return scale_; }
    // The canvas's place in drawable pixels; outside it are the bars.
    Rect viewport() const { return viewport_; }
    // Logical canvas to drawable pixels.
    Transform2D to_pixels() const { return {{scale_, scale_}, viewport_.position()}; }
    // Logical canvas to window points (for the IME box).
    Transform2D to_window() const;
    // A window point (mouse, touch) on the canvas; may lie outside it, over a bar.
    Vec2 window_to_logical(Vec2 window_point) const;
    // Pixels per point: 2 on a typical high-DPI screen.
    Vec2 pixel_density() const;

  private:
    void update();
    Vec2 logical_;
    Vec2 window_{1920, 1080};
    Vec2 drawable_{1920, 1080};
    float scale_ = 1;
    Rect viewport_;
};

}  // namespace hx::engine
