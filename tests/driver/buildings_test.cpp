/*
 * Sends JSON commands to a simulator process and checks that building and razing keep the rules on
 * price, builders, map and open overlays. The fixture brings a fresh data directory to a running
 * settlement, and the tests then pick a neighbouring tile from the reported world and act on it.
 * Game time moves on through explicit advance commands, so the tests can compare the game state
 * before and after a refused command. Two kinds of refusal are kept apart: a hint comes back as an
 * ok answer with a notice, while an impossible command comes back with ok false.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sim_process.h"

namespace hx::test {
namespace {

// A saga settlement on its first moon, the arrival shown and the clock released.
struct DriverBuildings : ::testing::Test {
    // Declared before sim because sim's arguments take its path. Members are destroyed in reverse
    // order, so the process object goes first and the directory object after it.
    TempDir dir;
    SimProcess sim{sim_args(dir.path())};

    void SetUp() override {
        ASSERT_TRUE(sim.started());
        for (const Json& c :
             {Json{{"op", "skip_tutorial"}}, Json{{"op", "start_saga"}},
              Json{{"op", "select_difficulty"}, {"level", 0}}, Json{{"op", "choose_clan"}, {"clan", 0}},
              Json{{"op", "choose_region"}, {"region", 0}}, Json{{"op", "start_game"}}}) {
            Json r = sim.ask(c);
            // A missing ok counts as a failure here. A fatal failure in SetUp also keeps the test
            // body from running, so no test starts from a half-made settlement.
            ASSERT_TRUE(r.value("ok", false)) << c << r;
        }
        // Whatever the start opened (the arrival event) is closed.
        for (int i = 0; i < 5 && modal_layers() > 0; ++i)
            ASSERT_TRUE(ask({{"op", "overlay"}, {"action", "continue"}}).value("ok", false));
        ASSERT_TRUE(ask({{"op", "pause"}, {"hard", false}}).value("ok", false));
    }

    Json ask(const Json& c) { return sim.ask(c); }
    Json state() { return ask({{"op", "state"}}); }
    int modal_layers() { return state()["logic"]["modal_layers"]; }
    Json game() { return state()["game"]; }

    // Free, non-glacier tiles next to the homestead, as [cube, terrain] in world order.
    std::vector<std::pair<Json, int>> free_land() {
        std::vector<std::pair<Json, int>> out;
        // Kept in a local because items() only refers to the object it walks. Looping over
        // game()["world"].items() directly would, before C++23, read a temporary that is already
        // destroyed.
        Json g = game();
        for (const auto& [key, tile] : g["world"].items()) {
            int x = 0, y = 0, z = 0;
            if (std::sscanf(key.c_str(), "%d,%d,%d", &x, &y, &z) != 3) continue;
            // Distance from the origin in cube coordinates: 1,-1,0 gives (1 + 1 + 0) / 2 = 1, a
            // direct neighbour, while 2,-1,-1 gives 4 / 2 = 2 and is skipped.
            int d = (std::abs(x) + std::abs(y) + std::abs(z)) / 2;
            if (d == 1 && tile["state"] == 12 && tile["terrain"] != 7 && tile["status"].empty())
                out.emplace_back(Json::array({x, y, z}), tile["terrain"].get<int>());
        }
        return out;
    }
    // Returns JSON null when no tile qualifies, so callers can test is_null() before they use the
    // cube in a command.
    Json free_land_next_to_home() {
        auto land = free_land();
        return land.empty() ? Json(nullptr) : land.front().first;
    }
    static bool has_signal(const Json& reply, const std::string& name) {
        for (const auto& s : reply["signals"])
            if (s[0] == name) return true;
        return false;
    }
};

TEST_F(DriverBuildings, a_house_is_built_through_the_overlay_and_razed_for_half_its_price) {
    Json cube = free_land_next_to_home();
    ASSERT_FALSE(cube.is_null());
    int start = game()["currency"];
    ASSERT_GE(start, 5);

    Json built = ask({{"op", "build"}, {"cube", cube}, {"building", "house"}});
    ASSERT_TRUE(built.value("ok", false)) << built;
    EXPECT_FALSE(built.contains("notice"));
    // One command both opens and closes the overlay, so the opened list is the trace that the
    // build went through it. The layer count below has already returned to 0.
    ASSERT_FALSE(built["opened"].empty());
    EXPECT_EQ(built["opened"][0], Json::array({"build", cube}));
    Json g = game();
    EXPECT_EQ(g["currency"], start - 5);
    EXPECT_EQ(g["under_construction"], Json::array({"house"}));
    EXPECT_EQ(state()["logic"]["busy_builders"], 1);
    EXPECT_EQ(modal_layers(), 0) << "the overlay closed after building";

    // Three moons of game time at the slowest speed.
    ASSERT_TRUE(ask({{"op", "advance"}, {"seconds", 31}, {"step", 0.25}}).value("ok", false));
    g = game();
    EXPECT_EQ(g["buildings"], Json::array({"house"}));
    // The finished house lifts the cap from 15 to 25. Razing it must bring the cap back to 15,
    // which is checked at the end.
    EXPECT_EQ(g["globals"]["currency_cap"], 25);

    int heart = g["currency"];
    Json razed = ask({{"op", "raze"}, {"cube", cube}});
    ASSERT_TRUE(razed.value("ok", false)) << razed;
    EXPECT_EQ(razed["opened"][0], Json::array({"raze", cube}));
    // Razing is work too: it holds a builder, and the house leaves the list only after the clock
    // has moved on.
    EXPECT_EQ(state()["logic"]["busy_builders"], 1);
    ASSERT_TRUE(ask({{"op", "advance"}, {"seconds", 11}, {"step", 0.25}}).value("ok", false));
    g = game();
    EXPECT_TRUE(g["buildings"].empty());
    EXPECT_EQ(g["globals"]["currency_cap"], 15);
    // Half of the price of 5 is rounded down to 2. The check is a lower bound because income
    // during the 11 seconds may add to it.
    EXPECT_GE(g["currency"].get<int>(), heart + 2) << "half of 5 back, and any harvest on top";
}

TEST_F(DriverBuildings, a_building_that_cannot_be_built_answers_its_hint_and_changes_nothing) {
    Json cube = free_land_next_to_home();
    ASSERT_FALSE(cube.is_null());
    Json before = game();
    // The crafts need the first upgrade and their producer next to them.
    Json terrain =
        before["world"][std::to_string(cube[0].get<int>()) + "," + std::to_string(cube[1].get<int>()) + "," +
                        std::to_string(cube[2].get<int>())]["terrain"];
    std::string craft = terrain == 6 ? "shipbuilder" : "tanner";
    Json r = ask({{"op", "build"}, {"cube", cube}, {"building", craft}});
    ASSERT_TRUE(r.value("ok", false)) << r;
    // The command itself succeeds and carries the reason as a notice. No signal, no opened overlay
    // and an identical game state show that nothing else came of it.
    EXPECT_EQ(r["notice"], "T_UI_REQUIRES_X");
    EXPECT_TRUE(r["signals"].empty());
    EXPECT_TRUE(r["opened"].empty());
    EXPECT_EQ(game(), before);
}

TEST_F(DriverBuildings, with_both_builders_at_work_the_busy_hint_outranks_the_price) {
    // Two more plain tiles next to the homestead are explored first (a moon, and its harvest).
    int explored = 0;
    // A snapshot taken before exploring, so the loop walks a fixed set of tiles while the explore
    // commands change the live game.
    const Json start = game();
    for (const auto& [key, tile] : start["world"].items()) {
        int x = 0, y = 0, z = 0;
        // The result needs no check for a key without a leading number: x, y and z stay 0, the
        // distance is 0, and the tile is passed over.
        std::sscanf(key.c_str(), "%d,%d,%d", &x, &y, &z);
        if (explored < 2 && (std::abs(x) + std::abs(y) + std::abs(z)) / 2 == 1 && tile["state"] == 11 &&
            tile["terrain"] != 7 && tile["unique"] == -2) {
            Json r = ask({{"op", "explore"}, {"cube", {x, y, z}}});
            ASSERT_TRUE(r.value("ok", false)) << r;
            ASSERT_FALSE(r.contains("notice")) << r;
            ++explored;
        }
    }
    ASSERT_EQ(explored, 2);
    ASSERT_TRUE(ask({{"op", "advance"}, {"seconds", 11}, {"step", 0.25}}).value("ok", false));
    // Events opened by the exploring must be closed first, since a build is refused while an
    // overlay is open.
    for (int i = 0; i < 5 && modal_layers() > 0; ++i) ask({{"op", "overlay"}, {"action", "continue"}});
    auto land = free_land();
    ASSERT_GE(land.size(), 3u);
    // Indexed by terrain number, so terrain 4 gives "woodcutter" and terrain 6 "fisherman". Slot 7
    // can stay empty because free_land() leaves that terrain out.
    const char* producer[] = {"", "", "", "pasture", "woodcutter", "hunter", "fisherman", "", "peat_farm"};
    int heart = game()["currency"];
    // The house takes 5 of this, which leaves at least 4 for the second building.
    ASSERT_GE(heart, 9);
    ASSERT_TRUE(ask({{"op", "build"}, {"cube", land[0].first}, {"building", "house"}}).value("ok", false));
    Json second = ask({{"op", "build"}, {"cube", land[1].first}, {"building", producer[land[1].second]}});
    ASSERT_TRUE(second.value("ok", false)) << second;
    ASSERT_FALSE(second.contains("notice")) << second;
    EXPECT_EQ(state()["logic"]["busy_builders"], 2);
    Json before = game();
    Json third = ask({{"op", "build"}, {"cube", land[2].first}, {"building", "house"}});
    // Starting from exactly 9, the first house alone leaves 4, less than another house costs. Both
    // reasons to refuse then hold, and the busy builders must be the one reported.
    EXPECT_EQ(third["notice"], "T_UI_BUILDERS_BUSY") << third;
    EXPECT_EQ(game(), before);
}

TEST_F(DriverBuildings, refusals_name_what_the_map_does_not_offer) {
    Json cube = free_land_next_to_home();
    struct Case {
        Json command;
        std::string error_part;
    };
    const std::vector<Case> cases{
        {{{"op", "build"}, {"cube", {0, 0, 0}}, {"building", "house"}}, "not offered"},
        {{{"op", "build"}, {"cube", cube}, {"building", "homestead"}}, "not offered"},
        {{{"op", "build"}, {"cube", cube}, {"building", "castle"}}, "not offered"},
        {{{"op", "build"}, {"cube", cube}}, "building"},
        {{{"op", "build"}, {"cube", {40, -40, 0}}, {"building", "house"}}, "no tile"},
        {{{"op", "raze"}, {"cube", {0, 0, 0}}}, "not offered"},
        {{{"op", "raze"}, {"cube", cube}}, "not offered"},
        {{{"op", "raze"}, {"cube", {1, 1, 1}}}, "x + y + z"},
    };
    Json before = game();
    for (const auto& c : cases) {
        Json r = ask(c.command);
        EXPECT_FALSE(r.value("ok", true)) << c.command << r;
        EXPECT_NE(r.value("error", std::string()).find(c.error_part), std::string::npos) << c.command << r;
    }
    EXPECT_EQ(game(), before);
}

TEST_F(DriverBuildings, nothing_is_built_while_an_overlay_is_open) {
    ASSERT_TRUE(ask({{"op", "activate"}, {"cube", {0, 0, 0}}}).value("ok", false));
    Json home = ask({{"op", "activate"}, {"cube", {0, 0, 0}}});  // the homestead page opens
    ASSERT_TRUE(home.value("ok", false)) << home;
    ASSERT_GT(modal_layers(), 0);
    Json r = ask({{"op", "build"}, {"cube", free_land_next_to_home()}, {"building", "house"}});
    EXPECT_FALSE(r.value("ok", true));
}

}  // namespace
}  // namespace hx::test

namespace hx::test {
namespace {

TEST_F(DriverBuildings, the_build_overlay_that_activate_opens_can_build_and_be_closed) {
    Json cube = free_land_next_to_home();
    ASSERT_FALSE(cube.is_null());
    // The ASSERT macros return from the enclosing function, so this lambda must return void, and a
    // fatal failure inside it ends the lambda but not the test.
    auto open_build = [&] {
        ask({{"op", "activate"}, {"cube", cube}});  // selects
        Json second = ask({{"op", "activate"}, {"cube", cube}});
        ASSERT_TRUE(second.value("ok", false)) << second;
        ASSERT_EQ(state()["logic"]["overlays"], Json::array({Json::array({"build", cube})}));
    };
    open_build();
    // The build overlay is a choice, not a message: it refuses "continue" and has to be left with
    // "close", which starts no construction.
    Json wrong = ask({{"op", "overlay"}, {"action", "continue"}});
    EXPECT_EQ(wrong.value("ok", true), false);
    Json closed = ask({{"op", "overlay"}, {"action", "close"}});
    EXPECT_TRUE(closed.value("ok", false)) << closed;
    EXPECT_EQ(modal_layers(), 0);
    EXPECT_TRUE(game()["under_construction"].empty());

    open_build();
    // An unknown building is refused without closing the overlay, so the next command can still
    // build in the same one.
    Json refused = ask({{"op", "overlay"}, {"action", "build"}, {"building", "no_such_building"}});
    EXPECT_EQ(refused.value("ok", true), false);
    Json built = ask({{"op", "overlay"}, {"action", "build"}, {"building", "house"}});
    ASSERT_TRUE(built.value("ok", false)) << built;
    EXPECT_EQ(game()["under_construction"], Json::array({"house"}));
    EXPECT_EQ(modal_layers(), 0);
}

}  // namespace
}  // namespace hx::test
