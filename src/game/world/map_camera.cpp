/*
 * Turns touches, mouse and trackpad input into panning and zooming of a map view, and glides the
 * view to a chosen point. Input arrives by two paths: input() records presses and takes over once
 * a gesture counts as moving, while unhandled_input() serves what is left, including the first
 * small movements of a drag. Both end in handle(), which leads to drag(), zoom_at() and move().
 * The held presses and the two gesture distances are shared state, and the first press of a
 * gesture resets the distances. A larger zoom value shows more of the map.
 */
#include "game/world/map_camera.h"

#include <cmath>

#include "core/hex.h"

namespace hx::game {

using engine::InputEvent;
using engine::InputType;
using engine::Vec2;

MapCamera::MapCamera() {
    set_name("camera");
    set_process(true);
    set_process_input(true);
    set_process_unhandled_input(true);
}

void MapCamera::layout_children() {
    engine::CameraView::layout_children();
}

// The path length is summed, not the net shift, so moving out and back still counts towards
// is_moving().
void MapCamera::move(Vec2 offset) {
    pan_distance_ += offset.length();
    camera().move(offset);
}

void MapCamera::move_to(const Cube& v, std::function<void()> done) {
    hx::Vec2 c = Hex::grid_to_global_center(v);
    move_to_point({static_cast<float>(c.x), static_cast<float>(c.y)}, std::move(done));
}

// Starts from the present position and replaces any flight under way, whose callback is then
// dropped uncalled.
void MapCamera::move_to_point(engine::Vec2 world, std::function<void()> done) {
    flight_ = Flight{position(), world, 0, std::move(done)};
}

void MapCamera::process(double delta) {
    if (!flight_) return;
    flight_->elapsed += delta;
    double k = flight_->elapsed >= MOVE_TO_SECONDS ? 1.0 : flight_->elapsed / MOVE_TO_SECONDS;
    // The position is set outright from the two end points, so panning done during a flight is
    // overwritten on the next step, and flights add nothing to pan_distance_.
    camera().set_position(engine::lerp(flight_->from, flight_->to, static_cast<float>(k)));
    if (k < 1.0) return;
    // The callback is taken out and the flight cleared before the call, so a callback may start
    // another flight without having it erased here.
    auto done = std::move(flight_->done);
    flight_.reset();
    if (done) done();
}

// The flags describe the latest call only, and zoom_at() reads them right after it. Reaching
// either limit returns before zoom_changed is emitted.
void MapCamera::set_zoom(float zoom) {
    zoomed_to_min_ = false;
    zoomed_to_max_ = false;
    if (!(zoom > min_zoom)) {  // also a NaN
        camera().set_zoom(min_zoom);
        zoomed_to_min_ = true;
        return;
    }
    if (zoom >= max_zoom) {
        camera().set_zoom(max_zoom);
        zoomed_to_max_ = true;
        return;
    }
    camera().set_zoom(zoom);
    zoom_changed.emit();
}

void MapCamera::zoom_at(float zoom, Vec2 screen) {
    float diff = zoom - this->zoom();
    Vec2 point = screen - camera().view_size() / 2;
    set_zoom(zoom);
    if (zoomed_to_min_ || zoomed_to_max_) return;
    // Keeps the map point under the pointer in place. Going from zoom 1 to 1.5 with the pointer
    // 100 right of the centre, the camera moves by -50, and -50 + 100 * 1.5 is the same 100 as
    // before.
    move(-point * diff);
}

void MapCamera::set_limits(float left, float top, float right, float bottom) {
    camera().set_limits(left, top, right, bottom);
}

bool MapCamera::is_moving() const {
    // The second distance is the gap between two fingers, not its change, so a wide pinch counts
    // as moving from its first drag.
    return !events_.empty() && (pan_distance_ > MOVING_DISTANCE || last_pinch_distance_ > MOVING_DISTANCE);
}

// Drops held presses without waiting for their releases. pan_distance_ can stay, because no press
// means not moving and the next first press clears it.
void MapCamera::forget_presses() {
    events_.clear();
    last_pinch_distance_ = 0;
}

MapCamera::Press* MapCamera::find(int index) {
    for (auto& p : events_)
        if (p.index == index) return &p;
    return nullptr;
}

Vec2 MapCamera::to_view(Vec2 canvas) const {
    return canvas - global_rect().position();
}

void MapCamera::register_press(const InputEvent& e) {
    // Stays -1 for events that are not presses to track. The left mouse button shares index 0 with
    // the first touch.
    int index = -1;
    if (e.type == InputType::TOUCH)
        index = e.index;
    else if (e.type == InputType::MOUSE_BUTTON && handle_mouse_events &&
             e.button == engine::MOUSE_BUTTON_LEFT)
        index = 0;
    if (index < 0) return;
    // Returning here skips the reset below, so lifting one of two fingers does not turn the rest
    // of the gesture back into a tap.
    if (!e.pressed) {
        std::erase_if(events_, [&](const Press& p) { return p.index == index; });
        return;
    }
    // A repeated press for a held index updates its entry, so an index occurs once at most and one
    // erase clears it.
    if (Press* held = find(index)) {
        held->position = e.position;
    } else {
        events_.push_back({index, e.position});
    }
    if (events_.size() == 1) {
        pan_distance_ = 0;
        last_pinch_distance_ = 0;
    }
}

void MapCamera::input(InputEvent& e) {
    if (!is_visible_in_tree()) return;
    // A press outside the map, or on something drawn over it (a bar, an overlay), is none of the
    // camera's business.
    if (e.pressed && (e.type == InputType::TOUCH || e.type == InputType::MOUSE_BUTTON) &&
        !owns_point(e.position))
        return;
    register_press(e);
    if (is_moving() && handle(e)) {
        // The release still reaches the tiles, so a tile under a lifted finger is not left pressed.
        if (!(e.type == InputType::TOUCH || e.type == InputType::MOUSE_BUTTON)) e.accept();
    }
}

bool MapCamera::owns_point(Vec2 canvas) const {
    if (!global_rect().contains(canvas)) return false;
    if (tree() == nullptr) return true;
    // Anything inside the camera's own subtree counts as the map, so the walk goes up from the
    // node hit until it meets this one.
    for (const engine::Node* n = tree()->hit_test(canvas); n != nullptr; n = n->parent())
        if (n == this) return true;
    return false;
}

void MapCamera::unhandled_input(InputEvent& e) {
    if (!is_visible_in_tree()) return;
    // The wheel and the trackpad over a bar leave the map where it is.
    const bool pointed = e.type == InputType::MOUSE_BUTTON || e.type == InputType::PAN_GESTURE ||
                         e.type == InputType::MAGNIFY_GESTURE;
    // Drags and mouse motion are not tested, since handle() needs a held press for them and a
    // gesture may run on past the map's edge.
    if (pointed && !owns_point(e.position)) return;
    if (handle(e)) e.accept();
}

void MapCamera::drag(Vec2 movement) {
    if (events_.empty()) return;
    if (events_.size() == 1) {
        move(-movement * zoom());
        return;
    }
    // Each finger sends its own drag, so each counts half: two fingers moving 10 together pan by 5
    // + 5, times the zoom.
    if (move_while_zooming) move(-(movement / 2) * zoom());
    Vec2 p1 = events_[0].position, p2 = events_[1].position;
    float d = (p2 - p1).length();
    if (last_pinch_distance_ == 0) last_pinch_distance_ = d;
    // The stored gap changes only when a step is made, so a slow pinch adds up until it passes the
    // threshold. Fingers closing raise the zoom value and show more map.
    if (std::abs(d - last_pinch_distance_) > zoom_sensitivity) {
        float z = d < last_pinch_distance_ ? zoom() * (1 + zoom_increment) : zoom() * (1 - zoom_increment);
        zoom_at(z, to_view((p1 + p2) / 2));
        last_pinch_distance_ = d;
    }
}

bool MapCamera::handle(const InputEvent& e) {
    if (e.type == InputType::PAN_GESTURE && trackpad_pan_behavior == TrackpadPan::PAN) {
        if (!handle_mouse_events) return false;
        move(e.relative * trackpad_pan_speed);
        return true;
    }
    if (e.type == InputType::DRAG) {
        Press* held = find(e.index);
        if (held == nullptr) return false;
        // Small jitter leaves the stored position alone, which steadies the pinch gap; panning
        // still uses the full relative movement.
        if ((e.position - held->position).length() > zoom_sensitivity) held->position = e.position;
        drag(e.relative);
        return true;
    }
    if (!handle_mouse_events) return false;
    if (e.type == InputType::MOUSE_MOTION) {
        if (events_.empty()) return false;
        // The mouse is one press: its stored position follows the pointer.
        if (Press* held = find(0)) held->position = e.position;
        drag(e.relative);
        return true;
    }
    if (e.type == InputType::MOUSE_BUTTON && e.pressed) {
        if (e.button == engine::MOUSE_BUTTON_WHEEL_UP) {
            zoom_at(zoom() - mouse_zoom_increment, to_view(e.position));
            return true;
        }
        if (e.button == engine::MOUSE_BUTTON_WHEEL_DOWN) {
            zoom_at(zoom() + mouse_zoom_increment, to_view(e.position));
            return true;
        }
        return false;
    }
    if (e.type == InputType::PAN_GESTURE && trackpad_pan_behavior == TrackpadPan::ZOOM) {
        // Only a mostly vertical swipe zooms, and by one fixed step whatever its length.
        if (std::abs(e.relative.y) <= std::abs(e.relative.x)) return false;
        float step = e.relative.y > 0 ? -mouse_zoom_increment : mouse_zoom_increment;
        zoom_at(zoom() + step, to_view(e.position));
        return true;
    }
    if (e.type == InputType::MAGNIFY_GESTURE) {
        // A factor above 1 lowers the zoom value and brings the map closer: zoom 2 with factor
        // 1.25 becomes 1.75.
        zoom_at(zoom() + (1 - e.factor), to_view(e.position));
        return true;
    }
    return false;
}

}  // namespace hx::game
