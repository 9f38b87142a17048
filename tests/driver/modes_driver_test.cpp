// Settlements played through the driver's commands in one process: a saga settlement through its
// first winter, resumed after save and quit, and the refusals of the start and overlay commands.
#include <gtest/gtest.h>

#include <string>

#include "core/driver/driver.h"
#include "core/model/records.h"
#include "sim_process.h"

namespace hx::test {
namespace {

struct ModesDriver : ::testing::Test {
    TempDir dir;
    std::unique_ptr<driver::Driver> sim;

    void SetUp() override {
        driver::Options options;
        options.data_dir = dir.path();
        options.now = driver::parse_utc(fixed_now);
        options.local_seconds = 13 * 3600 + 5 * 60 + 9;
        sim = std::make_unique<driver::Driver>(options);
        ASSERT_TRUE(sim->ok());
        ASSERT_TRUE(ask({{"op", "skip_tutorial"}})["ok"]);
    }
    Json ask(const Json& command) { return Json::parse(sim->handle_line(command.dump())); }
    Json ok(const Json& command) {
        Json a = ask(command);
        EXPECT_TRUE(a["ok"].get<bool>()) << command.dump() << " -> " << a.dump();
        return a;
    }
    Json state() { return ok({{"op", "state"}}); }
    std::string top() {
        Json overlays = state()["logic"]["overlays"];
        return overlays.empty() ? "" : overlays.back()[0].get<std::string>();
    }
    void start_saga() {
        ok({{"op", "start_saga"}});
        ok({{"op", "select_difficulty"}, {"level", 0}});
        ok({{"op", "choose_clan"}, {"clan", 0}});
        ok({{"op", "choose_region"}, {"region", 0}});
    }
};

TEST_F(ModesDriver, saga_settlement_through_its_first_winter_and_back_after_save_and_quit) {
    start_saga();
    Json started = ok({{"op", "start_game"}});
    EXPECT_EQ(started["opened"], Json::array({Json::array({"event", "arrival_0"})}));
    EXPECT_FALSE(ask({{"op", "start_game"}})["ok"]);
    ok({{"op", "overlay"}, {"action", "continue"}});
    ok({{"op", "pause"}, {"hard", false}});
    ok({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});

    Json advanced = ok({{"op", "advance"}, {"seconds", 40}, {"until", "overlay"}});
    ASSERT_EQ(top(), "winter");
    EXPECT_EQ(state()["game"]["turn"], 12);
    EXPECT_FALSE(ask({{"op", "overlay"}, {"action", "continue"}})["ok"]);
    EXPECT_FALSE(ask({{"op", "overlay"}, {"action", "accept"}})["ok"]);
    Json rolled = ok({{"op", "overlay"}, {"action", "roll"}});
    EXPECT_TRUE(rolled["paid"]);
    EXPECT_FALSE(ask({{"op", "overlay"}, {"action", "roll"}})["ok"]);
    EXPECT_FALSE(ask({{"op", "overlay"}, {"action", "save"}})["ok"]);
    int heart = state()["game"]["currency"];
    ok({{"op", "overlay"}, {"action", "continue"}});
    Json after = state();
    EXPECT_EQ(after["game"]["currency"], heart - rolled["toll"].get<int>());
    EXPECT_EQ(after["game"]["season"], SUMMER);
    EXPECT_EQ(after["game"]["winter"]["lost"], 0);
    EXPECT_TRUE(after["logic"]["overlays"].empty());
    EXPECT_FALSE(ask({{"op", "overlay"}, {"action", "roll"}})["ok"]);

    ok({{"op", "menu"}, {"action", "save_and_quit"}});
    EXPECT_EQ(state()["logic"]["screen"], "menu");
    EXPECT_EQ(state()["saved"]["saga"], true);
    EXPECT_FALSE(ask({{"op", "continue_game"}, {"type", "daily"}})["ok"]);
    Json resumed = ok({{"op", "continue_game"}, {"type", "saga"}});
    EXPECT_EQ(resumed["screen"], "game");
    EXPECT_TRUE(resumed["opened"].empty());
    Json back = state();
    EXPECT_EQ(back["game"]["turn"], 12);
    EXPECT_EQ(back["logic"]["is_paused_hard"], true);
    EXPECT_EQ(back["logic"]["is_in_game"], true);
}

TEST_F(ModesDriver, a_won_settlement_shows_each_notice_over_the_saga_map_and_leaves_its_state_behind) {
    start_saga();
    ok({{"op", "start_game"}});
    ok({{"op", "overlay"}, {"action", "continue"}});
    ok({{"op", "pause"}, {"hard", false}});
    // An exploration under way when the settlement ends.
    const Json world = state()["game"]["world"];
    for (const auto& [key, tile] : world.items()) {
        if (tile["state"] != STATE_UNEXPLORED) continue;
        Json cube = Json::parse("[" + key + "]");
        ok({{"op", "explore"}, {"cube", cube}});
        if (state()["logic"]["busy_explorers"] == 1) break;
    }
    ASSERT_EQ(state()["logic"]["busy_explorers"], 1);
    // The fourth upgrade has just completed and waits on the homestead page.
    GameRecord* game = sim->session().data.game();
    ASSERT_NE(game, nullptr);
    game->globals.set("homestead_upgrade", 4);
    game->upgrade_progress = 1;
    ok({{"op", "activate"}, {"cube", {0, 0, 0}}});
    if (top() != "home") ok({{"op", "activate"}, {"cube", {0, 0, 0}}});
    ASSERT_EQ(top(), "home");
    ok({{"op", "overlay"}, {"action", "end"}});
    ASSERT_EQ(top(), "settlement_over");
    Json accepted = ok({{"op", "overlay"}, {"action", "accept"}});
    std::vector<Json> asked;
    for (const auto& o : accepted["opened"])
        if (o[0] == "unlock_clan" || o[0] == "unlock_achievement") asked.push_back(o);
    ASSERT_GE(asked.size(), 3u);

    Json s = state();
    EXPECT_EQ(s["logic"]["screen"], "saga");
    EXPECT_EQ(s["logic"]["is_paused_time_only"], false);
    EXPECT_EQ(s["logic"]["is_paused_hard"], false);
    EXPECT_EQ(s["logic"]["busy_explorers"], 0);
    EXPECT_EQ(s["logic"]["busy_builders"], 0);
    std::vector<Json> shown;
    for (std::size_t i = 0; i < asked.size(); ++i) {
        Json now = state()["logic"];
        EXPECT_EQ(now["modal_layers"], asked.size() - i);
        ASSERT_EQ(now["overlays"].size(), 1u) << i;
        shown.push_back(now["overlays"][0]);
        Json closed = ok({{"op", "overlay"}, {"action", "continue"}});
        int zeros = 0;
        for (const auto& sig : closed["signals"])
            if (sig[0] == "layers_changed") zeros += sig[1] == 0 ? 1 : 100;
        EXPECT_EQ(zeros, i + 1 == asked.size() ? 1 : 0) << i;
    }
    EXPECT_EQ(shown, asked);
    EXPECT_TRUE(state()["logic"]["overlays"].empty());
    EXPECT_EQ(state()["logic"]["modal_layers"], 0);
}

TEST_F(ModesDriver, starts_refuse_what_the_screens_would_not_offer) {
    EXPECT_FALSE(ask({{"op", "start_game"}})["ok"]);
    EXPECT_FALSE(ask({{"op", "continue_game"}, {"type", "saga"}})["ok"]);
    EXPECT_FALSE(ask({{"op", "continue_game"}, {"type", "forever"}})["ok"]);
    EXPECT_FALSE(ask({{"op", "start_gauntlet"}, {"quest", 0}, {"region", 0}, {"clan", 0}})["ok"]);
    EXPECT_FALSE(ask({{"op", "overlay"}, {"action", "accept"}})["ok"]);

    Json draw = ok({{"op", "daily"}});
    int wrong_clan = (draw["clan"].get<int>() + 1) % 11;
    EXPECT_FALSE(ask({{"op", "start_daily"},
                      {"clan", wrong_clan},
                      {"region", draw["region"]},
                      {"setup", draw["setup"]}})["ok"]);
    Json started = ok({{"op", "start_daily"},
                       {"clan", draw["clan"]},
                       {"region", draw["region"]},
                       {"setup", draw["setup"]}});
    std::string arrival = "arrival_" + std::to_string(draw["region"].get<int>());
    EXPECT_EQ(started["opened"], Json::array({Json::array({"event", arrival})}));
    Json s = state();
    EXPECT_EQ(s["saga"]["type"], GAME_TYPE_DAILY);
    EXPECT_EQ(s["game"]["clan"], draw["clan"]);
    EXPECT_EQ(s["saved"]["daily"], true);
}

TEST_F(ModesDriver, gauntlet_mission_starts_only_from_the_week_set_up) {
    Json select = ok({{"op", "gauntlet_select"}});
    Json mission = select["missions"][0];
    EXPECT_FALSE(ask({{"op", "start_gauntlet"},
                      {"quest", mission["quest"]},
                      {"region", mission["region"]},
                      {"clan", (mission["clan"].get<int>() + 1) % 11}})["ok"]);
    Json started = ok({{"op", "start_gauntlet"},
                       {"quest", mission["quest"]},
                       {"region", mission["region"]},
                       {"clan", mission["clan"]}});
    EXPECT_EQ(state()["game"]["quest"], mission["quest"]);
    EXPECT_EQ(state()["logic"]["screen"], "game");
    EXPECT_EQ(started["opened"].size(), 1u);
}

}  // namespace
}  // namespace hx::test
