// A daily and a gauntlet attempt record their runs however they are played (the driver's lines, the
// bench's player on the session, a save and a restart in between), and the run carried by the game's
// submission, played again in a fresh core, gives exactly the result the game sent; a run changed on
// the way gives another or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../../bench/bot.h"
#include "core/driver/driver.h"
#include "core/run/replay.h"
#include "sim_process.h"
#include "support/keeps_bodies.h"

namespace hx::test {
namespace {

// Plays daily and gauntlet attempts through the driver's JSON commands or with the bench bot on
// its session, then checks the run inside the submitted body. A test boots a driver on a fixed
// date, starts an attempt, plays it out and parses the single body the transport kept; that body's
// run goes through replay_run, and board, score and won must match. The kept bodies and the data
// folder belong to the fixture, so both outlast a restart of the driver.
const std::string daily_day = "2027-01-19T12:00:00Z";
const std::string gauntlet_week = "2027-01-06T12:00:00Z";

struct RunReplay : ::testing::Test {
    TempDir dir;
    std::vector<std::string> bodies;
    // Declared last, so it is destroyed first: the driver's transport holds a reference to bodies,
    // and its files are in dir.
    std::unique_ptr<driver::Driver> sim;

    void boot(const std::string& now) {
        // The old driver has to go before the new one is built on the same data folder; assigning
        // alone would build the new one while the old still lived.
        sim.reset();
        driver::Options options;
        options.data_dir = dir.path();
        options.now = driver::parse_utc(now);
        options.local_seconds = 10 * 3600;
        options.leaderboard_url = "http://127.0.0.1:9";
        options.make_transport = [this] { return std::make_unique<hx::testing::KeepsBodies>(bodies); };
        sim = std::make_unique<driver::Driver>(options);
        // ASSERT_TRUE needs a void function and leaves only boot, not the test that called it.
        ASSERT_TRUE(sim->ok());
    }
    Json ok(const Json& command) {
        Json a = Json::parse(sim->handle_line(command.dump()));
        EXPECT_TRUE(a["ok"].get<bool>()) << command.dump() << " -> " << a.dump().substr(0, 400);
        return a;
    }
    // For a fresh folder only. The restart test calls boot alone the second time, so nothing is
    // added to the commands of the attempt under way.
    void first_start(const std::string& now) {
        boot(now);
        ok({{"op", "skip_tutorial"}});
        ok({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});
    }
    void start_daily() {
        Json draw = ok({{"op", "daily"}});
        ok({{"op", "start_daily"},
            {"clan", draw["clan"]},
            {"region", draw["region"]},
            {"setup", draw["setup"]}});
    }
    // The one submission sent, as JSON, with the run it carries read back.
    Json submitted() {
        // The count covers the whole test, restarts included. With no body the answer is a null
        // Json, since back() on an empty vector is undefined.
        EXPECT_EQ(bodies.size(), 1u);
        return bodies.empty() ? Json() : Json::parse(bodies.back());
    }
    static RunRecord run_of(const Json& body) {
        std::string error;
        EXPECT_TRUE(body.contains("run"));
        std::optional<RunRecord> run = read_run_json(body.value("run", Json()), error);
        EXPECT_TRUE(run) << error;
        return run.value_or(RunRecord{});
    }
    static void expect_replays_to(const Json& body, Board board) {
        ReplayResult r = replay_run(run_of(body));
        // Stops here on any other outcome, so the error is shown rather than a string of score
        // mismatches.
        ASSERT_EQ(r.outcome, ReplayResult::Outcome::SUBMITTED) << r.error;
        EXPECT_EQ(r.board, board);
        EXPECT_EQ(r.score, body["score"].get<std::int64_t>());
        EXPECT_EQ(r.won, body["won"].get<int>());
    }
};

TEST_F(RunReplay, a_daily_won_by_the_bench_player_replays_to_the_moons_it_sent) {
    first_start(daily_day);
    start_daily();
    // The bot acts on the session itself, not through handle_line, so this run shows that
    // recording does not depend on command lines.
    bench::BotOutcome out = bench::Bot(sim->session()).play();
    ASSERT_TRUE(out.ended);
    ASSERT_EQ(out.result, GAME_WON);
    Json body = submitted();
    EXPECT_EQ(body["score"], out.turn);
    EXPECT_EQ(body["won"], 1);
    expect_replays_to(body, Board::DAILY);
    RunRecord run = run_of(body);
    EXPECT_EQ(run.mode, "daily");
    EXPECT_EQ(run.gameplay.speed_index, 2);
    EXPECT_GE(run.frames(), out.frames);
    // The finished run goes with the daily's save.
    EXPECT_EQ(sim->session().data.run_of(GAME_TYPE_DAILY), nullptr);
}

TEST_F(RunReplay, a_daily_played_by_lines_and_abandoned_replays_to_its_moons_and_loss) {
    first_start(daily_day);
    start_daily();
    ok({{"op", "overlay"}, {"action", "continue"}});
    ok({{"op", "pause"}, {"hard", true}});
    ok({{"op", "advance"}, {"seconds", 3}});
    ok({{"op", "pause"}, {"hard", false}});
    // 12.5 seconds in steps of 0.05 is 250 frames, so the run holds more than one step length and
    // the replay must keep each in its place.
    ok({{"op", "advance"}, {"seconds", 12.5}, {"step", 0.05}});
    // The speed changes in mid-run, so the replay must apply it at the same frame to reach the
    // same moons.
    ok({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 1}});
    ok({{"op", "advance"}, {"seconds", 4}});
    ok({{"op", "menu"}, {"action", "abandon_daily"}});
    Json body = submitted();
    EXPECT_EQ(body["won"], 0);
    EXPECT_GT(body["score"].get<int>(), 0);
    expect_replays_to(body, Board::DAILY);
}

TEST_F(RunReplay, a_daily_saved_restarted_and_continued_keeps_recording_one_run) {
    first_start(daily_day);
    start_daily();
    ok({{"op", "overlay"}, {"action", "continue"}});
    ok({{"op", "advance"}, {"seconds", 8}});
    ok({{"op", "menu"}, {"action", "save_and_quit"}});
    // Kept as a number, because boot destroys the session that owns the record.
    const std::int64_t frames_before = sim->session().data.run_of(GAME_TYPE_DAILY)->frames();
    boot(daily_day);
    const RunRecord* loaded = sim->session().data.run_of(GAME_TYPE_DAILY);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->frames(), frames_before);
    ok({{"op", "continue_game"}, {"type", "daily"}});
    bench::BotOutcome out = bench::Bot(sim->session()).play();
    ASSERT_TRUE(out.ended);
    expect_replays_to(submitted(), Board::DAILY);
}

TEST_F(RunReplay, a_gauntlet_attempt_of_three_missions_is_one_run_that_replays_to_its_total) {
    first_start(gauntlet_week);
    int moons = 0;
    // Last to first. The missions are asked for again each round, and submitted() below expects
    // one body for all three.
    for (int mission : {2, 1, 0}) {
        Json m = ok({{"op", "gauntlet_select"}})["missions"][mission];
        ok({{"op", "start_gauntlet"}, {"quest", m["quest"]}, {"region", m["region"]}, {"clan", m["clan"]}});
        bench::BotOutcome out = bench::Bot(sim->session()).play();
        ASSERT_TRUE(out.ended);
        ASSERT_EQ(out.result, GAME_WON);
        moons += out.turn;
    }
    Json body = submitted();
    EXPECT_EQ(body["score"], moons);
    RunRecord run = run_of(body);
    EXPECT_EQ(run.mode, "gauntlet");
    std::size_t starts = 0;
    // Each comparison adds 0 or 1, so three missions in one run give 3.
    for (const RunCommand& c : run.commands) starts += c.op["op"] == "start_gauntlet";
    EXPECT_EQ(starts, 3u);
    expect_replays_to(body, Board::GAUNTLET);
}

TEST_F(RunReplay, a_run_changed_on_the_way_does_not_give_the_result_sent) {
    first_start(daily_day);
    start_daily();
    bench::BotOutcome out = bench::Bot(sim->session()).play();
    ASSERT_TRUE(out.ended);
    RunRecord run = run_of(submitted());

    RunRecord cut = run;  // the end left out: no result
    cut.commands.pop_back();
    EXPECT_EQ(replay_run(cut).outcome, ReplayResult::Outcome::UNFINISHED);

    RunRecord other_day = run;  // another day draws another settlement, whose start is refused
    // 86400 seconds is one day: noon on the 19th becomes noon on the 20th.
    other_day.now += 86400;
    EXPECT_EQ(replay_run(other_day).outcome, ReplayResult::Outcome::REFUSED);

    RunRecord garbled = run;  // a request the game would never have taken
    garbled.commands.insert(
        garbled.commands.begin() + 1,
        RunCommand{0, 0, {{"op", "build"}, {"cube", {40, -40, 0}}, {"building", "no_such"}}});
    EXPECT_EQ(replay_run(garbled).outcome, ReplayResult::Outcome::REFUSED);

    RunRecord slower = run;  // the same requests at another pace
    // Picks the stretch with the most frames, so doubling its dt touches as much of the run as one
    // change can.
    std::max_element(slower.steps.begin(), slower.steps.end(), [](const RunSteps& a, const RunSteps& b) {
        return a.count < b.count;
    })->dt *= 2;
    ReplayResult r = replay_run(slower);
    // The outcome is left open: the slower run may be refused, stay unfinished or score
    // differently. Only the same moons with a win would fail.
    EXPECT_FALSE(r.outcome == ReplayResult::Outcome::SUBMITTED && r.score == out.turn && r.won == 1);

    // The run is the unchanged one, so the zero budget alone accounts for this outcome.
    EXPECT_EQ(replay_run(run, ReplayBudget{0.0}).outcome, ReplayResult::Outcome::OVER_BUDGET);
}

}  // namespace
}  // namespace hx::test
