#pragma once
// The settlement's camera: pans by dragging (a finger or the left mouse button), by trackpad pans and
// by the world view's keys; zooms with the wheel, trackpad gestures and two-finger pinches around the
// point under the pointer; flies to a tile on request; stays inside limits the world view widens as
// the map grows. Once a drag or pinch is under way it takes the pointer events before the tiles see
// them, so hover focus does not chase a moving map.
#include <functional>
#include <optional>
#include <vector>

#include "core/model/cube.h"
#include "core/signal.h"
#include "engine/camera2d.h"

namespace hx::game {

class MapCamera : public engine::CameraView {
  public:
    enum class TrackpadPan { PAN, ZOOM };

    // The camera's own starting values; the game screen may change them.
    TrackpadPan trackpad_pan_behavior = TrackpadPan::PAN;
    float min_zoom = 0.5f;
    float max_zoom = 2.0f;
    float zoom_sensitivity = 5.0f;
    float zoom_increment = 0.02f;
    bool move_while_zooming = true;
    bool handle_mouse_events = true;
    float mouse_zoom_increment = 0.1f;
    float trackpad_pan_speed = 10.0f;
    static constexpr double MOVE_TO_SECONDS = 0.15;
    static constexpr float MOVING_DISTANCE = 10.0f;

    MapCamera();

    // After a zoom change to a value strictly inside the bounds.
    Signal<> zoom_changed;

    float zoom() const { return camera().zoom(); }
    engine::Vec2 position() const { return camera().position(); }

    // Pans by a world offset, clamped into the limits; counts toward the gesture's pan distance.
    void move(engine::Vec2 offset);
    // Flies to the tile's centre in MOVE_TO_SECONDS at constant speed; `done` runs on arrival.
    void move_to(const Cube& v = Cube{0, 0, 0}, std::function<void()> done = {});
    // Flies to a point of the map, in the same way.
    void move_to_point(engine::Vec2 world, std::function<void()> done = {});
    bool flying() const { return flight_.has_value(); }
    void set_zoom(float zoom);
    // Zooms keeping the map point under `screen` (view coordinates) in place, unless a bound is hit.
    void zoom_at(float zoom, engine::Vec2 screen);
    void set_limits(float left, float top, float right, float bottom);

    bool zoomed_to_min() const { return zoomed_to_min_; }
    bool zoomed_to_max() const { return zoomed_to_max_; }
    // A press is held and the gesture has moved the map or the fingers by more than 10 pixels.
    bool is_moving() const;
    float pan_distance() const { return pan_distance_; }
    std::size_t presses_held() const { return events_.size(); }
    // Forgets every held press: an overlay opened, the drag ends.
    void forget_presses();

    void process(double delta) override;
    void input(engine::InputEvent& event) override;
    void unhandled_input(engine::InputEvent& event) override;
    void layout_children() override;

  private:
    struct Press {
        int index;
        engine::Vec2 position;
    };
    struct Flight {
        engine::Vec2 from, to;
        double elapsed = 0;
        std::function<void()> done;
    };
    void register_press(const engine::InputEvent& event);
    // True when the event was one the camera acts on.
    bool handle(const engine::InputEvent& event);
    void drag(engine::Vec2 movement);
    Press* find(int index);
    // Canvas point to view coordinates.
    engine::Vec2 to_view(engine::Vec2 canvas) const;
    // The point is on the map and nothing drawn over it takes the pointer there.
    bool owns_point(engine::Vec2 canvas) const;

    std::vector<Press> events_;  // in the order they were pressed
    float pan_distance_ = 0;
    float last_pinch_distance_ = 0;
    bool zoomed_to_min_ = false;
    bool zoomed_to_max_ = false;
    std::optional<Flight> flight_;
};

}  // namespace hx::game
