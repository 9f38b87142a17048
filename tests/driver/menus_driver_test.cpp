// The menu and screen commands in one process: what each answers, and what each refuses and why.
#include <gtest/gtest.h>

#include <string>

#include "core/driver/driver.h"
#include "sim_process.h"

namespace hx::test {
namespace {

// Sends commands as JSON lines to a driver in the test's own process and checks the answers, each
// test starting from a new data directory and a fixed clock. ok and error both go through ask and
// differ in the outcome they expect, so a test reads as a walk from screen to screen. Where a test
// needs a past that would take long to play, it writes straight into the profile through
// sim->session(), which the next command then sees. dir is declared before sim, so the driver is
// destroyed before its directory.
struct MenusDriver : ::testing::Test {
    TempDir dir;
    std::unique_ptr<driver::Driver> sim;

    void SetUp() override {
        driver::Options options;
        options.data_dir = dir.path();
        options.now = driver::parse_utc(fixed_now);
        // 36000 seconds, ten in the morning by the local clock.
        options.local_seconds = 10 * 3600;
        // Nothing listens here: the connection is refused at once.
        options.leaderboard_url = "http://127.0.0.1:9";
        sim = std::make_unique<driver::Driver>(options);
        // A fatal failure in SetUp keeps the test body from running on a driver that did not
        // start.
        ASSERT_TRUE(sim->ok());
    }
    Json ask(const Json& command) { return Json::parse(sim->handle_line(command.dump())); }
    // The expectation is not fatal: the answer is returned even when the command was refused, and
    // the checks after it still run.
    Json ok(const Json& command) {
        Json a = ask(command);
        EXPECT_TRUE(a["ok"].get<bool>()) << command.dump() << " -> " << a.dump().substr(0, 300);
        return a;
    }
    // Returns the reason, or an empty string when the refusal carries none.
    std::string error(const Json& command) {
        Json a = ask(command);
        EXPECT_FALSE(a["ok"].get<bool>()) << command.dump();
        return a.value("error", "");
    }
    std::string screen() { return ok({{"op", "state"}})["logic"]["screen"]; }
};

// The cases run on one driver on the main menu. They also fix which reason comes first: level 5 is
// refused for its range although the difficulty screen is not shown either, while level 0 gets as
// far as the screen check.
TEST_F(MenusDriver, commands_refuse_where_their_screen_is_not_shown) {
    const struct {
        Json command;
        const char* error;
    } cases[] = {
        {{{"op", "start_expedition"}}, "locked until a saga is won: T_UI_SAGA_LOCKED"},
        {{{"op", "select_difficulty"}, {"level", 0}}, "the difficulty screen is not shown"},
        {{{"op", "select_difficulty"}, {"level", 5}}, "argument level must be from 0 to 4"},
        {{{"op", "choose_clan"}, {"clan", 0}}, "the clan screen is not shown"},
        {{{"op", "choose_region"}, {"region", 0}}, "the region screen is not shown"},
        {{{"op", "saga_screen"}}, "the saga screen is not shown"},
        {{{"op", "menu"}, {"action", "abandon_saga"}}, "the in-game menu does not offer abandon_saga here"},
        {{{"op", "menu"}, {"action", "save_and_quit"}}, "the in-game menu does not offer save_and_quit here"},
        {{{"op", "menu"}, {"action", "settings"}}, "unknown menu action: settings"},
        {{{"op", "reset_tutorial"}}, "the in-game menu does not offer reset_tutorial here"},
        {{{"op", "renown"}, {"action", "buy_clan"}, {"index", 0}}, "clan 0 is not for sale"},
        {{{"op", "renown"}, {"action", "buy_clan"}, {"index", 6}},
         "the unlock is disabled: bought already or not enough renown"},
        {{{"op", "renown"}, {"action", "perk_less"}, {"index", 0}}, "less is disabled: no rank bought"},
        {{{"op", "renown"}, {"action", "perk_more"}, {"index", 99}}, "no favour 99"},
        {{{"op", "renown"}, {"action", "sell"}, {"index", 0}},
         "argument action must be buy_clan, perk_more or perk_less"},
        {{{"op", "leaderboard"}, {"board", "weekly"}}, "argument board must be daily, monthly or gauntlet"},
    };
    // The whole state as text, compared again after the loop: a refusal must leave no trace, which
    // also keeps the cases independent of their order.
    std::string before = ask({{"op", "state"}}).dump();
    for (const auto& c : cases) EXPECT_EQ(error(c.command), c.error) << c.command.dump();
    EXPECT_EQ(ask({{"op", "state"}}).dump(), before);
}

TEST_F(MenusDriver, a_new_saga_walks_the_choice_screens_and_a_closed_clan_stays_selected) {
    ok({{"op", "start_saga"}});
    EXPECT_EQ(screen(), "hagalaz");
    EXPECT_EQ(error({{"op", "start_saga"}}), "start_saga is offered on the main menu only");
    ok({{"op", "select_difficulty"}, {"level", 3}});
    EXPECT_EQ(screen(), "clan");
    // Choosing a closed clan is no error: it answers ok with available false and the reason, and
    // the clan screen stays.
    Json closed = ok({{"op", "choose_clan"}, {"clan", 3}});
    EXPECT_EQ(closed["available"], false);
    EXPECT_EQ(closed["reason"], "T_UI_UNLOCKED_SETTLEMENT");
    EXPECT_EQ(closed["number"], 2);
    Json bought = ok({{"op", "choose_clan"}, {"clan", 7}});
    EXPECT_EQ(bought["reason"], "T_UI_CLAN_REQ_PURCHASE");
    Json s = ok({{"op", "state"}});
    // Clan 7 is recorded as the choice though it cannot be played yet; just an open clan leads on
    // to the region screen.
    EXPECT_EQ(s["game"]["clan"], 7);
    EXPECT_EQ(s["saga"]["hagalaz"], 3);
    EXPECT_EQ(s["logic"]["screen"], "clan");
    Json open = ok({{"op", "choose_clan"}, {"clan", 0}});
    EXPECT_EQ(open["available"], true);
    // The field is there and null, not left out.
    EXPECT_EQ(open["reason"], nullptr);
    EXPECT_EQ(screen(), "region");
    ok({{"op", "choose_region"}, {"region", 4}});
    EXPECT_EQ(ok({{"op", "state"}})["game"]["region"], 4);
}

TEST_F(MenusDriver, renown_buys_a_clan_and_moves_favour_ranks_on_the_main_menu) {
    // Renown comes from play; the profile file is where a script's earlier play left it.
    sim->session().data.profile.renown = 400;
    Json clan = ok({{"op", "renown"}, {"action", "buy_clan"}, {"index", 6}});
    // 400 - 250 = 150, so the clan costs 250.
    EXPECT_EQ(clan["renown"], 150);
    EXPECT_EQ(error({{"op", "renown"}, {"action", "buy_clan"}, {"index", 6}}),
              "the unlock is disabled: bought already or not enough renown");
    Json more = ok({{"op", "renown"}, {"action", "perk_more"}, {"index", 0}});
    EXPECT_EQ(more["rank"], 1);
    // The first rank costs 50, and giving it back below returns the full 50: 150, 100, 150.
    EXPECT_EQ(more["renown"], 100);
    Json less = ok({{"op", "renown"}, {"action", "perk_less"}, {"index", 0}});
    EXPECT_EQ(less["rank"], 0);
    EXPECT_EQ(less["renown"], 150);
    // The reload shows that the purchase and the returned rank were kept, not merely held in the
    // answers.
    ok({{"op", "reload"}});
    Json profile = ok({{"op", "state"}})["profile"];
    EXPECT_EQ(profile["renown"], 150);
    EXPECT_EQ(profile["clans_unlocked"], Json::array({"T_CLAN_DEVOUT"}));
}

TEST_F(MenusDriver, achievements_list_the_whole_table_with_what_the_profile_holds) {
    Json fresh = ok({{"op", "achievements"}});
    EXPECT_EQ(fresh["total"], 15);
    EXPECT_EQ(fresh["held"], 0);
    ASSERT_EQ(fresh["achievements"].size(), 15u);
    EXPECT_EQ(fresh["achievements"][0], (Json{{"key", "T_ACHIEVEMENT_1"}, {"held", false}}));
    EXPECT_EQ(fresh["difficulty_lit"], Json::array({false, false, false, false}));

    // A reference into the running session, so the values set here are what the next command
    // reads.
    auto& profile = sim->session().data.profile;
    // Held in another order than the table's, so the marks have to be matched by key and not by
    // position.
    profile.achievements = {"T_ACHIEVEMENT_14", "T_ACHIEVEMENT_1"};
    profile.saga.hagalaz = 1;
    profile.saga.wins = 3;
    profile.settlement.wins = 19;
    Json held = ok({{"op", "achievements"}});
    EXPECT_EQ(held["held"], 2);
    // Counted apart from the loop's comparison: if one of the two keys were missing from the
    // table, the comparisons would still pass and the count would not be 2.
    int marked = 0;
    for (const auto& a : held["achievements"]) {
        const bool expected = a["key"] == "T_ACHIEVEMENT_14" || a["key"] == "T_ACHIEVEMENT_1";
        EXPECT_EQ(a["held"], expected) << a.dump();
        marked += a["held"].get<bool>() ? 1 : 0;
    }
    EXPECT_EQ(marked, 2);
    EXPECT_EQ(held["sagas_won"], 3);
    EXPECT_EQ(held["settlements_won"], 19);
    // Level 1 lights the entries 0 and 1: a won level counts for those below it too.
    EXPECT_EQ(held["difficulty_lit"], Json::array({true, true, false, false}));
    // Looking changes nothing and stays on the menu.
    EXPECT_EQ(screen(), "menu");
    ok({{"op", "start_saga"}});
    EXPECT_EQ(error({{"op", "achievements"}}), "the achievements screen is reached from the main menu");
}

TEST_F(MenusDriver, the_daily_draw_and_the_gauntlet_missions_are_the_days_and_the_weeks) {
    Json daily = ok({{"op", "daily"}});
    EXPECT_EQ(daily["day"], "2026-12-30");
    EXPECT_EQ(daily["time_left"], "11:59:59");
    // No result before the daily has been played.
    EXPECT_EQ(daily["result"], nullptr);
    // The draw is fixed for the day, so asking again must not draw another region.
    EXPECT_EQ(ok({{"op", "daily"}})["region"], daily["region"]);
    Json g = ok({{"op", "gauntlet_select"}});
    EXPECT_EQ(g["missions"].size(), 3u);
    EXPECT_EQ(g["won"], 0);
    EXPECT_EQ(screen(), "gauntlet_select");
    Json s = ok({{"op", "state"}});
    // Opening the selection already sets up the run's record, before a mission is started.
    EXPECT_EQ(s["saga"]["type"], GAME_TYPE_GAUNTLET);
    EXPECT_EQ(s["saga"]["time_string"], ok({{"op", "day"}})["week"]);
    // Asked again on the same screen it takes up the same run.
    EXPECT_EQ(ok({{"op", "gauntlet_select"}})["missions"], g["missions"]);
}

TEST_F(MenusDriver, a_board_that_cannot_be_reached_answers_failed) {
    // An unreachable server is an ordinary answer with ok true and failed set, not a refused
    // command, so a caller has to look at failed before reading the list.
    Json answer = ok({{"op", "leaderboard"}, {"board", "monthly"}});
    EXPECT_EQ(answer["failed"], true);
    EXPECT_FALSE(answer.contains("list"));
}

TEST_F(MenusDriver, resetting_the_tutorial_abandons_the_saved_saga) {
    ok({{"op", "skip_tutorial"}});
    ok({{"op", "start_saga"}});
    ok({{"op", "select_difficulty"}, {"level", 0}});
    ok({{"op", "choose_clan"}, {"clan", 0}});
    ok({{"op", "choose_region"}, {"region", 0}});
    ok({{"op", "start_game"}});
    ok({{"op", "menu"}, {"action", "save_and_quit"}});
    Json s = ok({{"op", "state"}});
    // Fatal, because without a saved saga the check after the reset would pass for no reason.
    ASSERT_TRUE(s["saved"]["saga"].get<bool>());
    Json reset = ok({{"op", "reset_tutorial"}});
    // The confirm overlay shows up among what the command opened, yet the state below has no modal
    // layer left: the one command both opens and answers it.
    EXPECT_NE(reset["opened"].dump().find("confirm"), std::string::npos);
    s = ok({{"op", "state"}});
    EXPECT_FALSE(s["saved"]["saga"].get<bool>());
    EXPECT_EQ(s["profile"]["tutorial"], 0);
    EXPECT_EQ(s["logic"]["screen"], "menu");
    EXPECT_EQ(s["logic"]["modal_layers"], 0);
}

}  // namespace
}  // namespace hx::test
