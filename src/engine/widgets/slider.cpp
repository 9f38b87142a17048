/*
 * Turns pointer positions and key steps into a value on a step grid within a range, and draws it.
 * Pointer input passes through value_at, key input adds a step to the current value, and both end
 * in set_value, which snaps before it compares and emits. Drawing uses the same track geometry as
 * value_at, so the knob's centre follows the pointer.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/draw_list.h"

namespace hx::engine {

Slider::Slider() {
    set_focus_mode(FocusMode::ALL);
}

void Slider::set_range(double min, double max) {
    if (!(max >= min)) std::swap(min, max);
    min_ = min;
    max_ = max;
    // The current value is fitted to the new range, so this may emit value_changed.
    set_value(value_);
}

double Slider::snapped(double v) const {
    // NaN would pass through std::clamp unchanged, so it has to be replaced first.
    if (!std::isfinite(v)) v = min_;
    v = std::clamp(v, min_, max_);
    // Steps count from min_, not from zero: with 1 to 10 in steps of 4, 6 becomes 5. The second
    // clamp catches rounding past the end: in steps of 6, 10 would round to 13.
    if (step_ > 0) v = std::clamp(min_ + std::round((v - min_) / step_) * step_, min_, max_);
    return v;
}

void Slider::set_value(double v) {
    v = snapped(v);
    if (v == value_) return;
    value_ = v;
    value_changed.emit(value_);
}

void Slider::set_value_no_signal(double v) {
    value_ = snapped(v);
}

double Slider::value_at(float x) const {
    float g = grabber_size();
    // The knob's centre stays half a knob away from both ends. At 200 by 20, x = 10 gives the
    // minimum, 100 the middle and 190 the maximum.
    float track = size().x - g;
    if (track <= 0) return min_;
    double r = std::clamp((x - g / 2) / track, 0.0f, 1.0f);
    return min_ + r * (max_ - min_);
}

void Slider::gui_input(InputEvent& e) {
    bool primary = (e.type == InputType::MOUSE_BUTTON && e.button == MOUSE_BUTTON_LEFT) ||
                   (e.type == InputType::TOUCH && e.index == 0);
    if (primary) {
        e.accept();
        if (e.pressed) {
            dragging_ = true;
            set_value(value_at(to_local(e.position).x));
        } else if (dragging_) {
            dragging_ = false;
            drag_ended.emit();
        }
        return;
    }
    if ((e.type == InputType::MOUSE_MOTION || (e.type == InputType::DRAG && e.index == 0)) && dragging_) {
        set_value(value_at(to_local(e.position).x));
        e.accept();
        return;
    }
    if (e.is_pointer()) return;
    // A continuous slider has no step of its own, so keys move it by a twentieth of the range.
    double step = step_ > 0 ? step_ : (max_ - min_) / 20;
    if (e.is_action_pressed("ui_left", true)) {
        set_value(value_ - step);
        drag_ended.emit();
        e.accept();
    } else if (e.is_action_pressed("ui_right", true)) {
        set_value(value_ + step);
        drag_ended.emit();
        e.accept();
    }
}

void Slider::draw(DrawList& list) {
    float g = grabber_size();
    float h = std::max(4.0f, size().y / 4);
    float y = (size().y - h) / 2;
    float track = std::max(0.0f, size().x - g);
    float cx = g / 2 + track * static_cast<float>(ratio());
    if (track_painter_) {
        track_painter_(list, {g / 2, 0, track, size().y}, ratio());
    } else {
        list.rect({g / 2, y, track, h}, track_);
        list.rect({g / 2, y, cx - g / 2, h}, fill_);
    }
    Rect knob{cx - g / 2, 0, g, g};
    if (grabber_texture_)
        list.texture(grabber_texture_.get(), knob);
    else
        list.rect(knob, grabber_);
    if (has_focus()) list.rect_outline(knob.grow(4), focus_.value_or(fill_), 3);
}

}  // namespace hx::engine
