/*
 * Runs the in-game menu on the menus fixture and checks which actions it offers, what it asks
 * before acting and what state is left behind. A test puts runs in place, opens the menu as an
 * overlay, presses an action and, for the destructive ones, answers through the fixture's
 * `confirm` object. Results are read from the saved slots, the profile, the router's overlay
 * stack, the modal layer count and the requests handed to the transport. It matters whether a run
 * is loaded or just saved, so several tests call `unload` between saving a run and opening the
 * menu.
 */
#include "core/screens/ingame_menu.h"

#include "core/data.h"
#include "core/screens/main_menu.h"
#include "core/text/keyed_text.h"
#include "core/text/translation.h"
#include "menus_fixture.h"

namespace hx::testing_menus {
namespace {

using Actions = std::vector<MenuAction>;

struct IngameMenuTest : MenusFixture {
    // The menu overlay opened over the current screen, as the settings action opens it.
    std::unique_ptr<IngameMenu> open_menu() {
        // The overlay has to be on the router before the menu object is used, because the close
        // callback below looks for it there.
        logic().open_overlay("menu");
        return std::make_unique<IngameMenu>(data(), logic(), *confirm, clock, [this] {
            // Checking the key of the top overlay keeps the callback from closing something else
            // that lies above the menu or is left after it has gone.
            if (session->router.top() && session->router.top()->key == "menu") session->router.close_top();
        });
    }
    // Leaves the new run loaded as well as written to storage. A second call with another type
    // replaces the loaded run, while the earlier one stays in its saved slot. A test that wants
    // nothing loaded must call `data().unload()` afterwards.
    void saved_run(int type) {
        data().create_saga(type);
        if (type == GAME_TYPE_DAILY) data().saga->time_string = Util::get_day_string(clock);
        if (type == GAME_TYPE_GAUNTLET) data().saga->time_string = Util::get_week_string(clock);
        data().game()->turn = 17;
        // A failed ASSERT returns from this helper alone; the calling test carries on with its
        // next line.
        ASSERT_TRUE(data().save());
    }
    // Keys run from the bottom of the stack to the top, so a confirmation over the menu reads
    // {"menu", "confirm"}.
    std::vector<std::string> overlay_keys() const {
        std::vector<std::string> out;
        for (const auto& o : session->router.overlays()) out.push_back(o.key);
        return out;
    }
};

TEST_F(IngameMenuTest, on_the_main_menu_it_offers_the_saved_runs_but_neither_quit_nor_the_settlement) {
    saved_run(GAME_TYPE_SAGA);
    saved_run(GAME_TYPE_DAILY);
    // With nothing loaded there is no game to save or settlement to give up, which leaves just the
    // two saved runs and the settings.
    data().unload();
    auto menu = open_menu();
    EXPECT_EQ(menu->buttons(),
              (Actions{MenuAction::ABANDON_SAGA, MenuAction::ABANDON_DAILY, MenuAction::SETTINGS}));
}

TEST_F(IngameMenuTest, during_a_daily_only_its_own_abandon_shows_beside_quit_and_the_tutorial_reset) {
    saved_run(GAME_TYPE_SAGA);
    saved_run(GAME_TYPE_SINGLE);
    saved_run(GAME_TYPE_DAILY);  // loaded
    logic().change_screen("game");
    profile().tutorial = 4;
    auto menu = open_menu();
    // The saga and the single run are still in their slots, but their abandon actions stay hidden
    // while the daily is the loaded run.
    EXPECT_EQ(menu->buttons(), (Actions{MenuAction::SAVE_AND_QUIT, MenuAction::RESET_TUTORIAL,
                                        MenuAction::ABANDON_DAILY, MenuAction::SETTINGS}));
    // A hidden action is also refused when pressed directly: the call returns false and no
    // confirmation joins the stack.
    EXPECT_FALSE(menu->press(MenuAction::ABANDON_SAGA));
    EXPECT_EQ(overlay_keys(), (std::vector<std::string>{"menu"}));
}

TEST_F(IngameMenuTest, a_saga_settlement_can_be_abandoned_alone_which_the_saga_counts_as_failed) {
    saved_run(GAME_TYPE_SAGA);
    data().game()->started = true;
    logic().change_screen("game");
    auto menu = open_menu();
    EXPECT_TRUE(menu->shown(MenuAction::ABANDON_SETTLEMENT));
    EXPECT_TRUE(menu->shown(MenuAction::ABANDON_SAGA));
    ASSERT_TRUE(menu->press(MenuAction::ABANDON_SETTLEMENT));
    EXPECT_EQ(overlay_keys(), (std::vector<std::string>{"menu", "confirm"}));
    // The first parameter of the confirm overlay is the text key of the question being asked.
    EXPECT_EQ(session->router.top()->params[0], "T_UI_ABANDON_SETTLEMENT");
    ASSERT_TRUE(confirm->confirm());
    EXPECT_EQ(logic().screen(), "saga");
    ASSERT_NE(data().saga, nullptr);
    // The saga survives and stays loaded; the given-up settlement becomes its one recorded game.
    // Abandoning the whole saga would delete the run instead.
    ASSERT_EQ(data().saga->games.size(), 1u);
    EXPECT_EQ(data().saga->games[0].result, GAME_ABANDONED);
    EXPECT_TRUE(overlay_keys().empty());
}

TEST_F(IngameMenuTest, backing_out_of_a_confirmation_changes_nothing) {
    saved_run(GAME_TYPE_SINGLE);
    data().unload();
    auto menu = open_menu();
    ASSERT_TRUE(menu->press(MenuAction::ABANDON_SINGLE));
    EXPECT_EQ(session->router.top()->params[0], "T_UI_ABANDON_EXPEDITION");
    ASSERT_TRUE(confirm->back());
    // Going back removes the confirmation alone, so the saved run, the menu overlay and the menu's
    // single modal layer are all still there.
    EXPECT_NE(data().saved_single, nullptr);
    EXPECT_EQ(overlay_keys(), (std::vector<std::string>{"menu"}));
    EXPECT_EQ(logic().modal_layers(), 1);
    // Asked again and confirmed, it goes.
    ASSERT_TRUE(menu->press(MenuAction::ABANDON_SINGLE));
    ASSERT_TRUE(confirm->confirm());
    EXPECT_EQ(data().saved_single, nullptr);
    EXPECT_EQ(logic().screen(), "menu");
}

TEST_F(IngameMenuTest, each_abandon_deletes_its_run_and_shows_its_screen) {
    // Each row ties an action to the run type it deletes, the question it must ask and the screen
    // it must lead to. The daily and the gauntlet go to their own screens, the saga and the single
    // run to the main menu.
    const struct {
        MenuAction action;
        int type;
        const char* label;
        const char* screen;
    } cases[] = {
        {MenuAction::ABANDON_SAGA, GAME_TYPE_SAGA, "T_UI_ABANDON_SAGA", "menu"},
        {MenuAction::ABANDON_SINGLE, GAME_TYPE_SINGLE, "T_UI_ABANDON_EXPEDITION", "menu"},
        {MenuAction::ABANDON_DAILY, GAME_TYPE_DAILY, "T_UI_DAILY_ABANDON", "daily"},
        {MenuAction::ABANDON_GAUNTLET, GAME_TYPE_GAUNTLET, "T_WEEKLY_GAUNTLET_ABANDON", "gauntlet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        saved_run(c.type);
        data().unload();
        // The daily round ends on the "daily" screen, so without this line the gauntlet round
        // would not start from the main menu.
        logic().change_screen("menu");
        auto menu = open_menu();
        ASSERT_TRUE(menu->press(c.action));
        EXPECT_EQ(session->router.top()->params[0], c.label);
        ASSERT_TRUE(confirm->confirm());
        // The slot in memory and the file in storage are checked separately, since clearing one
        // does not prove that the other is gone.
        EXPECT_EQ(*data().saved_slot(c.type), nullptr);
        EXPECT_FALSE(session->storage().exists(Data::file_of(c.type)));
        EXPECT_EQ(logic().screen(), c.screen);
        EXPECT_TRUE(overlay_keys().empty());
        // The layer count belongs to the logic and the overlay list to the router, so both are
        // checked to show that they stay in step.
        EXPECT_EQ(logic().modal_layers(), 0);
    }
}

TEST_F(IngameMenuTest, abandoning_a_gauntlet_records_a_failed_attempt_and_submits_it) {
    // One earlier attempt of 120 exists for the current week. The abandoned run must be appended
    // as 0, turning {120} into {120, 0}, and must not replace the earlier score.
    profile().gauntlet = {.week = Util::get_week_string(clock), .attempts = {120}};
    saved_run(GAME_TYPE_GAUNTLET);
    auto menu = open_menu();
    ASSERT_TRUE(menu->press(MenuAction::ABANDON_GAUNTLET));
    ASSERT_TRUE(confirm->confirm());
    EXPECT_EQ(profile().gauntlet.attempts, (std::vector<int>{120, 0}));
    EXPECT_EQ(sent_to("/saveGauntlet"), 1);
}

TEST_F(IngameMenuTest, abandoning_the_daily_a_second_time_on_the_same_day_submits_nothing) {
    for (int round = 0; round < 2; ++round) {
        saved_run(GAME_TYPE_DAILY);
        data().unload();
        logic().change_screen("menu");
        auto menu = open_menu();
        ASSERT_TRUE(menu->press(MenuAction::ABANDON_DAILY));
        ASSERT_TRUE(confirm->confirm());
        // The service takes the first one, which records today's result in the profile.
        if (round == 0) {
            ASSERT_EQ(sent_to("/saveDaily_v2"), 1);
            // Answers the newest request, found by its index in the sent list. The answer has to
            // arrive before the second round, or the profile would not yet hold today's result.
            transport.answer_and_poll(transport.sent.size() - 1, testing::ok("{}"));
        }
    }
    EXPECT_EQ(sent_to("/saveDaily_v2"), 1);
    EXPECT_EQ(profile().daily.time, Util::get_day_string(clock));
}

TEST_F(IngameMenuTest, closing_twice_quickly_closes_once) {
    // The settings overlay underneath makes a double close visible: a second close that took
    // effect would drop the layer count from 1 to 0.
    logic().open_overlay("settings");
    auto menu = open_menu();
    EXPECT_EQ(logic().modal_layers(), 2);
    EXPECT_TRUE(menu->close());
    EXPECT_FALSE(menu->close());
    EXPECT_EQ(logic().modal_layers(), 1);
    EXPECT_FALSE(menu->press(MenuAction::SETTINGS));
}

TEST_F(IngameMenuTest, save_and_quit_needs_no_confirmation) {
    saved_run(GAME_TYPE_SINGLE);
    // `saved_run` already stored turn 17, so finding 33 in the slot later proves that quitting
    // saved the game again.
    data().game()->turn = 33;
    logic().change_screen("game");
    auto menu = open_menu();
    ASSERT_TRUE(menu->press(MenuAction::SAVE_AND_QUIT));
    EXPECT_EQ(logic().screen(), "menu");
    EXPECT_EQ(data().saga, nullptr);
    ASSERT_NE(data().saved_single, nullptr);
    EXPECT_EQ(data().saved_single->game->turn, 33);
    EXPECT_TRUE(overlay_keys().empty());
}

TEST_F(IngameMenuTest, settings_open_above_the_menu) {
    auto menu = open_menu();
    EXPECT_TRUE(menu->press(MenuAction::SETTINGS));
    EXPECT_EQ(overlay_keys(), (std::vector<std::string>{"menu", "settings"}));
}

TEST_F(IngameMenuTest, resetting_the_tutorial_deletes_the_saga_and_shows_step_zero_on_the_new_menu) {
    profile().tutorial = 9;
    saved_run(GAME_TYPE_SAGA);
    data().unload();
    auto menu = open_menu();
    ASSERT_TRUE(menu->press(MenuAction::RESET_TUTORIAL));
    // With a saved saga at stake, the question joins two translated texts, so the label is
    // resolved to text before comparing instead of being matched as a single key.
    EXPECT_EQ(tr_label(session->router.top()->params[0]),
              tr("T_UI_ABANDON_SAGA") + " & " + tr("T_UI_RESET_TUTORIAL"));
    // The window builds the new main menu when the screen changes to it.
    std::unique_ptr<MainMenu> main_menu;
    // The callback writes to `main_menu` by reference; declaring that pointer first lets it
    // outlive the connection.
    auto c = logic().screen_changed.connect([&](const std::string& key, int) {
        if (key == "menu") main_menu = std::make_unique<MainMenu>(data(), logic());
    });
    ASSERT_TRUE(confirm->confirm());
    EXPECT_EQ(profile().tutorial, 0);
    EXPECT_EQ(data().saved_saga, nullptr);
    EXPECT_EQ(logic().screen(), "menu");
    // The overlay list is read after one frame has run on the new main menu.
    logic().frame(0.016);
    EXPECT_EQ(overlay_keys(), (std::vector<std::string>{"tutorial"}));
}

TEST_F(IngameMenuTest, action_names_round_trip) {
    // The list is written by hand, so an action added to the enum is not covered until it is added
    // here as well.
    for (MenuAction a : {MenuAction::SAVE_AND_QUIT, MenuAction::RESET_TUTORIAL, MenuAction::ABANDON_SAGA,
                         MenuAction::ABANDON_DAILY, MenuAction::ABANDON_SINGLE, MenuAction::ABANDON_GAUNTLET,
                         MenuAction::ABANDON_SETTLEMENT, MenuAction::SETTINGS}) {
        MenuAction back{};
        ASSERT_TRUE(menu_action_from_name(menu_action_name(a), back));
        EXPECT_EQ(back, a);
    }
    MenuAction out{};
    // An unknown name must be reported as a failure, not turned into some default action.
    EXPECT_FALSE(menu_action_from_name("abandon_everything", out));
}

}  // namespace
}  // namespace hx::testing_menus
