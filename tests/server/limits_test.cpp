// The service in front of the internet: an address or a player that asks too often is told when to
// come back, and only the proxy may say who the client is.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "support/service_process.h"

namespace hx {
namespace {

struct Answer {
    int status = -1;
    std::string retry_after;
};

Answer get(int port, const std::string& forwarded_for = {}) {
    httplib::Client c("127.0.0.1", port);
    httplib::Headers headers;
    if (!forwarded_for.empty()) headers.emplace("X-Forwarded-For", forwarded_for);
    auto res = c.Get(board_info(Board::DAILY).load_path, headers);
    if (!res) return {};
    return {res->status, res->get_header_value("Retry-After")};
}

std::string daily_body(int player, int salt) {
    SubmissionFields f;
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "%08x-0000-4000-8000-000000000000", player);
    f.uuid = uuid;
    f.name = "P" + std::to_string(player);
    f.salt = salt;
    f.score = 10 + salt % 7;
    f.won = 1;
    return submission_body(Board::DAILY, f, default_leaderboard_settings().check_text);
}

TEST(RateLimits, an_address_over_its_burst_is_answered_429_with_retry_after_and_served_again_later) {
    testing::ServiceProcess service(testing::fresh_temp_dir("limits") / "boards.db",
                                    {"--trust-scores", "--rate-per-address", "2", "--burst-per-address", "3"});
    ASSERT_TRUE(service.running());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(get(service.port()).status, 200) << i;
    Answer over = get(service.port());
    EXPECT_EQ(over.status, 429);
    EXPECT_EQ(over.retry_after, "1");
    std::this_thread::sleep_for(std::chrono::milliseconds(600));  // two a second: one more by now
    EXPECT_EQ(get(service.port()).status, 200);
}

TEST(RateLimits, only_the_trusted_proxy_names_the_client_and_its_clients_are_limited_apart) {
    const std::vector<std::string> limits = {"--trust-scores", "--rate-per-address", "0.01", "--burst-per-address", "1"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), limits.begin(), limits.end());
        return more;
    };
    // Behind the proxy (here the loopback): each client it names has a bucket of its own.
    testing::ServiceProcess behind(testing::fresh_temp_dir("limits") / "boards.db",
                                   with({"--trusted-proxy", "127.0.0.1"}));
    ASSERT_TRUE(behind.running());
    EXPECT_EQ(get(behind.port(), "203.0.113.5").status, 200);
    EXPECT_EQ(get(behind.port(), "203.0.113.5").status, 429);
    EXPECT_EQ(get(behind.port(), "203.0.113.6").status, 200);
    // A client's own X-Forwarded-For before the proxy's entry changes nothing: the last one counts.
    EXPECT_EQ(get(behind.port(), "198.51.100.1, 203.0.113.5").status, 429);

    // Any other peer's header is its own claim, ignored: it is limited by its real address.
    testing::ServiceProcess open(testing::fresh_temp_dir("limits") / "boards.db",
                                 with({"--trusted-proxy", "127.0.0.2"}));
    ASSERT_TRUE(open.running());
    EXPECT_EQ(get(open.port(), "203.0.113.5").status, 200);
    EXPECT_EQ(get(open.port(), "203.0.113.6").status, 429);
}

TEST(RateLimits, a_player_over_the_hourly_count_is_refused_until_the_hour_turns_while_others_are_served) {
    testing::ServiceProcess service(testing::fresh_temp_dir("limits") / "boards.db",
                                    {"--trust-scores", "--rate-per-address", "0", "--per-player-hour", "2"});
    ASSERT_TRUE(service.running());
    httplib::Client c("127.0.0.1", service.port());
    const std::string path = board_info(Board::DAILY).submit_path;
    EXPECT_EQ(c.Post(path, daily_body(1, 200), "text/plain")->status, 200);
    EXPECT_EQ(c.Post(path, daily_body(1, 201), "text/plain")->status, 200);
    auto over = c.Post(path, daily_body(1, 202), "text/plain");
    ASSERT_TRUE(over);
    EXPECT_EQ(over->status, 429);
    int wait = std::atoi(over->get_header_value("Retry-After").c_str());
    EXPECT_GT(wait, 3500);
    EXPECT_LE(wait, 3600);
    EXPECT_NE(over->body.find("too many submissions"), std::string::npos);
    EXPECT_EQ(c.Post(path, daily_body(2, 202), "text/plain")->status, 200);
}

}  // namespace
}  // namespace hx
