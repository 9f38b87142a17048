#pragma once
// A 2D camera: the world point at the centre of the view, a uniform zoom in world pixels per screen
// pixel (0.5 shows the world twice as large), and limits that keep it over the world. CameraView is
// the control through which its children (in world pixels) are seen.
#include "engine/control.h"

namespace hx::engine {

enum class LimitMode {
    CENTER,  // the centre stays inside the limits
    EDGES,   // the view's edges stay inside them (centred where the world is smaller than the view)
};

class Camera2D {
  public:
    void set_view_size(Vec2 size);
    Vec2 view_size() const { return view_size_; }

    // Clamped into the limits.
    void set_position(Vec2 world);
    Vec2 position() const { return position_; }
    void move(Vec2 world_offset) { set_position(position_ + world_offset); }
    // Positive only; anything else is ignored. Re-clamps the position.
    void set_zoom(float zoom);
    float zoom() const { return zoom_; }
    // Zooms keeping the world point under `screen` (view coordinates) where it is.
    void zoom_at(float zoom, Vec2 screen);

    void set_limits(float left, float top, float right, float bottom);
    void clear_limits();
    bool has_limits() const { return limited_; }
    Rect limits() const { return limits_; }
    void set_limit_mode(LimitMode mode);

    // View coordinates: (0, 0) at the view's top-left corner.
    Vec2 world_to_screen(Vec2 world) const;
    Vec2 screen_to_world(Vec2 screen) const;
    Transform2D world_to_screen_transform() const;
    Rect visible_world_rect() const;

  private:
    Vec2 clamped(Vec2 p) const;

    Vec2 view_size_{1920, 1080};
    Vec2 position_;
    float zoom_ = 1;
    bool limited_ = false;
    Rect limits_;
    LimitMode mode_ = LimitMode::CENTER;
};

class CameraView : public Control {
  public:
    CameraView() {
        set_clip_contents(true);
        set_mouse_filter(MouseFilter::PASS);
    }
    Camera2D& camera() { return camera_; }
    const Camera2D& camera() const { return camera_; }
    Transform2D child_transform() const override { return camera_.world_to_screen_transform(); }
    void layout_children() override;

  private:
    Camera2D camera_;
};

}  // namespace hx::engine
