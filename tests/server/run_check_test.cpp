// The service takes a daily or gauntlet score only when the run it carries plays again to it: a real
// run is taken, and a forged score, a run of another day or mode, a missing, damaged or over-budget
// run each get their own answer, in the check and through the running service.
#include "run_check.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "core/driver/driver.h"
#include "core/run/replay.h"
#include "submission_check.h"
#include "support/played_run.h"
#include "support/service_process.h"

namespace hx::service {
namespace {

using Json = nlohmann::json;

double system_now() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

// A daily of the day of `now`, played a few moons in the driver and abandoned: the body the game sent.
std::string played_daily(double now) {
    auto bodies = testing::posted_bodies(now, [](driver::Driver&, const testing::DriverLine& line) {
        line({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});
        testing::start_todays_daily(line);
        line({{"op", "overlay"}, {"action", "continue"}});
        line({{"op", "pause"}, {"hard", false}});  // a settlement begins paused
        line({{"op", "advance"}, {"seconds", 40}});
        line({{"op", "menu"}, {"action", "abandon_daily"}});
    });
    return bodies.empty() ? std::string() : bodies.back();
}

// The week's first gauntlet mission, played a little and abandoned: a lost first attempt.
std::string abandoned_gauntlet(double now) {
    auto bodies = testing::posted_bodies(now, [](driver::Driver&, const testing::DriverLine& line) {
        nlohmann::json m = line({{"op", "gauntlet_select"}})["missions"][0];
        line({{"op", "start_gauntlet"}, {"quest", m["quest"]}, {"region", m["region"]}, {"clan", m["clan"]}});
        line({{"op", "overlay"}, {"action", "continue"}});
        line({{"op", "pause"}, {"hard", false}});
        line({{"op", "advance"}, {"seconds", 20}});
        line({{"op", "menu"}, {"action", "abandon_gauntlet"}});
    });
    return bodies.empty() ? std::string() : bodies.back();
}

const double fixed_day = 1800360000.0;  // 2027-01-19, noon UTC

// The body as the player numbered `player` would send it, with its run left as it was.
void sent_by(Json& body, int player) {
    Json other = Json::parse(testing::as_player(body.dump(), player));
    body["uuid"] = other["uuid"];
    body["hash"] = other["hash"];
}

struct RunCheck : ::testing::Test {
    static void SetUpTestSuite() { real_body = new std::string(played_daily(fixed_day)); }
    static void TearDownTestSuite() { delete real_body; }
    static std::string* real_body;

    CheckResult check(const Json& body, double now = fixed_day, double budget = 2.0) {
        CheckResult form =
            check_submission(Board::DAILY, body.dump(), default_leaderboard_settings().check_text);
        if (!form.submission) return form;
        return check_run(*form.submission, form.submission->run, now, RunCheckOptions{budget});
    }
    Json real() const { return Json::parse(*real_body); }
};
std::string* RunCheck::real_body = nullptr;

TEST_F(RunCheck, a_real_run_gives_its_score_and_is_taken) {
    Json body = real();
    ASSERT_TRUE(body.contains("run"));
    EXPECT_GT(body["score"].get<int>(), 0);
    CheckResult r = check(body);
    EXPECT_EQ(r.status, 200) << r.error;
    ASSERT_TRUE(r.submission);
    EXPECT_EQ(r.submission->score, body["score"].get<int>());
    // A service told to take any day takes it the next day too (the fixed-day tests run so).
    CheckResult late =
        check_run(*r.submission, r.submission->run, fixed_day + 86400, RunCheckOptions{2.0, false});
    EXPECT_EQ(late.status, 200) << late.error;
}

TEST_F(RunCheck, each_kind_of_false_score_gets_its_own_answer) {
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        double now;
        double budget;
        int status;
        const char* key;
    } cases[] = {
        {"a score of none at all", [](Json& b) { b["score"] = 0; }, fixed_day, 2.0, 422,
         "run_score_mismatch"},
        {"a loss made a win", [](Json& b) { b["won"] = 1; }, fixed_day, 2.0, 422, "run_result_mismatch"},
        {"one moon more", [](Json& b) { b["score"] = b["score"].get<int>() + 1; }, fixed_day, 2.0, 422,
         "run_score_mismatch"},
        {"another player's run sent as one's own", [](Json& b) { sent_by(b, 7); }, fixed_day, 2.0, 422,
         "run_player_mismatch"},
        {"no run", [](Json& b) { b.erase("run"); }, fixed_day, 2.0, 400, "run_missing"},
        {"a run that is no run", [](Json& b) { b["run"] = "replay me"; }, fixed_day, 2.0, 400,
         "run_malformed"},
        {"a run of too many frames", [](Json& b) { b["run"]["steps"][0][0] = 1e9; }, fixed_day, 2.0, 400,
         "run_malformed"},
        {"a run of the gauntlet", [](Json& b) { b["run"]["mode"] = "gauntlet"; }, fixed_day, 2.0, 422,
         "run_mismatch"},
        {"yesterday's run", [](Json&) {}, fixed_day + 86400, 2.0, 422, "run_wrong_period"},
        {"a run cut before its end",
         [](Json& b) { b["run"]["commands"].erase(b["run"]["commands"].size() - 1); }, fixed_day, 2.0, 422,
         "run_unfinished"},
        {"a request the game refuses",
         [](Json& b) {
             b["run"]["commands"][1][2] = {{"op", "close"}, {"key", "home"}};
         },
         fixed_day, 2.0, 422, "run_refused"},
        {"no time to play it", [](Json&) {}, fixed_day, 1e-9, 422, "run_over_budget"},
    };
    for (const auto& c : cases) {
        Json body = real();
        c.change(body);
        CheckResult r = check(body, c.now, c.budget);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.error, c.key) << c.what;
        EXPECT_FALSE(r.submission) << c.what;
    }
}

// The run names its player (the profile it began with): the same run counts for that player only.
TEST_F(RunCheck, a_run_counts_for_the_player_its_profile_names) {
    Json theirs = Json::parse(testing::as_player(real().dump(), 7));
    CheckResult r = check(theirs);
    EXPECT_EQ(r.status, 200) << r.error;
    Json mine = theirs;
    sent_by(mine, 8);
    EXPECT_EQ(check(mine).error, "run_player_mismatch");
}

// A gauntlet attempt claims its number too: the replay plays the week's missions from the profile the
// attempt began with, and sends the number that profile gives.
TEST(RunCheckGauntlet, an_attempt_is_taken_only_with_its_own_number_week_and_score) {
    const std::string body = abandoned_gauntlet(fixed_day);
    ASSERT_FALSE(body.empty());
    auto check = [](const Json& b, double now) {
        CheckResult form =
            check_submission(Board::GAUNTLET, b.dump(), default_leaderboard_settings().check_text);
        if (!form.submission) return form;
        return check_run(*form.submission, form.submission->run, now, RunCheckOptions{});
    };
    const struct {
        const char* what;
        std::function<void(Json&)> change;
        double now;
        int status;
        const char* key;
    } cases[] = {
        {"the attempt as sent", [](Json&) {}, fixed_day, 200, ""},
        {"a first attempt sent as the second", [](Json& b) { b["attempt"] = 2; }, fixed_day, 422,
         "run_attempt_mismatch"},
        {"a lost attempt given a score",
         [](Json& b) {
             b["score"] = 40;
             b["won"] = 1;
         },
         fixed_day, 422, "run_score_mismatch"},
        {"last week's attempt", [](Json&) {}, fixed_day + 7 * 86400, 422, "run_wrong_period"},
        {"a daily's run", [](Json& b) { b["run"]["mode"] = "daily"; }, fixed_day, 422, "run_mismatch"},
    };
    for (const auto& c : cases) {
        Json b = Json::parse(body);
        ASSERT_EQ(b["attempt"], 1);
        ASSERT_EQ(b["won"], 0);
        c.change(b);
        CheckResult r = check(b, c.now);
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_EQ(r.error, c.key) << c.what;
    }
}

// The service checks submissions on several threads at once: each replay stands on its own.
TEST_F(RunCheck, runs_checked_on_many_threads_at_once_each_give_their_own_answer) {
    Json forged = real();
    forged["score"] = forged["score"].get<int>() + 3;
    std::vector<int> statuses(8, 0);
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { statuses[i] = check(i % 2 == 0 ? real() : forged).status; });
    for (auto& t : threads) t.join();
    for (int i = 0; i < 8; ++i) EXPECT_EQ(statuses[i], i % 2 == 0 ? 200 : 422) << i;
}

// The real service on a scratch database, and today's daily as the game sent it.
struct RunCheckService : ::testing::Test {
    std::filesystem::path dir = testing::fresh_temp_dir("run-service");
    std::string body = played_daily(system_now());
    testing::ServiceProcess service{dir / "boards.db"};
    httplib::Client http{"127.0.0.1", service.port()};

    void SetUp() override {
        ASSERT_FALSE(body.empty());
        ASSERT_TRUE(service.running());
        http.set_read_timeout(10, 0);
    }
    void TearDown() override {
        EXPECT_EQ(service.stop(), 0);
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

TEST_F(RunCheckService, the_running_service_takes_a_real_daily_and_refuses_a_forged_one) {
    Json forged = Json::parse(body);
    forged["score"] = 0;
    forged["name"] = "Forged";
    auto refused = http.Post("/saveDaily_v2", forged.dump(), "text/plain");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 422);
    EXPECT_EQ(Json::parse(refused->body), (Json{{"error", "run_score_mismatch"}}));

    auto taken = http.Post("/saveDaily_v2", body, "text/plain");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);
    Json board = Json::parse(taken->body);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["score"], Json::parse(body)["score"]);
    EXPECT_NE(board[0]["name"], "Forged");
}

// What a board row names is served: the run the service played, which plays again to the row's score;
// a copy of it under another player's name is refused with its own answer.
TEST_F(RunCheckService, a_taken_run_is_served_by_its_rows_entry_and_a_copy_of_it_is_refused) {
    auto taken = http.Post("/saveDaily_v2", body, "text/plain");
    ASSERT_TRUE(taken);
    ASSERT_EQ(taken->status, 200) << taken->body;
    Json row = Json::parse(taken->body).at(0);
    ASSERT_TRUE(row["entry"].is_number_integer()) << row;
    const std::string entry = std::to_string(row["entry"].get<std::int64_t>());

    auto served = http.Get("/getDailyRun?entry=" + entry);
    ASSERT_TRUE(served);
    ASSERT_EQ(served->status, 200);
    Json answer = Json::parse(served->body);
    EXPECT_EQ(answer["entry"], row["entry"]);
    EXPECT_EQ(answer["name"], row["name"]);
    EXPECT_EQ(answer["score"], row["score"]);
    std::string error;
    auto run = read_run_json(nlohmann::ordered_json(answer["run"]), error);
    ASSERT_TRUE(run) << error;
    ReplayResult replayed = replay_run(*run);
    ASSERT_EQ(replayed.outcome, ReplayResult::Outcome::SUBMITTED) << replayed.error;
    EXPECT_EQ(replayed.score, row["score"].get<std::int64_t>());

    // The same run sent again: by another player (the run names its own player), or by its player
    // under another name and salt (the board keeps one entry a run).
    const struct {
        const char* uuid;
        const char* salt;
        const char* error;
    } copies[] = {
        {"11111111-2222-4333-8444-555555555555", nullptr, "run_player_mismatch"},
        {nullptr, "other", "run_copied"},
    };
    for (const auto& c : copies) {
        Json copy = Json::parse(body);
        if (c.uuid) copy["uuid"] = c.uuid;
        if (c.salt) {
            const int salt = std::stoi(copy["salt"].get<std::string>());
            copy["salt"] = std::to_string(salt == SALT_MIN ? salt + 1 : salt - 1);
        }
        copy["name"] = "Copier";
        copy["hash"] = salted_hash(copy["uuid"].get<std::string>(), default_leaderboard_settings().check_text,
                                   copy["salt"].get<std::string>());
        auto refused = http.Post("/saveDaily_v2", copy.dump(), "text/plain");
        ASSERT_TRUE(refused) << c.error;
        EXPECT_EQ(refused->status, 422) << c.error;
        EXPECT_EQ(Json::parse(refused->body), (Json{{"error", c.error}}));
    }
    // The owner's retry of the very same body is still answered with the board.
    auto retried = http.Post("/saveDaily_v2", body, "text/plain");
    ASSERT_TRUE(retried);
    EXPECT_EQ(retried->status, 200);
    EXPECT_EQ(Json::parse(retried->body).size(), 1u);

    const struct {
        std::string path;
        int status;
    } asked[] = {
        {"/getDailyRun?entry=" + std::to_string(row["entry"].get<std::int64_t>() + 1000), 404},
        {"/getGauntletRun?entry=" + entry, 404},  // an entry of another board
        {"/getDailyRun?entry=abc", 400},
        {"/getDailyRun?entry=-1", 400},
        {"/getDailyRun?entry=0" + entry, 400},
        {"/getDailyRun?entry=99999999999999999999", 400},
        {"/getDailyRun", 400},
        {"/getDailyRun?entry=" + entry + "&entry=" + entry + "0", 400},
        {"/getDailyRun?entry=" + entry + "&name=x", 400},
        {"/getMonthlyRun?entry=" + entry, 404},  // the monthly board keeps no runs
    };
    for (const auto& a : asked) {
        auto r = http.Get(a.path);
        ASSERT_TRUE(r) << a.path;
        EXPECT_EQ(r->status, a.status) << a.path << ": " << r->body;
    }
}

}  // namespace
}  // namespace hx::service
