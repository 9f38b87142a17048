// Whole flows: the menus and screens through the driver's commands, the settlements themselves played
// by the bench's scripted bot on the driver's own session. A saga of six settled regions with a lost
// and an abandoned settlement between them, a daily resumed from its file after a reload, a gauntlet
// attempt of three missions, a winter saved by the vegvisir and the next one lost, and two runs of one
// script through the real binary that answer alike line for line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../../bench/bot.h"
#include "core/driver/driver.h"
#include "sim_process.h"

namespace hx::test {
namespace {

struct Scenario : ::testing::Test {
    TempDir dir;
    std::unique_ptr<driver::Driver> sim;

    void boot(const std::string& now = fixed_now) {
        driver::Options options;
        options.data_dir = dir.path();
        options.now = driver::parse_utc(now);
        options.local_seconds = 10 * 3600;
        sim = std::make_unique<driver::Driver>(options);
        ASSERT_TRUE(sim->ok());
        ok({{"op", "skip_tutorial"}});
        // The fast speed of the settings: the same rules in half the frames.
        ok({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});
    }
    Json ask(const Json& command) { return Json::parse(sim->handle_line(command.dump())); }
    Json ok(const Json& command) {
        Json a = ask(command);
        EXPECT_TRUE(a["ok"].get<bool>()) << command.dump() << " -> " << a.dump().substr(0, 400);
        return a;
    }
    Json state() { return ok({{"op", "state"}}); }
    bench::BotOutcome play(bool build = true) {
        bench::Bot bot(sim->session());
        bot.build = build;
        return bot.play();
    }
    // From the main menu or the saga screen into a settlement.
    void settle(int clan, int region) {
        Json chosen = ok({{"op", "choose_clan"}, {"clan", clan}});
        ASSERT_TRUE(chosen["available"].get<bool>()) << clan;
        ok({{"op", "choose_region"}, {"region", region}});
        ok({{"op", "start_game"}});
    }
};

TEST_F(Scenario, a_saga_of_six_settled_regions_survives_a_lost_and_an_abandoned_settlement) {
    boot();
    ok({{"op", "start_saga"}});
    ok({{"op", "select_difficulty"}, {"level", 0}});
    struct Step {
        int clan, region;
        enum { WIN, LOSE, ABANDON } how;
    };
    // Regions and clans in an order the scripted bot wins at this level and seed; the clans that need
    // won settlements come once the saga has them.
    const Step steps[] = {{0, 0, Step::WIN}, {1, 1, Step::LOSE}, {1, 1, Step::ABANDON}, {1, 5, Step::WIN},
                          {2, 1, Step::WIN}, {4, 2, Step::WIN},  {3, 3, Step::WIN},     {5, 4, Step::WIN}};
    int won = 0, failed = 0, moons = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("clan " + std::to_string(step.clan) + " region " + std::to_string(step.region));
        settle(step.clan, step.region);
        ASSERT_EQ(state()["logic"]["screen"], "game");
        if (step.how == Step::ABANDON) {
            ok({{"op", "menu"}, {"action", "abandon_settlement"}});
            ++failed;
        } else {
            bench::BotOutcome out = play(step.how == Step::WIN);
            ASSERT_TRUE(out.ended);
            ASSERT_EQ(out.result, step.how == Step::WIN ? GAME_WON : GAME_LOST);
            (step.how == Step::WIN ? won : failed) += 1;
            moons += out.turn;
        }
        Json s = state();
        ASSERT_EQ(s["logic"]["screen"], "saga");
        ASSERT_EQ(s["saga"]["games"].size(), static_cast<std::size_t>(won + failed));
        EXPECT_EQ(s["saga"]["games"].back()["result"],
                  step.how == Step::WIN ? GAME_WON : (step.how == Step::LOSE ? GAME_LOST : GAME_ABANDONED));
        EXPECT_TRUE(s["saved"]["saga"].get<bool>());
        Json screen = ok({{"op", "saga_screen"}});
        EXPECT_EQ(screen["won"], won);
        EXPECT_EQ(screen["lost"], failed);
        EXPECT_EQ(screen["over"], won == 6);
    }
    Json s = state();
    EXPECT_EQ(s["logic"]["screen"], "menu");
    EXPECT_FALSE(s["saved"]["saga"].get<bool>());
    EXPECT_EQ(s["saga"], nullptr);
    EXPECT_EQ(s["profile"]["saga"]["wins"], 1);
    EXPECT_EQ(s["profile"]["settlement"]["wins"], 6);
    EXPECT_EQ(s["profile"]["saga"]["plays"], 1);
    // The total counts every settlement's moons, the failed ones too.
    EXPECT_EQ(s["profile"]["saga"]["highscore"], moons);
    // The saga is over: the menu plays a new one.
    ok({{"op", "start_saga"}});
}

TEST_F(Scenario, a_winter_is_saved_by_the_vegvisir_and_the_next_one_is_lost) {
    boot();
    ok({{"op", "start_saga"}});
    ok({{"op", "select_difficulty"}, {"level", 0}});
    settle(0, 0);
    bench::BotOutcome out = play(false);  // a bot that never builds has no harvest to pay a toll with
    ASSERT_TRUE(out.ended);
    EXPECT_EQ(out.result, GAME_LOST);
    EXPECT_EQ(out.vegvisirs_used, 1);
    EXPECT_GE(out.winters, 1);  // the saved winter went on to its continue
    Json s = state();
    EXPECT_EQ(s["saga"]["games"][0]["result"], GAME_LOST);
    EXPECT_EQ(ok({{"op", "saga_screen"}})["lost"], 1);
}

TEST_F(Scenario, a_daily_resumed_from_its_file_after_a_reload_ends_as_if_never_left) {
    // A day whose draw is the set-up that makes every action instant: region 0, clan 0, set-up 10.
    const std::string day = "2027-01-19T12:00:00Z";
    struct Run {
        bench::BotOutcome out;
        Json profile;
        int turn_at_quit = 0;
    };
    auto run = [&](bool reload) {
        Run r;
        boot(day);
        Json draw = ok({{"op", "daily"}});
        EXPECT_EQ(draw["setup"], 10);
        ok({{"op", "start_daily"},
            {"clan", draw["clan"]},
            {"region", draw["region"]},
            {"setup", draw["setup"]}});
        bench::Bot bot(sim->session());
        bot.play(14);
        r.turn_at_quit = sim->session().data.game()->turn;
        ok({{"op", "menu"}, {"action", "save_and_quit"}});
        if (reload) {
            ok({{"op", "reload"}});
            EXPECT_TRUE(state()["saved"]["daily"].get<bool>());
            EXPECT_EQ(state()["game"], nullptr);
        }
        Json cont = ok({{"op", "continue_game"}, {"type", "daily"}});
        EXPECT_EQ(cont["screen"], "game");
        EXPECT_EQ(state()["game"]["turn"], r.turn_at_quit);
        r.out = play();
        r.profile = state()["profile"];
        EXPECT_EQ(state()["logic"]["screen"], "daily");
        EXPECT_FALSE(state()["saved"]["daily"].get<bool>());
        sim.reset();
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        return r;
    };
    Run straight = run(false);
    Run reloaded = run(true);
    ASSERT_TRUE(straight.out.ended);
    EXPECT_EQ(straight.out.result, GAME_WON);
    EXPECT_GE(straight.turn_at_quit, 14);
    EXPECT_EQ(reloaded.out.result, straight.out.result);
    EXPECT_EQ(reloaded.out.turn, straight.out.turn);
    EXPECT_EQ(reloaded.out.explored, straight.out.explored);
    EXPECT_EQ(reloaded.out.built, straight.out.built);
    EXPECT_EQ(reloaded.profile, straight.profile);
    EXPECT_EQ(straight.profile["renown"].get<int>() >= 25, true);
}

TEST_F(Scenario, a_gauntlet_attempt_wins_its_three_missions_and_records_their_moons) {
    // A week whose missions the scripted bot wins, played last to first: missions go in any order.
    boot("2027-01-06T12:00:00Z");
    const int order[] = {2, 1, 0};
    int moons = 0;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Json select = ok({{"op", "gauntlet_select"}});
        ASSERT_EQ(select["won"], round);
        ASSERT_EQ(select["moons"], moons);
        for (int done = 0; done < round; ++done)
            EXPECT_TRUE(select["missions"][order[done]]["done"].get<bool>());
        Json mission = select["missions"][order[round]];
        ASSERT_FALSE(mission["done"].get<bool>());
        ok({{"op", "start_gauntlet"},
            {"quest", mission["quest"]},
            {"region", mission["region"]},
            {"clan", mission["clan"]}});
        bench::BotOutcome out = play();
        ASSERT_TRUE(out.ended);
        ASSERT_EQ(out.result, GAME_WON) << "quest " << mission["quest"];
        moons += out.turn;
        Json s = state();
        EXPECT_EQ(s["logic"]["screen"], round < 2 ? "gauntlet_select" : "gauntlet");
        EXPECT_EQ(s["saved"]["gauntlet"].get<bool>(), round < 2);
    }
    Json profile = state()["profile"];
    EXPECT_EQ(profile["gauntlet"]["attempts"], Json::array({moons}));
    // The next attempt of the week starts from nothing.
    Json again = ok({{"op", "gauntlet_select"}});
    EXPECT_EQ(again["won"], 0);
}

std::vector<std::string> run_script(const std::string& path) {
    TempDir d;
    SimProcess sim(sim_args(d.path()));
    std::vector<std::string> answers;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        sim.send(line);
        auto answer = sim.read_line();
        if (!answer) break;
        answers.push_back(*answer);
    }
    sim.finish();
    return answers;
}

TEST_F(Scenario, two_runs_of_one_script_answer_alike_line_for_line) {
    const std::string script = scenarios_dir + "/replay.jsonl";
    std::vector<std::string> first = run_script(script);
    std::vector<std::string> second = run_script(script);
    ASSERT_GT(first.size(), 20u);
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "line " << i + 1;
    // The script got somewhere: the last answer is a state with a settlement years into play.
    Json last = Json::parse(first.back());
    ASSERT_TRUE(last["ok"].get<bool>());
    EXPECT_GE(last["game"]["turn"].get<int>(), 24);
    EXPECT_GT(last["game"]["tiles_explored"].get<int>(), 2);
}

}  // namespace
}  // namespace hx::test
