/*
 * Builds input events and answers questions about the actions attached to them. The static
 * builders start from a default event and set just the fields their kind uses, so the rest keep
 * the defaults. The name queries all go through one search of `actions`, which starts empty: until
 * InputMap::process fills it they answer false or 0, even for an event built as an action.
 */
#include "engine/input_event.h"

namespace hx::engine {

namespace {
// The first match wins, which matters when two bindings of one action tag the same event twice.
// The pointer leads into `e.actions`, so it is good only until that vector changes.
const ActionMatch* find_match(const InputEvent& e, const std::string& name) {
    for (const auto& m : e.actions)
        if (m.name == name) return &m;
    return nullptr;
}
}  // namespace

bool InputEvent::is_action(const std::string& name) const {
    return find_match(*this, name) != nullptr;
}

bool InputEvent::is_action_pressed(const std::string& name, bool allow_echo) const {
    const ActionMatch* m = find_match(*this, name);
    return m && m->pressed && (allow_echo || !echo);
}

// Not the opposite of is_action_pressed: an event that does not carry the action answers false to
// both.
bool InputEvent::is_action_released(const std::string& name) const {
    const ActionMatch* m = find_match(*this, name);
    return m && !m->pressed;
}

float InputEvent::action_strength(const std::string& name) const {
    const ActionMatch* m = find_match(*this, name);
    return m ? m->strength : 0.0f;
}

InputEvent InputEvent::key(int keycode, int scancode, bool pressed, std::uint16_t modifiers) {
    InputEvent e;
    e.type = InputType::KEY;
    e.keycode = keycode;
    e.scancode = scancode;
    e.pressed = pressed;
    e.modifiers = modifiers;
    return e;
}

InputEvent InputEvent::mouse_button(int button, bool pressed, Vec2 position) {
    InputEvent e;
    e.type = InputType::MOUSE_BUTTON;
    e.button = button;
    e.pressed = pressed;
    e.position = position;
    return e;
}

InputEvent InputEvent::mouse_motion(Vec2 position, Vec2 relative, int button_mask) {
    InputEvent e;
    e.type = InputType::MOUSE_MOTION;
    e.position = position;
    e.relative = relative;
    e.button_mask = button_mask;
    return e;
}

InputEvent InputEvent::touch(int index, bool pressed, Vec2 position) {
    InputEvent e;
    e.type = InputType::TOUCH;
    e.index = index;
    e.pressed = pressed;
    e.position = position;
    return e;
}

InputEvent InputEvent::drag(int index, Vec2 position, Vec2 relative) {
    InputEvent e;
    e.type = InputType::DRAG;
    e.index = index;
    e.position = position;
    e.relative = relative;
    return e;
}

InputEvent InputEvent::joy_button_event(int device, int button, bool pressed) {
    InputEvent e;
    e.type = InputType::JOY_BUTTON;
    e.device = device;
    e.joy_button = button;
    e.pressed = pressed;
    return e;
}

InputEvent InputEvent::joy_motion_event(int device, int axis, float value) {
    InputEvent e;
    e.type = InputType::JOY_MOTION;
    e.device = device;
    e.axis = axis;
    e.axis_value = value;
    return e;
}

// The name travels in `text` and the strength in `factor`; InputMap::process turns them into an
// entry of `actions`, with strength 0 for a release.
InputEvent InputEvent::action(const std::string& name, bool pressed, float strength) {
    InputEvent e;
    e.type = InputType::ACTION;
    e.text = name;
    e.pressed = pressed;
    e.factor = strength;
    return e;
}

InputEvent InputEvent::text_input(const std::string& text) {
    InputEvent e;
    e.type = InputType::TEXT;
    e.text = text;
    return e;
}

}  // namespace hx::engine
