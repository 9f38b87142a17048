#pragma once
// Named input actions. The game fills the bindings table (keys, mouse buttons, controller buttons and
// axes); the tree asks the map to tag every event with the actions it triggers before dispatch, and
// the map keeps the held state so anyone can read an action as pressed, as an axis or as a vector
// with a dead zone.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/input_event.h"

namespace hx::engine {

enum class BindingKind {
    KEY,      // physical position (scancode): the same place on every keyboard layout
    KEYCODE,  // the layout's key (keycode), for keys named by their letter
    MOUSE_BUTTON,
    JOY_BUTTON,
    JOY_AXIS,
};

struct Binding {
    BindingKind kind = BindingKind::KEY;
    int code = 0;       // scancode, keycode, mouse button, controller button or axis
    int axis_sign = 1;  // JOY_AXIS: +1 or -1, the half of the axis that triggers
    int device = -1;    // JOY_*: the controller's instance id, -1 for any
    std::uint16_t modifiers = MOD_NONE;
    bool exact_modifiers = false;  // KEY/KEYCODE: require exactly these modifiers

    static Binding key(int scancode, std::uint16_t mods = MOD_NONE, bool exact = false) {
        return {BindingKind::KEY, scancode, 1, -1, mods, exact};
    }
    static Binding keycode(int keycode) { return {BindingKind::KEYCODE, keycode}; }
    static Binding mouse(int button) { return {BindingKind::MOUSE_BUTTON, button}; }
    static Binding joy_button(int button, int device = -1) {
        return {BindingKind::JOY_BUTTON, button, 1, device};
    }
    static Binding joy_axis(int axis, int sign, int device = -1) {
        return {BindingKind::JOY_AXIS, axis, sign, device};
    }
    bool operator==(const Binding&) const = default;
};

class InputMap {
  public:
    static constexpr float DEFAULT_DEADZONE = 0.5f;

    void add_action(const std::string& name, float deadzone = DEFAULT_DEADZONE);
    bool has_action(const std::string& name) const;
    void erase_action(const std::string& name);
    std::vector<std::string> actions() const;
    // Adding a binding to an unknown action creates the action.
    void add_binding(const std::string& action, const Binding& binding);
    void remove_binding(const std::string& action, const Binding& binding);
    // Drops every binding of one kind from an action (a console's own button conventions).
    void remove_bindings_of_kind(const std::string& action, BindingKind kind);
    const std::vector<Binding>& bindings(const std::string& action) const;
    float deadzone(const std::string& action) const;
    void set_deadzone(const std::string& action, float deadzone);

    // Tags the event with the actions it presses or releases and updates the held state. Controller
    // axes only report crossings of the dead zone, so a stick held over produces one press.
    void process(InputEvent& event);

    // Marks the start of a frame, for the just-pressed and just-released questions.
    void next_frame() { ++frame_; }
    // Lets go of everything, for example when the window loses focus with keys held.
    void release_all();

    bool is_action_pressed(const std::string& name) const;
    bool is_action_just_pressed(const std::string& name) const;
    bool is_action_just_released(const std::string& name) const;
    // 0..1: how far the action is held (1 for keys and buttons).
    float action_strength(const std::string& name) const;
    // Positive minus negative action strength.
    float get_axis(const std::string& negative, const std::string& positive) const;
    // A direction from four actions, zero inside the dead zone and rescaled past it so the vector's
    // length grows smoothly from 0 at the dead zone's edge to 1. A negative dead zone takes the mean
    // of the four actions' own.
    Vec2 get_vector(const std::string& negative_x, const std::string& positive_x,
                    const std::string& negative_y, const std::string& positive_y, float deadzone = -1) const;

  private:
    struct Source {
        std::uint64_t id;
        float strength;  // raw, before the dead zone
        bool down;       // past the dead zone (always, for keys and buttons)
    };
    struct Action {
        std::string name;
        float deadzone = DEFAULT_DEADZONE;
        std::vector<Binding> bindings;
        std::vector<Source> held;
        bool pressed = false;
        std::uint64_t pressed_frame = ~0ULL;
        std::uint64_t released_frame = ~0ULL;
    };
    Action* find(const std::string& name);
    const Action* find(const std::string& name) const;
    float raw_strength(const std::string& name) const;
    void set_source(Action& a, std::uint64_t source, float strength, InputEvent& event, bool axis);

    std::vector<Action> actions_;
    std::uint64_t frame_ = 0;
};

}  // namespace hx::engine
