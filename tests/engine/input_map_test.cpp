/*
 * Builds events by hand, passes them through InputMap::process and checks two results: the action
 * tags that process leaves on the event, and the held, just-pressed and axis state that the map
 * keeps between events. Bindings and dead zones go in first, then events in the order a player
 * would cause them, because the answers depend on what came before. Each test has its own map, so
 * no held key leaks from one test into the next.
 */
#include "engine/input_map.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace hx::engine {
namespace {

// The keycode is passed as 0, so a match here must come from the scancode and the modifiers.
InputEvent key(SDL_Scancode code, bool down, std::uint16_t mods = MOD_NONE) {
    return InputEvent::key(0, code, down, mods);
}

TEST(InputMap, keys_buttons_and_taps_tag_events_with_their_actions) {
    InputMap map;
    map.add_binding("ui_accept", Binding::key(SDL_SCANCODE_RETURN));
    map.add_binding("ui_accept", Binding::mouse(MOUSE_BUTTON_LEFT));
    // The binding names no joypad. The table below sends this button from number 3 and still
    // expects a match.
    map.add_binding("ui_accept", Binding::joy_button(SDL_CONTROLLER_BUTTON_A));
    map.add_binding("ui_cancel", Binding::key(SDL_SCANCODE_ESCAPE));
    struct Case {
        InputEvent e;
        bool accept_pressed, accept_released;
    };
    Case cases[] = {
        {key(SDL_SCANCODE_RETURN, true), true, false},
        {key(SDL_SCANCODE_RETURN, false), false, true},
        {InputEvent::mouse_button(MOUSE_BUTTON_LEFT, true, {}), true, false},
        {InputEvent::mouse_button(MOUSE_BUTTON_RIGHT, true, {}), false, false},
        {InputEvent::touch(0, false, {}), false, true},  // a tap is the left button
        {InputEvent::touch(1, true, {}), false, false},  // a second finger is not
        {InputEvent::joy_button_event(3, SDL_CONTROLLER_BUTTON_A, true), true, false},
        {key(SDL_SCANCODE_ESCAPE, true), false, false},
    };
    // Taken by non-const reference because process writes the tags into the event, and the
    // expectations read them back from that same object. One map runs through all rows, so the
    // RETURN release has to stay after its press.
    for (auto& c : cases) {
        map.process(c.e);
        EXPECT_EQ(c.e.is_action_pressed("ui_accept"), c.accept_pressed);
        EXPECT_EQ(c.e.is_action_released("ui_accept"), c.accept_released);
    }
}

TEST(InputMap, an_action_held_by_two_inputs_stays_held_until_both_let_go) {
    InputMap map;
    map.add_binding("pan_left", Binding::key(SDL_SCANCODE_A));
    map.add_binding("pan_left", Binding::key(SDL_SCANCODE_LEFT));
    auto a = key(SDL_SCANCODE_A, true), l = key(SDL_SCANCODE_LEFT, true);
    map.process(a);
    map.process(l);
    auto a_up = key(SDL_SCANCODE_A, false);
    map.process(a_up);
    // LEFT is still down, so the map keeps the action held after A goes up.
    EXPECT_TRUE(map.is_action_pressed("pan_left"));
    // The event answers for itself, not for the action as a whole: A's release is tagged as a
    // release although the map still reports pan_left as held. Code that reacts to events and code
    // that polls the map can therefore disagree here.
    EXPECT_TRUE(a_up.is_action_released("pan_left"));
    auto l_up = key(SDL_SCANCODE_LEFT, false);
    map.process(l_up);
    EXPECT_FALSE(map.is_action_pressed("pan_left"));
}

TEST(InputMap, just_pressed_lasts_one_frame_and_echoes_are_not_presses) {
    InputMap map;
    map.add_binding("ui_down", Binding::key(SDL_SCANCODE_DOWN));
    auto down = key(SDL_SCANCODE_DOWN, true);
    map.process(down);
    EXPECT_TRUE(map.is_action_just_pressed("ui_down"));
    // Moving to the next frame ends the just-pressed state and leaves the held state alone, as the
    // next two checks show.
    map.next_frame();
    EXPECT_FALSE(map.is_action_just_pressed("ui_down"));
    EXPECT_TRUE(map.is_action_pressed("ui_down"));
    auto echo = key(SDL_SCANCODE_DOWN, true);
    echo.echo = true;
    map.process(echo);
    // A repeat is hidden from the plain question and shows up when the second argument asks for
    // echoes.
    EXPECT_FALSE(echo.is_action_pressed("ui_down"));
    EXPECT_TRUE(echo.is_action_pressed("ui_down", true));
    auto up = key(SDL_SCANCODE_DOWN, false);
    map.process(up);
    EXPECT_TRUE(map.is_action_just_released("ui_down"));
}

TEST(InputMap, modifiers_select_bindings_and_exact_ones_exclude_others) {
    InputMap map;
    // The last argument asks for an exact match: Shift+Ctrl+F12 fits, while bare F12 and
    // Shift+Ctrl+Alt+F12 do not.
    map.add_binding("shot", Binding::key(SDL_SCANCODE_F12, MOD_SHIFT | MOD_CTRL, true));
    map.add_binding("toggle_fullscreen", Binding::key(SDL_SCANCODE_F11));
    auto plain = key(SDL_SCANCODE_F12, true);
    map.process(plain);
    EXPECT_FALSE(plain.is_action("shot"));
    // The bare F12 above was never released, yet this must count as a fresh press. A press refused
    // for its modifiers may not leave the binding marked as held.
    auto shifted = key(SDL_SCANCODE_F12, true, MOD_SHIFT | MOD_CTRL);
    map.process(shifted);
    EXPECT_TRUE(shifted.is_action_pressed("shot"));
    auto extra = key(SDL_SCANCODE_F12, true, MOD_SHIFT | MOD_CTRL | MOD_ALT);
    map.process(extra);
    EXPECT_FALSE(extra.is_action_pressed("shot"));
    auto f11 = key(SDL_SCANCODE_F11, true, MOD_ALT);  // not exact: modifiers do not matter
    map.process(f11);
    EXPECT_TRUE(f11.is_action_pressed("toggle_fullscreen"));
}

TEST(InputMap, a_stick_crossing_the_dead_zone_presses_once_and_releases_once) {
    InputMap map;
    map.add_action("ui_right", 0.5f);
    map.add_binding("ui_right", Binding::joy_axis(SDL_CONTROLLER_AXIS_LEFTX, +1));
    // ui_left was never given a dead zone through add_action; adding a binding is enough to create
    // the action, with a default that 0.8 must exceed.
    map.add_binding("ui_left", Binding::joy_axis(SDL_CONTROLLER_AXIS_LEFTX, -1));
    struct Step {
        float value;
        bool press, release;
    };
    // Against the dead zone of 0.5: 0.3 is under it, 0.6 crosses and presses, 0.9 and 0.7 stay
    // beyond and report nothing new, 0.2 falls back and releases. The swing to -0.8 belongs to
    // ui_left, and ui_right is already up, so it gets no second release.
    const Step steps[] = {{0.3f, false, false}, {0.6f, true, false}, {0.9f, false, false},
                          {0.7f, false, false}, {0.2f, false, true}, {-0.8f, false, false}};
    for (const auto& s : steps) {
        auto e = InputEvent::joy_motion_event(0, SDL_CONTROLLER_AXIS_LEFTX, s.value);
        map.process(e);
        EXPECT_EQ(e.is_action_pressed("ui_right"), s.press) << s.value;
        EXPECT_EQ(e.is_action_released("ui_right"), s.release) << s.value;
    }
    EXPECT_TRUE(map.is_action_pressed("ui_left"));
    // The axis is right minus left, here 0 - 0.8. The strength comes back as the stick gave it,
    // not rescaled past the dead zone as get_vector does.
    EXPECT_FLOAT_EQ(map.get_axis("ui_left", "ui_right"), -0.8f);
}

TEST(InputMap, get_vector_is_zero_in_the_dead_zone_and_grows_to_one_beyond) {
    InputMap map;
    for (const char* a : {"pan_left", "pan_right", "pan_up", "pan_down"}) map.add_action(a, 0.2f);
    map.add_binding("pan_right", Binding::joy_axis(SDL_CONTROLLER_AXIS_LEFTX, +1));
    map.add_binding("pan_left", Binding::joy_axis(SDL_CONTROLLER_AXIS_LEFTX, -1));
    map.add_binding("pan_down", Binding::joy_axis(SDL_CONTROLLER_AXIS_LEFTY, +1));
    map.add_binding("pan_up", Binding::joy_axis(SDL_CONTROLLER_AXIS_LEFTY, -1));
    // A motion event carries one axis, so two are needed to place the stick. The map remembers
    // both values, which means every call must set x and y or the earlier one would linger.
    auto set = [&](float x, float y) {
        auto ex = InputEvent::joy_motion_event(0, SDL_CONTROLLER_AXIS_LEFTX, x);
        auto ey = InputEvent::joy_motion_event(0, SDL_CONTROLLER_AXIS_LEFTY, y);
        map.process(ex);
        map.process(ey);
        return map.get_vector("pan_left", "pan_right", "pan_up", "pan_down");
    };
    EXPECT_EQ(set(0.1f, 0.1f), (Vec2{0, 0}));
    // Strength is measured from the edge of the dead zone: (0.6 - 0.2) / (1 - 0.2) = 0.5. That
    // lets movement start from zero instead of jumping to 0.2.
    Vec2 half = set(0.6f, 0);
    EXPECT_NEAR(half.x, 0.5f, 1e-5);
    EXPECT_NEAR(half.y, 0, 1e-5);
    Vec2 full = set(-1, 0);
    EXPECT_NEAR(full.x, -1, 1e-5);
    // The raw length is about 1.13, so without the limit a diagonal would pan faster than a
    // straight push. Equal x and y show that the direction survives.
    Vec2 diag = set(0.8f, 0.8f);
    EXPECT_NEAR(diag.length(), 1, 1e-5);  // clamped to the unit circle
    EXPECT_NEAR(diag.x, diag.y, 1e-5);
    // A wider dead zone on the call itself: the same stick reads zero.
    set(0.3f, 0);
    // With the actions' own 0.2 this would be (0.3 - 0.2) / 0.8 = 0.125; the 0.5 passed in
    // replaces it.
    EXPECT_EQ(map.get_vector("pan_left", "pan_right", "pan_up", "pan_down", 0.5f), (Vec2{0, 0}));
}

TEST(InputMap, rebinding_a_kind_keeps_the_others_and_code_fed_actions_match_by_name) {
    InputMap map;
    map.add_binding("ui_accept", Binding::key(SDL_SCANCODE_RETURN));
    map.add_binding("ui_accept", Binding::joy_button(SDL_CONTROLLER_BUTTON_A));
    map.remove_bindings_of_kind("ui_accept", BindingKind::JOY_BUTTON);
    map.add_binding("ui_accept", Binding::joy_button(SDL_CONTROLLER_BUTTON_B));
    // RETURN and the new B button remain. A is gone, so its press below must match nothing.
    ASSERT_EQ(map.bindings("ui_accept").size(), 2u);
    auto a = InputEvent::joy_button_event(0, SDL_CONTROLLER_BUTTON_A, true);
    map.process(a);
    EXPECT_FALSE(a.is_action("ui_accept"));
    // No binding or action of this name exists in the map. An event made from an action name
    // carries the match itself, and false makes it a release.
    auto fed = InputEvent::action("ui_cycle_right", false);
    map.process(fed);
    EXPECT_TRUE(fed.is_action_released("ui_cycle_right"));
    // An unknown name gives an empty list, so callers need not test for the action first.
    EXPECT_TRUE(map.bindings("nothing").empty());
}

TEST(InputMap, release_all_lets_go_of_held_actions) {
    InputMap map;
    map.add_binding("pan_up", Binding::key(SDL_SCANCODE_W));
    auto w = key(SDL_SCANCODE_W, true);
    map.process(w);
    map.release_all();
    EXPECT_FALSE(map.is_action_pressed("pan_up"));
    // Letting go this way counts as a real release in the current frame, so code waiting for the
    // release still gets it.
    EXPECT_TRUE(map.is_action_just_released("pan_up"));
}

}  // namespace
}  // namespace hx::engine
