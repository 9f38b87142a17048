/*
 * Turns raw input events into named actions and remembers how far each action is held. process
 * compares an event with the bindings and hands matches, key repeats aside, to set_source, which
 * updates the inputs holding the action, stamps the frame when the action as a whole goes down or
 * up, and tags the event. The queries read that stored state, so they hold between events. The
 * just-pressed and just-released answers compare the stamps with `frame_`, so next_frame has to
 * run before a new frame's events are processed.
 */
#include "engine/input_map.h"

#include <algorithm>
#include <cmath>

namespace hx::engine {

namespace {

const std::vector<Binding> no_bindings;

// With SHIFT and CTRL held, mods is 1 | 2 = 3: a binding asking for CTRL passes since 3 & 2 == 2,
// but with exact_modifiers it fails since 2 != 3.
bool modifiers_match(const Binding& b, std::uint16_t mods) {
    if (b.exact_modifiers) return b.modifiers == mods;
    return (mods & b.modifiers) == b.modifiers;
}

// Which bound input an event comes from, so that two keys holding one action release it only when
// both are up. Kind in the top byte, device and code below.
std::uint64_t source_id(BindingKind kind, int device, int code, int sign) {
    // The low bit tells the two halves of an axis apart: axis 1 gives 1 << 2 = 4 for the positive
    // half and 5 for the negative one, before device and kind are added above.
    return (static_cast<std::uint64_t>(kind) << 56) | (static_cast<std::uint64_t>(device & 0xffff) << 32) |
           (static_cast<std::uint64_t>(code & 0xffffff) << 2) | (sign < 0 ? 1u : 0u);
}

}  // namespace

InputMap::Action* InputMap::find(const std::string& name) {
    for (auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

const InputMap::Action* InputMap::find(const std::string& name) const {
    for (const auto& a : actions_)
        if (a.name == name) return &a;
    return nullptr;
}

void InputMap::add_action(const std::string& name, float deadzone) {
    if (Action* a = find(name)) {
        a->deadzone = deadzone;
        return;
    }
    actions_.push_back({name, std::clamp(deadzone, 0.0f, 1.0f)});
}

bool InputMap::has_action(const std::string& name) const {
    return find(name) != nullptr;
}

void InputMap::erase_action(const std::string& name) {
    std::erase_if(actions_, [&](const Action& a) { return a.name == name; });
}

std::vector<std::string> InputMap::actions() const {
    std::vector<std::string> out;
    for (const auto& a : actions_) out.push_back(a.name);
    return out;
}

void InputMap::add_binding(const std::string& action, const Binding& binding) {
    if (!find(action)) add_action(action);
    // Looked up after add_action, whose push_back may move the actions and leave an earlier
    // pointer dangling.
    Action* a = find(action);
    if (std::find(a->bindings.begin(), a->bindings.end(), binding) == a->bindings.end())
        a->bindings.push_back(binding);
}

void InputMap::remove_binding(const std::string& action, const Binding& binding) {
    if (Action* a = find(action)) std::erase(a->bindings, binding);
}

void InputMap::remove_bindings_of_kind(const std::string& action, BindingKind kind) {
    if (Action* a = find(action))
        std::erase_if(a->bindings, [&](const Binding& b) { return b.kind == kind; });
}

const std::vector<Binding>& InputMap::bindings(const std::string& action) const {
    const Action* a = find(action);
    return a ? a->bindings : no_bindings;
}

float InputMap::deadzone(const std::string& action) const {
    const Action* a = find(action);
    return a ? a->deadzone : DEFAULT_DEADZONE;
}

void InputMap::set_deadzone(const std::string& action, float deadzone) {
    if (Action* a = find(action)) a->deadzone = std::clamp(deadzone, 0.0f, 1.0f);
}

void InputMap::set_source(Action& a, std::uint64_t source, float strength, InputEvent& event, bool axis) {
    auto it = std::find_if(a.held.begin(), a.held.end(), [&](const Source& s) { return s.id == source; });
    // The floor of 1e-4 keeps a centred axis up when the dead zone is 0, where 0 >= 0 would count
    // as down. With a dead zone of 0.5, readings of 0.3, 0.6, 0.7 and 0.4 give up, down, down, up,
    // and only the 0.6 and the 0.4 tag the event.
    bool down = axis ? strength >= std::max(a.deadzone, 1e-4f) : strength > 0;
    // Read before the list is edited, since push_back and erase invalidate `it`.
    bool was_down = it != a.held.end() && it->down;
    // Axes are kept below the dead zone too, so a vector with a smaller dead zone still sees them.
    if (strength > 0) {
        if (it != a.held.end())
            *it = {source, strength, down};
        else
            a.held.push_back({source, strength, down});
    } else if (it != a.held.end()) {
        a.held.erase(it);
    }
    bool now = std::any_of(a.held.begin(), a.held.end(), [](const Source& s) { return s.down; });
    // True only when the first source goes down or the last one comes up, so a second key on the
    // same action does not make it just pressed again.
    if (now != a.pressed) {
        a.pressed = now;
        (now ? a.pressed_frame : a.released_frame) = frame_;
    }
    // A stick resting past the dead zone is one press, not a stream of them.
    if (axis && down == was_down) return;
    // A key released while another key still holds the action is still a release of that key: the
    // event reports its own transition.
    event.actions.push_back({a.name, down, down ? (axis ? strength : 1.0f) : 0.0f});
}

void InputMap::process(InputEvent& e) {
    if (e.type == InputType::ACTION) {
        if (!e.is_action(e.text)) e.actions.push_back({e.text, e.pressed, e.pressed ? e.factor : 0.0f});
        if (Action* a = find(e.text)) {
            if (e.pressed != a->pressed && a->held.empty()) {
                (e.pressed ? a->pressed_frame : a->released_frame) = frame_;
            }
        }
        return;
    }
    for (auto& a : actions_) {
        for (const auto& b : a.bindings) {
            switch (b.kind) {
                case BindingKind::KEY:
                case BindingKind::KEYCODE: {
                    if (e.type != InputType::KEY) break;
                    int code = b.kind == BindingKind::KEY ? e.scancode : e.keycode;
                    if (code != b.code) break;
                    // Modifiers matter for the press; a release counts whatever is still held.
                    if (e.pressed && !modifiers_match(b, e.modifiers)) break;
                    if (e.echo) {
                        // A repeat tags the event only while the action is down, and leaves the
                        // held list and frame stamps as they are.
                        if (a.pressed) e.actions.push_back({a.name, true, 1.0f});
                        break;
                    }
                    set_source(a, source_id(b.kind, 0, b.code, 1), e.pressed ? 1.0f : 0.0f, e, false);
                    break;
                }
                case BindingKind::MOUSE_BUTTON:
                    // The first finger is the left button, so a tap does what a click does.
                    if (e.type == InputType::TOUCH && e.index == 0 && b.code == MOUSE_BUTTON_LEFT) {
                        // Device 1 sets the finger apart from the real button, which uses 0, so
                        // lifting one does not let go of the other.
                        set_source(a, source_id(b.kind, 1, b.code, 1), e.pressed ? 1.0f : 0.0f, e, false);
                        break;
                    }
                    if (e.type != InputType::MOUSE_BUTTON || e.button != b.code) break;
                    set_source(a, source_id(b.kind, 0, b.code, 1), e.pressed ? 1.0f : 0.0f, e, false);
                    break;
                case BindingKind::JOY_BUTTON:
                    if (e.type != InputType::JOY_BUTTON || e.joy_button != b.code) break;
                    if (b.device >= 0 && b.device != e.device) break;
                    set_source(a, source_id(b.kind, e.device, b.code, 1), e.pressed ? 1.0f : 0.0f, e, false);
                    break;
                case BindingKind::JOY_AXIS: {
                    if (e.type != InputType::JOY_MOTION || e.axis != b.code) break;
                    if (b.device >= 0 && b.device != e.device) break;
                    // Each half sees the other half's readings as 0: at -0.8, sign -1 gives 0.8
                    // and sign +1 gives 0, so a swing straight across lets go of one side and
                    // presses the other.
                    float s = std::clamp(e.axis_value * static_cast<float>(b.axis_sign), 0.0f, 1.0f);
                    set_source(a, source_id(b.kind, e.device, b.code, b.axis_sign), s, e, true);
                    break;
                }
            }
        }
    }
}

// No event is tagged here; code that polls learns of it through is_action_just_released during the
// current frame.
void InputMap::release_all() {
    for (auto& a : actions_) {
        a.held.clear();
        if (a.pressed) {
            a.pressed = false;
            a.released_frame = frame_;
        }
    }
}

bool InputMap::is_action_pressed(const std::string& name) const {
    const Action* a = find(name);
    return a && a->pressed;
}

bool InputMap::is_action_just_pressed(const std::string& name) const {
    const Action* a = find(name);
    return a && a->pressed && a->pressed_frame == frame_;
}

bool InputMap::is_action_just_released(const std::string& name) const {
    const Action* a = find(name);
    return a && !a->pressed && a->released_frame == frame_;
}

// The strongest source counts, not the sum, so a key and a stick together stay within 0 to 1.
// Sources below the dead zone are included, because get_vector applies its own.
float InputMap::raw_strength(const std::string& name) const {
    const Action* a = find(name);
    if (!a) return 0;
    float s = 0;
    for (const auto& h : a->held) s = std::max(s, h.strength);
    return s;
}

float InputMap::action_strength(const std::string& name) const {
    const Action* a = find(name);
    if (!a || !a->pressed) return 0;
    float s = 0;
    for (const auto& h : a->held)
        if (h.down) s = std::max(s, h.strength);
    return s;
}

float InputMap::get_axis(const std::string& negative, const std::string& positive) const {
    return action_strength(positive) - action_strength(negative);
}

Vec2 InputMap::get_vector(const std::string& nx, const std::string& px, const std::string& ny,
                          const std::string& py, float dz) const {
    if (dz < 0) dz = (deadzone(nx) + deadzone(px) + deadzone(ny) + deadzone(py)) / 4;
    Vec2 v{raw_strength(px) - raw_strength(nx), raw_strength(py) - raw_strength(ny)};
    float len = v.length();
    if (len <= dz || len == 0) return {};
    // With dz 0.2, a push of (0.6, 0) gives (0.6 - 0.2) / 0.8 = 0.5, so the result is (0.5, 0).
    // Two keys at (1, 1) have length 1.41, are capped at 1 and come out near (0.71, 0.71). A dz of
    // 1 or more skips the division, which would be by zero at 1.
    float scaled = dz >= 1 ? 1 : std::min(1.0f, (len - dz) / (1 - dz));
    return v * (scaled / len);
}

}  // namespace hx::engine
