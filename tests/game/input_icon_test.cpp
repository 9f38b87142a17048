// The input icons: the key or button of an action for each device, from the game's own bindings,
// and the bars' and overlays' icons switching their pictures when the player changes device.
#include "game/ui/input_icon.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "game/overlays/panel_overlay.h"
#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

using Glyph = InputIcon::Glyph;
using Type = Controls::Type;

// Glyphs are compared by full path, so in("key") gives "assets/input/key.png", the form glyph_for
// returns.
std::string in(const char* name) {
    return std::string("assets/input/") + name + ".png";
}

// A glyph is a picture and the text drawn on it. A picture with empty text carries its mark in the
// image itself; a wholly empty glyph means there is nothing to show, as on touch. The bindings
// come from install_bindings, so the table also fails when a default binding moves.
TEST(InputIconGlyphs, each_action_shows_its_key_or_button_for_each_device) {
    engine::InputMap map;
    Controls::install_bindings(map);
    struct Case {
        const char* action;
        Type type;
        Glyph glyph;
    };
    // The same place on the pad has a different letter on different makes: ui_cancel is B on Xbox
    // and A on Joy-Con, both the right-hand face button, and ui_pause is X and Y, both the
    // left-hand one.
    const Case cases[] = {
        {"ui_cancel", Controls::TYPE_KEYBOARD, {in("key_wide"), "Esc"}},
        {"ui_cancel", Controls::TYPE_XBOX, {in("pad_b"), "B"}},
        {"ui_cancel", Controls::TYPE_PS, {in("ps_circle"), ""}},
        {"ui_cancel", Controls::TYPE_JOYCON, {in("pad_face"), "A"}},
        {"ui_cancel", Controls::TYPE_TOUCH, {}},
        {"ui_pause", Controls::TYPE_KEYBOARD, {in("key"), "P"}},
        {"ui_pause", Controls::TYPE_XBOX, {in("pad_x"), "X"}},
        {"ui_pause", Controls::TYPE_PS, {in("ps_square"), ""}},
        {"ui_pause", Controls::TYPE_JOYCON, {in("pad_face"), "Y"}},
        {"ui_cycle_speed", Controls::TYPE_KEYBOARD, {in("key_wide"), "Tab"}},
        {"ui_cycle_speed", Controls::TYPE_PS, {in("ps_triangle"), ""}},
        {"ui_accept", Controls::TYPE_KEYBOARD, {in("key_wide"), "Enter"}},
        {"ui_accept", Controls::TYPE_XBOX, {in("pad_a"), "A"}},
        {"ui_accept", Controls::TYPE_PS, {in("ps_cross"), ""}},
        {"ui_cycle_left", Controls::TYPE_KEYBOARD, {in("key"), "Q"}},
        {"ui_cycle_left", Controls::TYPE_XBOX, {in("pad_shoulder"), "LB"}},
        {"ui_cycle_right", Controls::TYPE_PS, {in("pad_shoulder"), "R1"}},
        {"ui_cycle_right", Controls::TYPE_JOYCON, {in("pad_shoulder"), "R"}},
        {"ui_settings", Controls::TYPE_KEYBOARD, {in("key_wide"), "Esc"}},
        {"ui_settings", Controls::TYPE_XBOX, {in("pad_menu"), ""}},
        {"ui_settings", Controls::TYPE_JOYCON, {in("pad_plus"), ""}},
        // A key bound only with modifiers has no cap of its own; an action without a button, no picture.
        {"toggle_time_pause", Controls::TYPE_KEYBOARD, {}},
        {"toggle_time_pause", Controls::TYPE_XBOX, {}},
    };
    // One expectation serves the whole table, so the message must name the action and device to
    // tell which row failed.
    for (const Case& c : cases)
        EXPECT_EQ(InputIcon::glyph_for(map.bindings(c.action), c.type), c.glyph) << c.action << " " << c.type;
}

// Without switch_build, ui_cancel sits on the Joy-Con button marked A. With it, A belongs to
// ui_accept and ui_cancel moves to B.
TEST(InputIconGlyphs, on_the_console_build_the_moved_buttons_show_as_moved) {
    engine::InputMap map;
    Controls::install_bindings(map, {.switch_build = true});
    EXPECT_EQ(InputIcon::glyph_for(map.bindings("ui_accept"), Controls::TYPE_JOYCON),
              (Glyph{in("pad_face"), "A"}));
    EXPECT_EQ(InputIcon::glyph_for(map.bindings("ui_cancel"), Controls::TYPE_JOYCON),
              (Glyph{in("pad_face"), "B"}));
}

// If the manifest cannot be read, the text stays empty and the searches fail, so a missing file
// cannot pass unnoticed.
TEST(InputIconGlyphs, every_picture_an_icon_can_show_is_drawn_from_a_source_of_ours) {
    std::ifstream file(std::string(HEXSTEAD_SOURCE_DIR) + "/assets/svg/manifest.txt");
    std::stringstream text;
    text << file.rdbuf();
    const std::string manifest = text.str();
    engine::InputMap map;
    Controls::install_bindings(map);
    // The cast needs the Type values to run from 0 to TYPE_COUNT - 1 without a gap.
    for (const std::string& action : Controls::action_names())
        for (int t = 0; t < InputIcon::TYPE_COUNT; ++t) {
            const Glyph g = InputIcon::glyph_for(map.bindings(action), static_cast<Type>(t));
            if (!g.picture.empty()) {
                // The line break and the space pin the match to a whole path at the start of a
                // line, so a path that is part of a longer one does not count.
                EXPECT_NE(manifest.find("\n" + g.picture + " "), std::string::npos) << g.picture;
            }
        }
}

using InputIconTest = SettlementFixture;

TEST_F(InputIconTest, the_bars_and_the_back_button_switch_their_pictures_with_the_device) {
    start_settlement();
    logic().open_overlay("home");
    run(0.6);
    auto* home = top_settlement_overlay<PanelOverlay>();
    ASSERT_NE(home, nullptr);
    // The order matters: bottom bar, top bar, then the back button. The expected lists below are
    // read in this order.
    std::vector<InputIcon*> icons = bottom_bar->input_icons();
    for (InputIcon* i : top_bar->cycle_icons()) icons.push_back(i);
    icons.push_back(home->back_input());
    // Stops the test before the lists and the index below are used on a different set of icons.
    ASSERT_EQ(icons.size(), 7u);
    // Reads the icons anew at each call, so the same pointers tell the state after each change of
    // device.
    auto texts = [&] {
        std::vector<std::string> out;
        for (InputIcon* i : icons) out.push_back(i->shown_text());
        return out;
    };
    // Needed beside the texts: a PlayStation mark has empty text, which alone looks the same as an
    // icon showing nothing.
    auto pictures_shown = [&] {
        bool all = true;
        for (InputIcon* i : icons) all = all && !i->shown().empty();
        return all;
    };

    controls->observe(engine::InputEvent::key(SDLK_a, SDL_SCANCODE_A, true));
    EXPECT_TRUE(pictures_shown());
    EXPECT_EQ(texts(), (std::vector<std::string>{"P", "Esc", "Tab", "E", "Q", "E", "Esc"}));

    // The name is set before the button event, so it is in place when the event is observed. The
    // same event is sent for both pads; the name alone tells them apart.
    controls->first_controller_name = [] { return std::string("PS5 Controller"); };
    controls->observe(engine::InputEvent::joy_button_event(0, SDL_CONTROLLER_BUTTON_A, true));
    EXPECT_TRUE(pictures_shown());
    EXPECT_EQ(home->back_input()->shown(), in("ps_circle"));
    EXPECT_EQ(bottom_bar->input_icons()[0]->shown(), in("ps_square"));
    EXPECT_EQ(texts(), (std::vector<std::string>{"", "", "", "R1", "L1", "R1", ""}));

    controls->first_controller_name = [] { return std::string("Xbox Series Controller"); };
    // A key press comes between the pads, so the next button event is again a switch from keyboard
    // to pad.
    controls->observe(engine::InputEvent::key(SDLK_a, SDL_SCANCODE_A, true));
    controls->observe(engine::InputEvent::joy_button_event(0, SDL_CONTROLLER_BUTTON_A, true));
    // The second and last icons both read "Esc" on the keyboard but part here: the menu button's
    // mark is in its picture, while the back button reads "B".
    EXPECT_EQ(texts(), (std::vector<std::string>{"X", "", "Y", "RB", "LB", "RB", "B"}));
}

}  // namespace
}  // namespace hx::game::test
