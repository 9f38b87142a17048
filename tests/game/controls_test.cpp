// The input scheme tracker, the default bindings, and the input icons that follow it.
#include "game/controls.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "core/audio.h"
#include "core/clock.h"
#include "core/io/storage.h"
#include "core/session.h"
#include "engine/input_map.h"
#include "game/ui/input_icon.h"

namespace hx::game {
namespace {

using engine::InputEvent;

// Events are fed by hand to Controls, and the scheme, the picture type and the callbacks it fires
// are checked. The fixture stands in for the platform: it records pointer visibility and type
// changes in two lists and supplies the controller's name. Other tests build their own Controls on
// a booted session to check pausing, or fill an InputMap with the default bindings and pass events
// through it. The last test hangs an InputIcon on the fixture's tracker and checks that its
// picture changes with the device.
struct ControlsTest : ::testing::Test {
    Controls controls{nullptr};
    std::vector<bool> pointer;
    std::vector<Controls::Type> types;
    std::string pad_name = "Xbox Wireless Controller";
    Connection changed;
    void SetUp() override {
        controls.set_mouse_visible = [this](bool on) { pointer.push_back(on); };
        // The name is read at the time of the call, so a test can change pad_name between events
        // and the next query sees it.
        controls.first_controller_name = [this] { return pad_name; };
        changed = controls.controller_type_changed.connect([this](Controls::Type t) { types.push_back(t); });
    }
    static InputEvent key() { return InputEvent::key(SDLK_a, SDL_SCANCODE_A, true); }
    static InputEvent mouse() { return InputEvent::mouse_motion({5, 5}, {1, 0}); }
    static InputEvent pad() { return InputEvent::joy_button_event(0, SDL_CONTROLLER_BUTTON_A, true); }
};

TEST_F(ControlsTest, starts_on_touch_and_follows_the_device_in_use) {
    EXPECT_EQ(controls.scheme, Controls::TOUCH);
    EXPECT_EQ(controls.type, Controls::TYPE_TOUCH);
    controls.observe(mouse());
    EXPECT_EQ(controls.scheme, Controls::MOUSE);
    // Keys do not take the pointer away from someone using the mouse.
    controls.observe(key());
    EXPECT_EQ(controls.scheme, Controls::MOUSE);
    // One entry after two events: the mouse showed the pointer, and the ignored key did not touch
    // it.
    EXPECT_EQ(pointer, std::vector<bool>{true});
    controls.observe(pad());
    EXPECT_EQ(controls.scheme, Controls::CONTROLLER);
    EXPECT_EQ(controls.type, Controls::TYPE_XBOX);
    controls.observe(key());
    EXPECT_EQ(controls.scheme, Controls::KEYBOARD);
    // The pointer is shown for the mouse, then hidden once for the controller and once more for
    // the keyboard, although it was hidden already.
    EXPECT_EQ(pointer, (std::vector<bool>{true, false, false}));
    // Mouse and keyboard share one picture type, so leaving touch by mouse already reports
    // TYPE_KEYBOARD. The controller then gives TYPE_XBOX, and the last key gives TYPE_KEYBOARD
    // again.
    EXPECT_EQ(types, (std::vector<Controls::Type>{Controls::TYPE_KEYBOARD, Controls::TYPE_XBOX,
                                                  Controls::TYPE_KEYBOARD}));
    // Touches change nothing, and the same scheme again signals nothing.
    controls.observe(InputEvent::touch(0, true, {1, 1}));
    controls.observe(key());
    EXPECT_EQ(types.size(), 3u);
}

// Both spellings, "Joy-Con" and "Joy Con", are recognised. A name holding both "PS4" and "Joy-Con"
// counts as PS, so the PS check takes precedence, and an empty name falls back to the Xbox
// pictures.
TEST(ControlsTypes, a_controllers_name_picks_its_pictures) {
    struct Case {
        const char* name;
        Controls::Type type;
    } cases[] = {
        {"PS5 Controller", Controls::TYPE_PS},
        {"Nintendo Switch Joy-Con (L/R)", Controls::TYPE_JOYCON},
        {"Joy Con Pair", Controls::TYPE_JOYCON},
        {"PS4 Joy-Con lookalike", Controls::TYPE_PS},
        {"Xbox 360 Controller", Controls::TYPE_XBOX},
        {"", Controls::TYPE_XBOX},
    };
    for (const auto& c : cases) EXPECT_EQ(Controls::type_of_controller(c.name), c.type) << c.name;
}

TEST_F(ControlsTest, phones_and_tablets_stay_on_touch) {
    // A separate tracker is needed because the mobile option is given at construction. It has none
    // of the fixture's callbacks.
    Controls mobile(nullptr, {.mobile = true});
    mobile.observe(mouse());
    mobile.observe(pad());
    EXPECT_EQ(mobile.scheme, Controls::TOUCH);
    EXPECT_EQ(mobile.type, Controls::TYPE_TOUCH);
}

TEST(ControlsPause, unplugging_a_controller_stops_a_running_settlement_under_the_hard_pause) {
    FixedClock clock;
    clock.unix = 1767096000.0;
    Session session(std::make_unique<MemoryStorage>(), clock);
    session.boot();
    // The tracker gets a pointer to the session's logic, so the session is declared first and
    // outlives it.
    Controls controls(&session.logic);
    controls.controller_connection(3, false);
    EXPECT_FALSE(session.logic.clock().is_paused_hard()) << "on the main menu it does nothing";
    // From here a settlement counts as running; the same disconnect before this call left the
    // clock alone.
    session.logic.clock().handle_game_ready();
    controls.controller_connection(3, true);
    EXPECT_FALSE(session.logic.clock().is_paused_hard()) << "a connection does nothing";
    session.logic.keep_layers(0);
    // The pause is lifted before the controller goes, so the final is_paused check can only pass
    // through the disconnect itself.
    session.logic.clock().set_paused(false);
    controls.controller_connection(3, false);
    EXPECT_TRUE(session.logic.clock().is_paused_hard());
    EXPECT_TRUE(session.logic.clock().is_paused());
}

TEST(ControlsBindings, every_action_has_a_key_and_accept_takes_the_left_mouse_button) {
    engine::InputMap map;
    Controls::install_bindings(map);
    for (const auto& action : Controls::action_names()) {
        SCOPED_TRACE(action);
        ASSERT_TRUE(map.has_action(action));
        bool has_key = false;
        for (const auto& b : map.bindings(action)) has_key = has_key || b.kind == engine::BindingKind::KEY;
        EXPECT_TRUE(has_key);
    }
    InputEvent click = InputEvent::mouse_button(engine::MOUSE_BUTTON_LEFT, true, {1, 1});
    // Processing marks the event with the actions it matches; the queries below read those marks
    // from the event, not from the map.
    map.process(click);
    EXPECT_TRUE(click.is_action_pressed("ui_accept"));
    // This is a key going up, so the release of a bound key has to be mapped as well as its press.
    InputEvent esc = InputEvent::key(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false);
    map.process(esc);
    EXPECT_TRUE(esc.is_action_released("ui_settings"));
}

TEST(ControlsBindings,
     the_console_build_confirms_with_the_right_face_button_and_goes_back_with_the_bottom_one) {
    engine::InputMap map;
    Controls::install_bindings(map, {.switch_build = true});
    // Sends a full press and release, so that no button stays held in the map between checks. The
    // answer is taken from the press before the release is sent.
    auto pressed = [&](int button, const char* action) {
        InputEvent e = InputEvent::joy_button_event(0, button, true);
        map.process(e);
        bool on = e.is_action_pressed(action);
        InputEvent up = InputEvent::joy_button_event(0, button, false);
        map.process(up);
        return on;
    };
    EXPECT_TRUE(pressed(SDL_CONTROLLER_BUTTON_B, "ui_accept"));
    EXPECT_FALSE(pressed(SDL_CONTROLLER_BUTTON_A, "ui_accept"));
    EXPECT_TRUE(pressed(SDL_CONTROLLER_BUTTON_A, "ui_cancel"));
    EXPECT_TRUE(pressed(SDL_CONTROLLER_BUTTON_X, "ui_pause"));
    EXPECT_TRUE(pressed(SDL_CONTROLLER_BUTTON_Y, "ui_cycle_speed"));
    // Keyboard bindings stay.
    InputEvent enter = InputEvent::key(SDLK_RETURN, SDL_SCANCODE_RETURN, true);
    map.process(enter);
    EXPECT_TRUE(enter.is_action_pressed("ui_accept"));
}

TEST_F(ControlsTest, an_input_icon_shows_the_picture_of_the_device_in_use) {
    // The pictures are given in the order touch, keyboard, Xbox, PS, Joy-Con; the checks below
    // reach the first, second and fourth.
    InputIcon icon({"touch.png", "key.png", "xbox.png", "ps.png", "joycon.png"});
    // Following sets the picture at once from the tracker's current state, before any event
    // arrives.
    icon.follow(controls);
    EXPECT_EQ(icon.shown(), "touch.png");
    controls.observe(key());
    EXPECT_EQ(icon.shown(), "key.png");
    // The name has to change before the controller event, because the type is picked when the
    // scheme switches.
    pad_name = "PS4 Controller";
    controls.observe(pad());
    EXPECT_EQ(icon.shown(), "ps.png");
}

}  // namespace
}  // namespace hx::game
