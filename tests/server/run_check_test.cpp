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
#include "core/driver/driver.h"
#include "submission_check.h"
#include "support/keeps_bodies.h"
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
    std::filesystem::path dir = testing::fresh_temp_dir("run-check");
    std::vector<std::string> bodies;
    {
        driver::Options options;
        options.data_dir = dir;
        options.now = now;
        options.local_seconds = 36000;
        options.leaderboard_url = "http://127.0.0.1:9";
        options.make_transport = [&bodies] { return std::make_unique<testing::KeepsBodies>(bodies); };
        driver::Driver sim(options);
        auto line = [&](const Json& j) { return Json::parse(sim.handle_line(j.dump())); };
        line({{"op", "skip_tutorial"}});
        line({{"op", "setting"}, {"section", "gameplay"}, {"key", "speed_index"}, {"value", 2}});
        Json draw = line({{"op", "daily"}});
        line({{"op", "start_daily"},
              {"clan", draw["clan"]},
              {"region", draw["region"]},
              {"setup", draw["setup"]}});
        line({{"op", "overlay"}, {"action", "continue"}});
        line({{"op", "pause"}, {"hard", false}});  // a settlement begins paused
        line({{"op", "advance"}, {"seconds", 40}});
        line({{"op", "menu"}, {"action", "abandon_daily"}});
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return bodies.empty() ? std::string() : bodies.back();
}

const double fixed_day = 1800360000.0;  // 2027-01-19, noon UTC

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
        {"a score of none at all", [](Json& b) { b["score"] = 0; }, fixed_day, 2.0, 422, "run_mismatch"},
        {"a loss made a win", [](Json& b) { b["won"] = 1; }, fixed_day, 2.0, 422, "run_mismatch"},
        {"one moon more", [](Json& b) { b["score"] = b["score"].get<int>() + 1; }, fixed_day, 2.0, 422,
         "run_mismatch"},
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

TEST(RunCheckService, the_running_service_takes_a_real_daily_and_refuses_a_forged_one) {
    std::filesystem::path dir = testing::fresh_temp_dir("run-service");
    std::string body = played_daily(system_now());
    ASSERT_FALSE(body.empty());
    testing::ServiceProcess service(dir / "boards.db");
    ASSERT_TRUE(service.running());
    httplib::Client http("127.0.0.1", service.port());
    http.set_read_timeout(10, 0);

    Json forged = Json::parse(body);
    forged["score"] = 0;
    forged["name"] = "Forged";
    auto refused = http.Post("/saveDaily_v2", forged.dump(), "text/plain");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 422);
    EXPECT_EQ(Json::parse(refused->body), (Json{{"error", "run_mismatch"}}));

    auto taken = http.Post("/saveDaily_v2", body, "text/plain");
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->status, 200);
    Json board = Json::parse(taken->body);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0]["score"], Json::parse(body)["score"]);
    EXPECT_NE(board[0]["name"], "Forged");
    EXPECT_EQ(service.stop(), 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace
}  // namespace hx::service
