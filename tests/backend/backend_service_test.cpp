// The leaderboard client over libcurl against the local service and small loopback servers.
#include <gtest/gtest.h>

#include <mutex>
#include <nlohmann/json.hpp>

#include "core/backend/backend.h"
#include "core/backend/wait.h"
#include "platform/curl_transport.h"
#include "support/local_http.h"
#include "support/service_process.h"

namespace hx {
namespace {

// Counts what goes through to the real transport, so a test can tell a cached answer from a request.
class CountingTransport final : public Transport {
  public:
    explicit CountingTransport(Transport& inner) : inner_(inner) {}
    void send(HttpRequest request, AnswerHandler on_answer) override {
        sent.push_back(request);
        inner_.send(std::move(request), std::move(on_answer));
    }
    void poll() override { inner_.poll(); }
    std::size_t in_flight() const override { return inner_.in_flight(); }
    void wait(int max_ms) override { inner_.wait(max_ms); }
    std::vector<HttpRequest> sent;

  private:
    Transport& inner_;
};

struct Player {
    ProfileRecord profile;
    SagaRecord saga;
    int saves = 0;
    int retry_questions = 0;
    bool say_yes = false;
    std::vector<BoardList> loaded;
    int failed = 0;
    CurlTransport curl;
    CountingTransport transport{curl};
    std::unique_ptr<Backend> backend;
    Connection c1, c2;

    Player(const std::string& url, const std::string& uuid, const std::string& name, double timeout = 10.0) {
        profile.uuid = uuid;
        profile.name = name;
        LeaderboardSettings settings = default_leaderboard_settings();
        settings.base_url = url;
        settings.timeout_seconds = timeout;
        BackendHooks hooks;
        hooks.profile = [this] { return &profile; };
        hooks.save_profile = [this] { ++saves; };
        hooks.saga = [this] { return &saga; };
        hooks.day_string = [] { return std::string("2026-12-30"); };
        hooks.randi_range = [](int lo, int hi) { return (lo + hi) / 3; };
        hooks.confirm_retry = [this](const std::string&) {
            ++retry_questions;
            if (say_yes) backend->send_data();
        };
        backend = std::make_unique<Backend>(transport, settings, hooks);
        c1 = backend->data_loaded.connect([this](const BoardList& l) { loaded.push_back(l); });
        c2 = backend->data_failed.connect([this] { ++failed; });
    }
    // Polls until `events` outcomes (loads and failures together) have arrived; at most 10 s.
    bool pump(std::size_t events) {
        return pump_until(
            transport, [&] { return loaded.size() + static_cast<std::size_t>(failed) >= events; }, 10.0);
    }
};

constexpr const char* UUID_A = "11111111-2222-4333-8444-555555555555";
constexpr const char* UUID_B = "66666666-7777-4888-9999-aaaaaaaaaaaa";

struct ServiceFixture : ::testing::Test {
    // Scores made up here have no runs to play: the client's own paths are what these tests are about.
    testing::ServiceProcess service{testing::fresh_temp_dir("backend") / "boards.db", {"--trust-scores"}};
    void SetUp() override { ASSERT_TRUE(service.running()); }
    void TearDown() override { EXPECT_EQ(service.stop(), 0); }
};

TEST_F(ServiceFixture, a_daily_is_submitted_once_and_loaded_back_by_another_player) {
    Player a(service.url(), UUID_A, "\u00c5sa \u00de\u00f3rsd\u00f3ttir \u5317\u6b27");
    a.backend->submit_daily(37, true);
    EXPECT_EQ(a.profile.daily.time, "2026-12-30");
    EXPECT_EQ(a.profile.daily.score, "37");
    // The name travels percent-encoded.
    EXPECT_NE(a.backend->unsent()->body.find("%C3%85sa%20%C3%9E%C3%B3rsd%C3%B3ttir%20%E5%8C%97%E6%AC%A7"),
              std::string::npos);
    ASSERT_TRUE(a.pump(1));
    ASSERT_EQ(a.failed, 0);
    ASSERT_EQ(a.loaded.size(), 1u);
    EXPECT_FALSE(a.backend->unsent());
    // Another daily of the same player on the same day does not replace the first.
    a.backend->submit_daily(5, true);
    ASSERT_TRUE(a.pump(2));

    Player b(service.url(), UUID_B, "Bj\u00f6rn");
    b.backend->submit_daily(12, false);
    ASSERT_TRUE(b.pump(1));
    Player reader(service.url(), "cccccccc-dddd-4eee-afff-000000000000", "Reader");
    reader.backend->get_daily();
    ASSERT_TRUE(reader.pump(1));
    ASSERT_EQ(reader.loaded.size(), 1u);
    const BoardList& list = reader.loaded[0];
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "\u00c5sa \u00de\u00f3rsd\u00f3ttir \u5317\u6b27");  // decoded for the row
    EXPECT_EQ(list[0].won, true);
    EXPECT_EQ(list[0].score, 37);
    EXPECT_EQ(list[1].name, "Bj\u00f6rn");
    EXPECT_EQ(list[1].won, false);
}

TEST_F(ServiceFixture, the_second_load_comes_from_the_cache_without_a_request) {
    Player p(service.url(), UUID_A, "Sigrid");
    p.backend->get_monthly();
    ASSERT_TRUE(p.pump(1));
    EXPECT_EQ(p.transport.sent.size(), 1u);
    p.backend->get_monthly();
    EXPECT_EQ(p.loaded.size(), 2u);  // within the call
    EXPECT_EQ(p.transport.sent.size(), 1u);
    EXPECT_EQ(p.loaded[1], p.loaded[0]);
}

TEST_F(ServiceFixture, a_load_waits_while_a_submission_to_that_board_is_under_way) {
    Player p(service.url(), UUID_A, "Sigrid");
    p.saga.hagalaz = 4;
    p.backend->submit_monthly(301);
    p.backend->get_monthly();
    EXPECT_EQ(p.transport.sent.size(), 1u);  // the POST only
    ASSERT_TRUE(p.pump(1));
    ASSERT_EQ(p.loaded.size(), 1u);
    ASSERT_EQ(p.loaded[0].size(), 1u);
    EXPECT_EQ(p.loaded[0][0].score, 301);
    EXPECT_EQ(p.loaded[0][0].hagalaz, 4);
    p.backend->get_monthly();  // now cached
    EXPECT_EQ(p.transport.sent.size(), 1u);
}

TEST_F(ServiceFixture, gauntlet_attempts_all_reach_the_board) {
    Player p(service.url(), UUID_A, "Sigrid");
    for (int score : {0, 88, 61}) {
        p.profile.gauntlet.attempts.push_back(score);
        p.backend->submit_gauntlet();
        ASSERT_TRUE(p.pump(p.loaded.size() + 1));
    }
    ASSERT_EQ(p.failed, 0);
    const BoardList& board = p.loaded.back();
    ASSERT_EQ(board.size(), 3u);
    EXPECT_EQ(board[0].score, 61);
    EXPECT_EQ(board[0].attempt, 3);
    EXPECT_EQ(board[2].score, 0);
    EXPECT_EQ(board[2].attempt, 1);
}

TEST(BackendOverHttp, a_500_fails_and_the_confirmed_retry_sends_the_identical_body) {
    testing::LocalHttpServer http;
    std::mutex m;
    std::vector<std::string> bodies;
    http.server().Post("/saveGauntlet", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(m);
        bodies.push_back(req.body);
        if (bodies.size() == 1) {
            res.status = 500;
            res.set_content("busy", "text/plain");
        } else {
            res.set_content(R"([{"name":"Sigrid","attempt":1,"score":70}])", "application/json");
        }
    });
    ASSERT_TRUE(http.start());
    Player p(http.url(), UUID_A, "Sigrid");
    p.say_yes = true;
    p.profile.gauntlet.attempts = {70};
    p.backend->submit_gauntlet();
    ASSERT_TRUE(p.pump(2));
    EXPECT_EQ(p.failed, 1);
    EXPECT_EQ(p.retry_questions, 1);
    ASSERT_EQ(p.loaded.size(), 1u);
    EXPECT_EQ(p.loaded[0][0].score, 70);
    std::lock_guard lock(m);
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0], bodies[1]);
    EXPECT_FALSE(p.backend->unsent());
}

TEST(BackendOverHttp, a_service_that_never_answers_times_out_into_data_failed) {
    testing::SilentListener silent;
    ASSERT_GT(silent.port(), 0);
    Player p(silent.url(), UUID_A, "Sigrid", 0.3);
    p.backend->submit_daily(20, true);
    ASSERT_TRUE(p.pump(1));
    EXPECT_EQ(p.failed, 1);
    EXPECT_EQ(p.retry_questions, 1);
    EXPECT_TRUE(p.backend->unsent());
    EXPECT_EQ(p.profile.daily.score, "20");  // the profile keeps its own record regardless
}

TEST(BackendOverHttp, nothing_a_server_answers_makes_the_client_crash) {
    testing::LocalHttpServer http;
    const std::vector<std::pair<int, std::string>> answers = {
        {200, ""},
        {200, "{}"},
        {200, "[[[[[[[[[[[[[["},
        {200, "[{\"name\":\"%\",\"score\":1e999"},
        {200, "[{\"name\":\"\\ud800\"}"},
        {200, "\xff\xfe\x00["},
        {204, ""},
        {301, "[]"},
        {404, "[]"},
        {500, "[]"},
        // The last one is a list after all, if a strange one: deeply nested, no entries.
        {200, std::string(300000, '[') + std::string(300000, ']')},
    };
    std::atomic<std::size_t> next{0};
    http.server().Get("/getDailyLeaderboard_v2", [&](const httplib::Request&, httplib::Response& res) {
        auto [status, body] = answers[next++ % answers.size()];
        res.status = status;
        res.set_content(body, "application/json");
    });
    ASSERT_TRUE(http.start());
    Player p(http.url(), UUID_A, "Sigrid");
    for (std::size_t i = 0; i < answers.size(); ++i) {
        p.backend->get_daily();
        if (p.backend->cached(Board::DAILY)) break;  // a list was taken: later loads come from the cache
        ASSERT_TRUE(p.pump(i + 1)) << i;
    }
    EXPECT_EQ(p.failed, static_cast<int>(answers.size()) - 1);
    ASSERT_EQ(p.loaded.size(), 1u);
    EXPECT_TRUE(p.loaded[0].empty());
}

}  // namespace
}  // namespace hx
