/*
 * Works out the player's current device from the input events and fills the input map with the
 * default bindings. Each observed event may select a scheme; a change of scheme sets the pointer,
 * derives the picture type and then tells the listeners. The hard pause on a lost controller runs
 * apart from this and leaves the scheme alone. Installing bindings is static and uses no instance
 * state, so it does not depend on the scheme. Both window callbacks may be left unset.
 */
#include "game/controls.h"

#include <SDL.h>

#include "core/logic/logic.h"

namespace hx::game {

using engine::Binding;
using engine::BindingKind;
using engine::InputType;

Controls::Controls(Logic* logic, ControlsOptions options) : logic_(logic), options_(options) {}

// Touch events fall to the default branch, so nothing here selects TOUCH; it is the starting
// scheme, and on mobile the early return keeps it. After a controller, a key press gives KEYBOARD
// and the next mouse movement gives MOUSE.
void Controls::observe(const engine::InputEvent& event) {
    if (options_.mobile) return;
    switch (event.type) {
        case InputType::JOY_BUTTON:
        case InputType::JOY_MOTION:
            change_control_scheme(CONTROLLER);
            break;
        case InputType::MOUSE_BUTTON:
        case InputType::MOUSE_MOTION:
            change_control_scheme(MOUSE);
            break;
        case InputType::KEY:
            // Someone with a hand on the mouse still points; keys alone do not hide the pointer.
            if (scheme != MOUSE) change_control_scheme(KEYBOARD);
            break;
        default:
            break;
    }
}

// Reacts to the loss of any controller, whatever scheme is in use. Plugging one in does not lift
// the pause. The null test has to come before the clock is asked.
void Controls::controller_connection(int /*device*/, bool connected) {
    if (options_.mobile || connected || logic_ == nullptr || !logic_->clock().is_in_game()) return;
    logic_->clock().set_paused_hard(true, /*by_player=*/false);
}

// A case-sensitive search for a part of the name: "PS4 Controller" gives TYPE_PS. An unknown or
// empty name, as when no name callback is set, falls back to TYPE_XBOX.
Controls::Type Controls::type_of_controller(std::string_view name) {
    if (name.find("PS") != std::string_view::npos) return TYPE_PS;
    if (name.find("Joy-Con") != std::string_view::npos || name.find("Joy Con") != std::string_view::npos)
        return TYPE_JOYCON;
    return TYPE_XBOX;
}

void Controls::change_control_scheme(Scheme s) {
    // Input events arrive constantly; without this return each would set the pointer and emit the
    // signal again.
    if (s == scheme) return;
    scheme = s;
    switch (s) {
        case MOUSE:
            if (set_mouse_visible) set_mouse_visible(true);
            type = TYPE_KEYBOARD;
            break;
        case KEYBOARD:
            if (set_mouse_visible) set_mouse_visible(false);
            type = TYPE_KEYBOARD;
            break;
        case CONTROLLER:
            if (set_mouse_visible) set_mouse_visible(false);
            type = type_of_controller(first_controller_name ? first_controller_name() : std::string());
            break;
        // The pointer keeps whatever visibility it had.
        case TOUCH:
            type = TYPE_TOUCH;
            break;
    }
    // Emitted last, so listeners already read the new scheme and type. It also fires when the type
    // stays the same, as from MOUSE to KEYBOARD, which share TYPE_KEYBOARD.
    controller_type_changed.emit(type);
}

// Built on the first call and shared afterwards, so the reference stays valid. An action bound in
// install_bindings needs its name here, because this list is what gets registered.
const std::vector<std::string>& Controls::action_names() {
    static const std::vector<std::string> names = {
        "ui_accept",     "ui_cancel",      "ui_settings",       "ui_pause",     "ui_cycle_speed",
        "ui_cycle_left", "ui_cycle_right", "ui_left",           "ui_right",     "ui_up",
        "ui_down",       "pan_left",       "pan_right",         "pan_up",       "pan_down",
        "zoom_in",       "zoom_out",       "ui_page_up",        "ui_page_down", "toggle_fullscreen",
        "ui_focus_next", "ui_focus_prev",  "toggle_time_pause",
    };
    return names;
}

void Controls::install_bindings(engine::InputMap& map, ControlsOptions options) {
    // All actions are registered before any binding is added; one already in the map is kept as it
    // is.
    for (const auto& name : action_names())
        if (!map.has_action(name)) map.add_action(name);
    auto key = [&](const char* action, SDL_Scancode code, std::uint16_t mods = engine::MOD_NONE) {
        map.add_binding(action, Binding::key(code, mods));
    };
    auto pad = [&](const char* action, SDL_GameControllerButton b) {
        map.add_binding(action, Binding::joy_button(b));
    };
    // The sign picks the half of the axis that counts. SDL's vertical stick axes grow downward, so
    // up is -1 and down is 1.
    auto stick = [&](const char* action, SDL_GameControllerAxis axis, int sign) {
        map.add_binding(action, Binding::joy_axis(axis, sign));
    };

    key("ui_accept", SDL_SCANCODE_RETURN);
    key("ui_accept", SDL_SCANCODE_KP_ENTER);
    key("ui_accept", SDL_SCANCODE_SPACE);
    map.add_binding("ui_accept", Binding::mouse(engine::MOUSE_BUTTON_LEFT));
    pad("ui_accept", SDL_CONTROLLER_BUTTON_A);

    // Escape goes back wherever there is a way back, and opens the in-game menu where there is none.
    key("ui_cancel", SDL_SCANCODE_ESCAPE);
    key("ui_cancel", SDL_SCANCODE_BACKSPACE);
    pad("ui_cancel", SDL_CONTROLLER_BUTTON_B);

    key("ui_settings", SDL_SCANCODE_ESCAPE);
    pad("ui_settings", SDL_CONTROLLER_BUTTON_START);

    key("ui_pause", SDL_SCANCODE_P);
    pad("ui_pause", SDL_CONTROLLER_BUTTON_X);
    key("ui_cycle_speed", SDL_SCANCODE_TAB);
    pad("ui_cycle_speed", SDL_CONTROLLER_BUTTON_Y);

    key("ui_cycle_left", SDL_SCANCODE_Q);
    pad("ui_cycle_left", SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
    key("ui_cycle_right", SDL_SCANCODE_E);
    pad("ui_cycle_right", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);

    key("ui_left", SDL_SCANCODE_LEFT);
    pad("ui_left", SDL_CONTROLLER_BUTTON_DPAD_LEFT);
    stick("ui_left", SDL_CONTROLLER_AXIS_LEFTX, -1);
    key("ui_right", SDL_SCANCODE_RIGHT);
    pad("ui_right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    stick("ui_right", SDL_CONTROLLER_AXIS_LEFTX, 1);
    key("ui_up", SDL_SCANCODE_UP);
    pad("ui_up", SDL_CONTROLLER_BUTTON_DPAD_UP);
    stick("ui_up", SDL_CONTROLLER_AXIS_LEFTY, -1);
    key("ui_down", SDL_SCANCODE_DOWN);
    pad("ui_down", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    stick("ui_down", SDL_CONTROLLER_AXIS_LEFTY, 1);
    // Tab alone cycles the speed, so moving the focus takes Control as well, and Shift reverses
    // the direction.
    map.add_binding("ui_focus_next", Binding::key(SDL_SCANCODE_TAB, engine::MOD_CTRL, true));
    map.add_binding("ui_focus_prev",
                    Binding::key(SDL_SCANCODE_TAB, engine::MOD_CTRL | engine::MOD_SHIFT, true));

    // WASD by place, so the camera keys sit under the left hand on every layout.
    key("pan_left", SDL_SCANCODE_A);
    stick("pan_left", SDL_CONTROLLER_AXIS_RIGHTX, -1);
    key("pan_right", SDL_SCANCODE_D);
    stick("pan_right", SDL_CONTROLLER_AXIS_RIGHTX, 1);
    key("pan_up", SDL_SCANCODE_W);
    stick("pan_up", SDL_CONTROLLER_AXIS_RIGHTY, -1);
    key("pan_down", SDL_SCANCODE_S);
    stick("pan_down", SDL_CONTROLLER_AXIS_RIGHTY, 1);

    key("zoom_in", SDL_SCANCODE_EQUALS);
    key("zoom_in", SDL_SCANCODE_KP_PLUS);
    map.add_binding("zoom_in", Binding::mouse(engine::MOUSE_BUTTON_WHEEL_UP));
    // SDL's triggers rest at zero and only go positive, hence the sign 1 for both zoom directions.
    stick("zoom_in", SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 1);
    key("zoom_out", SDL_SCANCODE_MINUS);
    key("zoom_out", SDL_SCANCODE_KP_MINUS);
    map.add_binding("zoom_out", Binding::mouse(engine::MOUSE_BUTTON_WHEEL_DOWN));
    stick("zoom_out", SDL_CONTROLLER_AXIS_TRIGGERLEFT, 1);

    key("ui_page_up", SDL_SCANCODE_PAGEUP);
    // The right stick's vertical axis also drives pan_up and pan_down, so one push matches an
    // action of each pair.
    stick("ui_page_up", SDL_CONTROLLER_AXIS_RIGHTY, -1);
    key("ui_page_down", SDL_SCANCODE_PAGEDOWN);
    stick("ui_page_down", SDL_CONTROLLER_AXIS_RIGHTY, 1);

    // Shift with the command modifier (Command on macOS, Control elsewhere) and Space, and nothing
    // else held: Space alone is "ui_accept".
#ifdef __APPLE__
    map.add_binding("toggle_time_pause",
                    Binding::key(SDL_SCANCODE_SPACE, engine::MOD_META | engine::MOD_SHIFT, true));
#else
    map.add_binding("toggle_time_pause",
                    Binding::key(SDL_SCANCODE_SPACE, engine::MOD_CTRL | engine::MOD_SHIFT, true));
#endif
    key("toggle_fullscreen", SDL_SCANCODE_F11);
    key("toggle_fullscreen", SDL_SCANCODE_RETURN, engine::MOD_ALT);

    // Has to come after the default bindings, since it replaces some of them.
    if (options.switch_build) {
        // Right face button confirms, bottom goes back: SDL numbers the face buttons by position
        // (A bottom, B right, X left, Y top).
        const std::pair<const char*, int> face[] = {
            {"ui_accept", SDL_CONTROLLER_BUTTON_B},
            {"ui_cancel", SDL_CONTROLLER_BUTTON_A},
            {"ui_pause", SDL_CONTROLLER_BUTTON_X},
            {"ui_cycle_speed", SDL_CONTROLLER_BUTTON_Y},
        };
        for (const auto& [action, button] : face) {
            // Only the controller buttons go; keys, the mouse button and sticks stay bound.
            // Without the removal, ui_accept and ui_cancel would each hold both A and B, and one
            // press would confirm and go back at once. For ui_pause and ui_cycle_speed the same
            // button is put back.
            map.remove_bindings_of_kind(action, BindingKind::JOY_BUTTON);
            map.add_binding(action, Binding::joy_button(button));
        }
    }
}

}  // namespace hx::game
