// Escape (and the controller's back button) goes back from whatever page or overlay is on top and
// has a way back; only where nothing above the map has one does it open the in-game menu.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "settlement_fixture.h"

namespace hx::game::test {
namespace {

// Adds a lookup by key to the settlement fixture, so a test can ask about one overlay without
// caring what else is open.
struct BackKeyTest : SettlementFixture {
    bool open(const std::string& key) const {
        auto keys = core_keys();
        return std::find(keys.begin(), keys.end(), key) != keys.end();
    }
};

TEST_F(BackKeyTest, escape_closes_the_topmost_overlay_with_a_way_back_and_opens_no_menu_over_it) {
    start_settlement();
    struct Case {
        const char* overlay;
        SDL_Scancode key;
    };
    const Case cases[] = {
        {"home", SDL_SCANCODE_ESCAPE},       {"credits", SDL_SCANCODE_ESCAPE},
        {"credits", SDL_SCANCODE_BACKSPACE}, {"changelog", SDL_SCANCODE_ESCAPE},
        {"settings", SDL_SCANCODE_ESCAPE},   {"menu", SDL_SCANCODE_ESCAPE},
    };
    // The cases share one settlement, so each must leave the map bare for the next; a layer left
    // behind would take the following key press. The waits let an overlay finish coming before the
    // key and going after it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.overlay) + (c.key == SDL_SCANCODE_ESCAPE ? " escape" : " backspace"));
        logic().open_overlay(c.overlay);
        run(0.6);
        ASSERT_TRUE(open(c.overlay));
        key(c.key);
        run(0.8);
        EXPECT_FALSE(open(c.overlay)) << "the back key closed it";
        EXPECT_FALSE(open("menu")) << "and opened no menu over the map";
        // Checked besides the keys, since a layer that stayed behind could still block the map
        // with no overlay listed.
        EXPECT_EQ(logic().modal_layers(), 0);
    }
}

TEST_F(BackKeyTest, with_overlays_stacked_escape_closes_one_at_a_time_from_the_top) {
    start_settlement();
    logic().open_overlay("home");
    run(0.6);
    logic().open_overlay("menu");
    run(0.6);
    logic().open_overlay("settings");
    run(0.6);
    key(SDL_SCANCODE_ESCAPE);
    run(0.8);
    // The keys are listed from the bottom up, so losing "settings" first shows that the top one
    // was closed and the two beneath were left alone.
    EXPECT_EQ(core_keys(), (std::vector<std::string>{"home", "menu"}));
    key(SDL_SCANCODE_ESCAPE);
    run(0.8);
    EXPECT_EQ(core_keys(), std::vector<std::string>{"home"});
    key(SDL_SCANCODE_ESCAPE);
    run(0.8);
    EXPECT_TRUE(core_keys().empty());
}

TEST_F(BackKeyTest, escape_on_the_bare_map_opens_the_in_game_menu_and_closes_it_again) {
    start_settlement();
    key(SDL_SCANCODE_ESCAPE);
    run(0.6);
    EXPECT_EQ(core_keys(), std::vector<std::string>{"menu"});
    // The same key now finds the menu on top, so it closes that instead of opening another.
    key(SDL_SCANCODE_ESCAPE);
    run(0.8);
    EXPECT_TRUE(core_keys().empty());
}

}  // namespace
}  // namespace hx::game::test
