#pragma once
// One input event as the tree sees it, in logical canvas coordinates (1920 x 1080), whatever the
// device. The tree fills `actions` from the input map before dispatch, so handlers ask
// `is_action_pressed("ui_accept")` and never look at raw keys.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace hx::engine {

enum class InputType {
    KEY,
    MOUSE_BUTTON,
    MOUSE_MOTION,
    TOUCH,            // a finger pressed or lifted
    DRAG,             // a finger moved
    PAN_GESTURE,      // trackpad two-finger pan
    MAGNIFY_GESTURE,  // trackpad pinch
    JOY_BUTTON,
    JOY_MOTION,
    TEXT,          // committed text from the keyboard or the IME
    TEXT_EDITING,  // the IME's composition, not yet committed
    ACTION,        // an action fed in by code, as if the player had used a bound input
};

// Mouse buttons: SDL's numbering for the real buttons; the wheel arrives as buttons 4 to 7, pressed
// and released at once, so that "a press of the wheel up" reads like any other press.
enum MouseButton : int {
    MOUSE_BUTTON_NONE = 0,
    MOUSE_BUTTON_LEFT = 1,
    MOUSE_BUTTON_MIDDLE = 2,
    MOUSE_BUTTON_RIGHT = 3,
    MOUSE_BUTTON_WHEEL_UP = 4,
    MOUSE_BUTTON_WHEEL_DOWN = 5,
    MOUSE_BUTTON_WHEEL_LEFT = 6,
    MOUSE_BUTTON_WHEEL_RIGHT = 7,
    MOUSE_BUTTON_X1 = 8,
    MOUSE_BUTTON_X2 = 9,
};

enum KeyModifier : std::uint16_t {
    MOD_NONE = 0,
    MOD_SHIFT = 1,
    MOD_CTRL = 2,
    MOD_ALT = 4,
    MOD_META = 8,  // Command on macOS, the Windows key elsewhere
};

struct ActionMatch {
    std::string name;
    bool pressed = false;
    float strength = 0;  // 0..1; axes give partial strength past the dead zone
};

struct InputEvent {
    InputType type = InputType::KEY;

    // KEY: `keycode` is the layout's key (SDL_Keycode), `scancode` the physical position (SDL_Scancode).
    int keycode = 0;
    int scancode = 0;
    std::uint16_t modifiers = MOD_NONE;
    bool echo = false;  // key repeat

    // KEY, MOUSE_BUTTON, TOUCH, JOY_BUTTON, ACTION
    bool pressed = false;

    // MOUSE_BUTTON: the button; MOUSE_MOTION: a mask of held buttons (1 << (button - 1)).
    int button = MOUSE_BUTTON_NONE;
    int button_mask = 0;
    bool double_click = false;
    float factor = 1;  // wheel amount; magnify factor

    Vec2 position;  // MOUSE_*, TOUCH, DRAG, gestures
    Vec2 relative;  // MOUSE_MOTION, DRAG movement; PAN_GESTURE offset
    int index = 0;  // TOUCH and DRAG: the finger's index, 0 for the first finger held

    int device = 0;        // JOY_*: the controller's instance id
    int joy_button = 0;    // SDL_GameControllerButton
    int axis = 0;          // SDL_GameControllerAxis
    float axis_value = 0;  // -1..1

    std::string text;    // TEXT, TEXT_EDITING; ACTION: the action's name
    int edit_start = 0;  // TEXT_EDITING cursor

    std::vector<ActionMatch> actions;  // filled by the input map
    bool handled = false;

    void accept() { handled = true; }

    bool is_action(const std::string& name) const;
    bool is_action_pressed(const std::string& name, bool allow_echo = false) const;
    bool is_action_released(const std::string& name) const;
    float action_strength(const std::string& name) const;

    bool is_mouse() const { return type == InputType::MOUSE_BUTTON || type == InputType::MOUSE_MOTION; }
    // Everything located on the canvas: hit-tested against controls rather than sent to the focus.
    bool is_pointer() const {
        return is_mouse() || type == InputType::TOUCH || type == InputType::DRAG ||
               type == InputType::PAN_GESTURE || type == InputType::MAGNIFY_GESTURE;
    }

    static InputEvent key(int keycode, int scancode, bool pressed, std::uint16_t modifiers = MOD_NONE);
    static InputEvent mouse_button(int button, bool pressed, Vec2 position);
    static InputEvent mouse_motion(Vec2 position, Vec2 relative, int button_mask = 0);
    static InputEvent touch(int index, bool pressed, Vec2 position);
    static InputEvent drag(int index, Vec2 position, Vec2 relative);
    static InputEvent joy_button_event(int device, int button, bool pressed);
    static InputEvent joy_motion_event(int device, int axis, float value);
    static InputEvent action(const std::string& name, bool pressed, float strength = 1);
    static InputEvent text_input(const std::string& text);
};

}  // namespace hx::engine
