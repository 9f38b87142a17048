// A board row's run, watched: played again in a core of its own at 1x, 4x and 16x the pace it was
// played at, held and let go, on the watcher's stepped clock; watched to its end it gives the row's
// score; the driver fetches and steps it; and the watcher's own records, files and recording are the
// same after a watch as before, even while the watcher's own daily is on the map.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/driver/driver.h"
#include "core/run/run_watch.h"
#include "sim_process.h"
#include "support/folder_files.h"
#include "support/keeps_bodies.h"

namespace hx::test {
namespace {

const std::string daily_day = "2027-01-19T12:00:00Z";

driver::Options options_for(const std::string& dir, std::function<std::unique_ptr<Transport>()> transport) {
    driver::Options options;
    options.data_dir = dir;
    options.now = driver::parse_utc(daily_day);
    options.local_seconds = 10 * 3600;
    options.leaderboard_url = "http://127.0.0.1:9";
    options.make_transport = std::move(transport);
    return options;
}

Json line(driver::Driver& sim, const Json& command) {
    Json a = Json::parse(sim.handle_line(command.dump()));
    EXPECT_TRUE(a["ok"].get<bool>()) << command.dump() << " -> " << a.dump().substr(0, 400);
    return a;
}

void start_todays_daily(driver::Driver& sim) {
    line(sim, {{"op", "skip_tutorial"}});
    line(sim, {{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});
    Json draw = line(sim, {{"op", "daily"}});
    line(sim, {{"op", "start_daily"}, {"clan", draw["clan"]}, {"region", draw["region"]}, {"setup", draw["setup"]}});
    line(sim, {{"op", "overlay"}, {"action", "continue"}});
}

// Today's daily played by lines (two speeds of steps, a pause) and abandoned: the body the game sent.
Json played_daily() {
    TempDir dir;
    std::vector<std::string> bodies;
    {
        driver::Driver sim(options_for(dir.path(), [&bodies] {
            return std::make_unique<hx::testing::KeepsBodies>(bodies);
        }));
        start_todays_daily(sim);
        line(sim, {{"op", "pause"}, {"hard", false}});
        line(sim, {{"op", "advance"}, {"seconds", 20}});
        line(sim, {{"op", "pause"}, {"hard", true}});
        line(sim, {{"op", "advance"}, {"seconds", 2}});
        line(sim, {{"op", "pause"}, {"hard", false}});
        line(sim, {{"op", "advance"}, {"seconds", 14}, {"step", 0.05}});
        line(sim, {{"op", "menu"}, {"action", "abandon_daily"}});
    }
    EXPECT_EQ(bodies.size(), 1u);
    return bodies.empty() ? Json() : Json::parse(bodies.back());
}

// The row as the service serves it: the body's own fields, the name as the board would show it.
WatchedRun row_of(const Json& body, std::int64_t entry = 7) {
    WatchedRun w;
    w.board = Board::DAILY;
    w.entry = entry;
    w.name = "Sigrid";
    w.score = body["score"].get<std::int64_t>();
    w.won = body["won"].get<int>() == 1;
    std::string error;
    std::optional<RunRecord> run = read_run_json(body["run"], error);
    EXPECT_TRUE(run) << error;
    w.run = run.value_or(RunRecord{});
    return w;
}

// The run's own seconds in its first `frames` frames.
double run_seconds(const RunRecord& run, std::int64_t frames) {
    double s = 0;
    for (const RunSteps& steps : run.steps) {
        const std::int64_t n = std::min(frames, steps.count);
        s += static_cast<double>(n) * steps.dt;
        frames -= n;
        if (frames == 0) break;
    }
    return s;
}

// The watcher's frames of a sixtieth of a second.
void watch_for(RunWatch& w, double seconds) {
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) w.advance(1.0 / 60);
}

struct RunWatchTest : ::testing::Test {
    static void SetUpTestSuite() { body = new Json(played_daily()); }
    static void TearDownTestSuite() { delete body; }
    static Json* body;
};
Json* RunWatchTest::body = nullptr;

TEST_F(RunWatchTest, each_speed_plays_that_many_seconds_of_the_run_a_second_and_a_hold_plays_none) {
    ASSERT_TRUE(body->contains("run"));
    const struct {
        int speed;
        double watched;
    } cases[] = {{1, 2.0}, {4, 2.0}, {16, 1.5}};
    for (const auto& c : cases) {
        RunWatch w(row_of(*body));
        w.set_speed(c.speed);
        EXPECT_EQ(w.speed(), c.speed);
        watch_for(w, c.watched);
        ASSERT_FALSE(w.ended()) << c.speed;
        // Played up to the frame that would pass the time owed: within one frame (0.05 s at most).
        const double played = run_seconds(w.watched().run, w.frame());
        EXPECT_NEAR(played, c.speed * c.watched, 0.051) << c.speed;

        const std::int64_t held_at = w.frame();
        w.toggle_pause();
        watch_for(w, 1.0);
        EXPECT_EQ(w.frame(), held_at) << "held at " << c.speed;
        w.toggle_pause();
        watch_for(w, 0.5);
        EXPECT_NEAR(run_seconds(w.watched().run, w.frame()), played + c.speed * 0.5, 0.051) << c.speed;
    }
}

TEST_F(RunWatchTest, a_stalled_frame_and_a_speed_the_screen_has_not_move_nothing_they_should_not) {
    RunWatch w(row_of(*body));
    w.set_speed(3);
    EXPECT_EQ(w.speed(), 1);
    // The first frame starts the settlement: a change of the replayed screen ends an advance.
    w.advance(1.0 / 60);
    ASSERT_EQ(w.session().logic.screen(), "game");
    const double begun = run_seconds(w.watched().run, w.frame());
    w.advance(30.0);  // a window stalled for half a minute
    EXPECT_NEAR(run_seconds(w.watched().run, w.frame()) - begun, RunWatch::MAX_ADVANCE_SECONDS, 0.051);
    for (double nonsense : {-1.0, 0.0, std::nan("")}) {
        const std::int64_t at = w.frame();
        w.advance(nonsense);
        EXPECT_EQ(w.frame(), at) << nonsense;
    }
}

TEST_F(RunWatchTest, watched_to_its_end_the_run_gives_the_rows_score_and_result) {
    RunWatch w(row_of(*body));
    w.set_speed(16);
    for (int i = 0; i < 60 * 60 && !w.ended(); ++i) w.advance(1.0 / 60);
    ASSERT_TRUE(w.ended());
    EXPECT_EQ(w.result().outcome, ReplayResult::Outcome::SUBMITTED) << w.result().error;
    EXPECT_EQ(w.result().score, (*body)["score"].get<std::int64_t>());
    EXPECT_EQ(w.result().won, (*body)["won"].get<int>());
    EXPECT_TRUE(w.agrees_with_row());
    EXPECT_EQ(w.moon(), (*body)["score"].get<int>()) << "the progress line ends on the row's moons";
    EXPECT_DOUBLE_EQ(w.progress(), 1.0);
    // A row that claims more than its run gives does not agree with it.
    WatchedRun claimed = row_of(*body);
    claimed.score += 1;
    RunWatch other(claimed);
    other.set_speed(16);
    for (int i = 0; i < 60 * 60 && !other.ended(); ++i) other.advance(1.0 / 60);
    ASSERT_TRUE(other.ended());
    EXPECT_FALSE(other.agrees_with_row());
}

TEST_F(RunWatchTest, the_watchers_records_files_and_own_recording_are_untouched_even_mid_daily) {
    TempDir dir;
    std::vector<std::string> bodies;
    driver::Driver sim(options_for(dir.path(), [&bodies] { return std::make_unique<hx::testing::KeepsBodies>(bodies); }));
    start_todays_daily(sim);
    line(sim, {{"op", "advance"}, {"seconds", 3}});
    line(sim, {{"op", "save"}});
    const RunRecord* own = sim.session().data.run_of(GAME_TYPE_DAILY);
    ASSERT_NE(own, nullptr);
    const RunRecord own_before = *own;
    Json state_before = line(sim, {{"op", "state"}});
    const auto files_before = hx::testing::files_of(dir.path());

    Json watched = line(sim, {{"op", "watch"}, {"run", (*body)["run"]}});
    EXPECT_EQ(watched["frames"], row_of(*body).run.frames());
    Json end = line(sim, {{"op", "watch_step"}, {"seconds", 600}, {"speed", 16}});
    ASSERT_TRUE(end["ended"].get<bool>()) << end.dump();
    EXPECT_EQ(end["result"]["score"], (*body)["score"]);

    EXPECT_EQ(*sim.session().data.run_of(GAME_TYPE_DAILY), own_before);
    Json state_after = line(sim, {{"op", "state"}});
    state_before.erase("signals");
    state_after.erase("signals");
    EXPECT_EQ(state_after, state_before);
    EXPECT_EQ(hx::testing::files_of(dir.path()), files_before);
    EXPECT_TRUE(bodies.empty()) << "the watched run's own submission went out: " << bodies.front();
    // The watcher's daily goes on recording its own frames only.
    line(sim, {{"op", "advance"}, {"seconds", 1}});
    EXPECT_EQ(sim.session().data.run_of(GAME_TYPE_DAILY)->frames(), own_before.frames() + 60);
    EXPECT_EQ(sim.session().data.run_of(GAME_TYPE_DAILY)->commands, own_before.commands);
}

// The service as far as the watch asks it: a run for entry 7, none kept for 8, a failure for 9.
class RunService final : public Transport {
  public:
    explicit RunService(std::string run_body) : body_(std::move(run_body)) {}
    void send(HttpRequest request, AnswerHandler on_answer) override {
        HttpAnswer a{true, 500, R"({"error":"database failure"})", {}};
        if (request.url.ends_with("/getDailyRun?entry=7")) a = {true, 200, body_, {}};
        if (request.url.ends_with("/getDailyRun?entry=8")) a = {true, 404, R"({"error":"no_run"})", {}};
        due_.emplace_back(std::move(on_answer), std::move(a));
    }
    void poll() override {
        auto due = std::exchange(due_, {});
        for (auto& [handler, answer] : due) handler(answer);
    }
    std::size_t in_flight() const override { return due_.size(); }

  private:
    std::string body_;
    std::vector<std::pair<AnswerHandler, HttpAnswer>> due_;
};

TEST_F(RunWatchTest, the_driver_fetches_a_rows_run_steps_it_and_names_what_it_could_not_fetch) {
    TempDir dir;
    Json served = {{"entry", 7}, {"name", "Sigr%C3%AD%C3%B0ur"}, {"score", (*body)["score"]},
                   {"won", (*body)["won"]}, {"run", (*body)["run"]}};
    driver::Driver sim(options_for(dir.path(), [&] { return std::make_unique<RunService>(served.dump()); }));

    Json none = Json::parse(sim.handle_line(R"({"op":"watch_step","seconds":1})"));
    EXPECT_FALSE(none["ok"].get<bool>());
    const struct {
        std::int64_t entry;
        const char* failed;
    } missing[] = {{8, "no_run"}, {9, "failed"}};
    for (const auto& m : missing)
        EXPECT_EQ(line(sim, {{"op", "watch"}, {"board", "daily"}, {"entry", m.entry}})["failed"], m.failed) << m.entry;

    Json watched = line(sim, {{"op", "watch"}, {"board", "daily"}, {"entry", 7}});
    EXPECT_EQ(watched["name"], "Sigríður");
    EXPECT_EQ(watched["score"], (*body)["score"]);
    for (const Json& wrong : {Json{{"op", "watch_step"}, {"seconds", 1}, {"speed", 5}},
                              Json{{"op", "watch_step"}, {"seconds", -1}},
                              Json{{"op", "watch"}, {"board", "monthly"}, {"entry", 7}},
                              Json{{"op", "watch"}, {"run", "not a run"}}})
        EXPECT_FALSE(Json::parse(sim.handle_line(wrong.dump()))["ok"].get<bool>()) << wrong.dump();

    Json early = line(sim, {{"op", "watch_step"}, {"seconds", 1}, {"speed", 4}});
    EXPECT_FALSE(early["ended"].get<bool>());
    EXPECT_EQ(early["speed"], 4);
    EXPECT_EQ(early["screen"], "game");
    EXPECT_GT(early["frame"].get<std::int64_t>(), 0);
    Json end = line(sim, {{"op", "watch_step"}, {"seconds", 600}, {"speed", 16}});
    ASSERT_TRUE(end["ended"].get<bool>());
    EXPECT_EQ(end["result"], (Json{{"board", "daily"}, {"score", (*body)["score"]}, {"won", false}}));
    EXPECT_TRUE(end["agrees"].get<bool>());
    EXPECT_EQ(end["moon"], (*body)["score"]);
}

}  // namespace
}  // namespace hx::test
