/*
 * Drives the main menu and the title overlay without any drawing. A MainMenu is built over the
 * fixture's data and logic, select() or the carousel picks a mode, view() describes it, and play()
 * starts or resumes a run and changes the screen. The fixture records screens, opened overlays and
 * sounds, which is what the tests compare. Some reactions wait for the next logic().frame(), so
 * their order against closing an overlay or destroying the menu matters.
 */
#include "core/screens/main_menu.h"

#include "core/data.h"
#include "core/screens/title_overlay.h"
#include "menus_fixture.h"

namespace hx::testing_menus {
namespace {

struct MainMenuTest : MenusFixture {};

TEST_F(MainMenuTest, a_new_profile_plays_only_the_saga_and_the_other_modes_say_locked) {
    MainMenu menu(data(), logic());
    const struct {
        int mode;
        std::string_view description;
        std::string_view label;
        bool enabled;
    } cases[] = {
        {GAME_TYPE_SAGA, "T_SAGA_DESC", "T_UI_SAGA_NEW", true},
        {GAME_TYPE_SINGLE, "T_UI_SAGA_LOCKED", "T_UI_EXPEDITION_NEW", false},
        {GAME_TYPE_DAILY, "T_UI_SAGA_LOCKED", "T_UI_DAILY_TRIAL", false},
        {GAME_TYPE_GAUNTLET, "T_UI_SAGA_LOCKED", "T_WEEKLY_GAUNTLET", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        menu.select(c.mode);
        MenuModeView v = menu.view();
        EXPECT_EQ(v.description, c.description);
        EXPECT_EQ(v.play_label, c.label);
        EXPECT_EQ(v.play_enabled, c.enabled);
        EXPECT_EQ(v.description_opacity, c.enabled ? 1.0 : 0.5);
        if (!c.enabled) {
            // A refused press must leave the menu usable: it stays on its screen and does not
            // block itself as a successful play would.
            EXPECT_FALSE(menu.play());
            EXPECT_EQ(logic().screen(), "menu");
            EXPECT_FALSE(menu.blocked());
        }
    }
}

TEST_F(MainMenuTest, after_a_won_saga_every_mode_plays_with_its_own_description) {
    // One won saga is what unlocks the other three modes.
    profile().saga.wins = 1;
    MainMenu menu(data(), logic());
    const std::string_view descriptions[] = {"T_SAGA_DESC", "T_EXPEDITION_DESC", "T_DAILY_DESC",
                                             "T_WEEKLY_GAUNTLET_DESC"};
    // Modes are numbered from 0 in carousel order, and the descriptions above follow the same
    // order, so both have to change together.
    for (int mode = 0; mode < MENU_MODE_COUNT; ++mode) {
        menu.select(mode);
        EXPECT_TRUE(menu.view().play_enabled) << mode;
        EXPECT_EQ(menu.view().description, descriptions[mode]);
    }
}

TEST_F(MainMenuTest, the_carousel_wraps_both_ways_and_fills_the_selected_dot) {
    MainMenu menu(data(), logic());
    EXPECT_EQ(menu.selected(), GAME_TYPE_SAGA);
    // Stepping back from the first mode lands on the last, index 3, which is the dot filled below.
    menu.previous();
    EXPECT_EQ(menu.selected(), GAME_TYPE_GAUNTLET);
    EXPECT_EQ(menu.view().dots, (std::array<bool, 4>{false, false, false, true}));
    menu.next();
    EXPECT_EQ(menu.selected(), GAME_TYPE_SAGA);
    EXPECT_EQ(menu.view().dots, (std::array<bool, 4>{true, false, false, false}));
    // An index out of range is ignored, not wrapped round as previous() and next() do.
    menu.select(7);  // not a mode: nothing changes
    EXPECT_EQ(menu.selected(), GAME_TYPE_SAGA);
}

TEST_F(MainMenuTest, play_starts_a_new_saga_once_however_often_it_is_pressed) {
    MainMenu menu(data(), logic());
    EXPECT_TRUE(menu.play());
    // The first press blocks the menu, so neither a second press nor another button can change the
    // screen again. One entry in screens shows that only one run was started.
    EXPECT_FALSE(menu.play());
    EXPECT_FALSE(menu.open_renown());
    EXPECT_EQ(screens, (std::vector<std::string>{"hagalaz"}));
    ASSERT_NE(data().saga, nullptr);
    EXPECT_EQ(data().saga->type, GAME_TYPE_SAGA);
}

TEST_F(MainMenuTest, input_is_ignored_while_the_menu_enters) {
    MainMenu menu(data(), logic());
    menu.set_entering(true);
    EXPECT_FALSE(menu.play());
    EXPECT_FALSE(menu.open_achievements());
    menu.set_entering(false);
    EXPECT_TRUE(menu.open_achievements());
    EXPECT_EQ(screens, (std::vector<std::string>{"achievements"}));
}

TEST_F(MainMenuTest, play_of_each_mode_goes_where_its_saved_run_says) {
    profile().saga.wins = 1;
    struct Case {
        int mode;
        bool saved;
        bool with_game;
        std::string screen;
    };
    const Case cases[] = {
        {GAME_TYPE_DAILY, false, false, "daily"},
        {GAME_TYPE_GAUNTLET, false, false, "gauntlet"},
        // Between two of its settlements: the choice of the next mission, with the run loaded.
        {GAME_TYPE_GAUNTLET, true, false, "gauntlet_select"},
        {GAME_TYPE_SINGLE, false, false, "hagalaz"},
        // In the middle of one of its settlements: the settlement goes on.
        {GAME_TYPE_GAUNTLET, true, true, "game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        // Clears what an earlier case saved for this mode; the gauntlet appears three times in the
        // table.
        data().delete_run(c.mode);
        if (c.saved) {
            data().create_saga(c.mode);
            // Stamps the run with the current week, as a gauntlet belongs to one. The saved cases
            // are all gauntlets, so the week string fits each of them.
            data().saga->time_string = Util::get_week_string(clock);
            // A run without a game is one between two settlements, which leads to the mission
            // choice; a started game with region and clan set leads back into play.
            if (!c.with_game) data().saga->game.reset();
            if (c.with_game) {
                data().game()->started = true;
                data().game()->region = 0;
                data().game()->clan = 0;
            }
            ASSERT_TRUE(data().save());
            // Drops the loaded run after saving, so play() has to bring it back from the saved
            // one. The comparison further down checks that the active run is that saved gauntlet.
            data().unload();
        }
        MainMenu menu(data(), logic());
        menu.select(c.mode);
        EXPECT_EQ(menu.view().play_label, MainMenu::play_label(c.mode, c.saved));
        ASSERT_TRUE(menu.play());
        EXPECT_EQ(logic().screen(), c.screen);
        if (c.saved) {
            EXPECT_EQ(data().saga, data().saved_gauntlet);
        }
        // Leaves the screen play() opened, so the next case starts from the menu again.
        logic().change_screen("menu");
    }
}

TEST_F(MainMenuTest, a_daily_saved_on_an_earlier_day_is_not_offered_after_a_restart) {
    profile().saga.wins = 1;
    data().create_saga(GAME_TYPE_DAILY);
    data().saga->time_string = Util::get_day_string(clock);
    ASSERT_TRUE(data().save());
    data().unload();
    MainMenu today(data(), logic());
    today.select(GAME_TYPE_DAILY);
    EXPECT_EQ(today.view().play_label, "T_UI_DAILY_CONTINUE");

    // 86400 seconds are one day, so the clock stands at noon of the next day. The day string saved
    // with the run no longer matches, and boot() has to run again before the new menu is built.
    clock.unix = noon + 86400;
    data().boot();
    MainMenu tomorrow(data(), logic());
    tomorrow.select(GAME_TYPE_DAILY);
    EXPECT_EQ(tomorrow.view().play_label, "T_UI_DAILY_TRIAL");
}

TEST_F(MainMenuTest, the_first_tutorial_step_follows_the_title_one_frame_later_and_only_once) {
    // A first start: the menu is built under the title, at tutorial step 0.
    logic().open_overlay("title");
    MainMenu menu(data(), logic());
    session->dismiss_title();
    // Dismissing the title only schedules the tutorial; nothing but the title has been opened
    // until a frame runs.
    EXPECT_TRUE(opened.size() == 1 && opened[0] == "title");
    logic().frame(0.016);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1], "tutorial");
    ASSERT_NE(session->router.top(), nullptr);
    EXPECT_EQ(session->router.top()->params, Json::array({"play"}));
    // The tutorial overlay moves the profile past the step; closing it asks for nothing more.
    profile().tutorial = TUTORIAL_SAGA_REGION;
    // Closing an overlay is what makes the menu look for a tutorial step, so this close would open
    // another one if the profile had not moved on.
    session->router.close_top();
    logic().frame(0.016);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(MainMenuTest, no_tutorial_step_on_the_menu_once_the_tutorial_has_begun_or_the_menu_is_gone) {
    profile().tutorial = TUTORIAL_HEART;
    {
        MainMenu menu(data(), logic());
        logic().open_overlay("settings");
        session->router.close_top();
        logic().frame(0.016);
    }
    // Here the menu is destroyed between the close and the frame. A step still waiting for that
    // frame must go with it, so only the two settings overlays are recorded.
    profile().tutorial = TUTORIAL_SAGA;
    {
        MainMenu menu(data(), logic());
        logic().open_overlay("settings");
        session->router.close_top();
    }  // discarded before the frame
    logic().frame(0.016);
    EXPECT_EQ(opened, (std::vector<std::string>{"settings", "settings"}));
}

// The first release shows the title, the second starts the fade, and the third is ignored, hence
// two sounds for three presses. The layer stays up while the fade runs.
TEST_F(MainMenuTest, three_quick_presses_on_the_title_show_it_start_the_fade_and_do_nothing_more) {
    logic().open_overlay("title");
    TitleOverlay title(logic(), session->router);
    EXPECT_FALSE(title.fade_out_finished());  // nothing fades before the second press
    title.release();
    EXPECT_EQ(title.step(), 1);
    title.release();
    title.release();
    EXPECT_EQ(title.step(), 2);
    EXPECT_EQ(sfx.played, (std::vector<std::string>{"title_transition", "title_transition"}));
    EXPECT_EQ(logic().modal_layers(), 1);
    // The first report of a finished fade closes the overlay and returns true; a repeated one
    // returns false, so the layer count cannot drop twice.
    EXPECT_TRUE(title.fade_out_finished());
    EXPECT_FALSE(title.fade_out_finished());
    EXPECT_EQ(logic().modal_layers(), 0);
    EXPECT_EQ(session->router.top(), nullptr);
}

}  // namespace
}  // namespace hx::testing_menus
