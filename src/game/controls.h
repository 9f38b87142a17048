#pragma once
// Which device the player is using (touch, mouse, keyboard or controller), what that means for the
// mouse pointer and the input icons, the hard pause when a controller is unplugged mid-settlement,
// and the game's named input actions with their default bindings.
#include <functional>
#include <string>
#include <string_view>

#include "core/signal.h"
#include "engine/input_event.h"
#include "engine/input_map.h"

namespace hx {
class Logic;
}

namespace hx::game {

struct ControlsOptions {
    bool mobile = false;        // phones and tablets: always touch
    bool switch_build = false;  // the console's own face-button conventions
};

class Controls {
  public:
    enum Scheme { TOUCH, MOUSE, KEYBOARD, CONTROLLER };
    enum Type { TYPE_TOUCH, TYPE_KEYBOARD, TYPE_XBOX, TYPE_PS, TYPE_JOYCON };

    // Null logic: no settlement to pause (tests of the scheme alone).
    explicit Controls(Logic* logic, ControlsOptions options = {});

    Scheme scheme = TOUCH;
    Type type = TYPE_TOUCH;
    Signal<Type> controller_type_changed;

    // The window's pointer and the name of the first controller, as the window knows them.
    std::function<void(bool)> set_mouse_visible;
    std::function<std::string()> first_controller_name;

    // Every input event, before the game sees it.
    void observe(const engine::InputEvent& event);
    // A controller came or went.
    void controller_connection(int device, bool connected);
    void change_control_scheme(Scheme scheme);

    // The picture set for a controller's name.
    static Type type_of_controller(std::string_view name);

    // Every action the game reads, with its keyboard, mouse and controller bindings; on the console
    // build the four face-button actions follow its conventions.
    static void install_bindings(engine::InputMap& map, ControlsOptions options = {});
    static const std::vector<std::string>& action_names();

  private:
    Logic* logic_;
    ControlsOptions options_;
};

}  // namespace hx::game
