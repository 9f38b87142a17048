// The service as the game meets it: the binary started on a free loopback port, spoken to over HTTP.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sqlite3.h>

#include <atomic>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "support/service_process.h"

namespace hx {
namespace {

using Json = nlohmann::ordered_json;

// Only the first eight hex digits vary, so player 255 becomes 000000ff-0000-4000-8000-000000000000
// and two different players never share a uuid. The fixed digits keep the version 4 shape.
std::string uuid_of(int player) {
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "%08x-0000-4000-8000-000000000000", player);
    return uuid;
}

// Derives the remaining values from the player number so that they stay in range for any player
// from 0 up: hagalaz 0 to 4, attempt 1 to 3. Player 7 gets hagalaz 2 and attempt 2. A score of 0
// is sent as a loss.
SubmissionFields fields(int player, int salt, std::int64_t score) {
    SubmissionFields f;
    f.uuid = uuid_of(player);
    f.name = "Player " + std::to_string(player);
    f.salt = salt;
    f.score = score;
    f.won = score > 0 ? 1 : 0;
    f.hagalaz = player % 5;
    f.attempt = 1 + player % 3;
    return f;
}

// Hashes with the check text of the default settings, so the body passes only where the service
// expects that same text.
std::string body(Board board, const SubmissionFields& f) {
    return submission_body(board, f, default_leaderboard_settings().check_text);
}

// GoogleTest builds a new fixture for each test, so each starts on an empty database folder. The
// folder belongs to the fixture and not to the process, which is what lets a test stop the service
// and start it again on the same boards.db.
struct ServiceFixture : ::testing::Test {
    std::filesystem::path dir = testing::fresh_temp_dir("service");
    std::unique_ptr<testing::ServiceProcess> service;

    void SetUp() override { start(); }
    // The new process is started before the assignment releases the old one. A test that restarts
    // must therefore call stop() first, or two processes would have the file open together.
    void start() {
        // These bodies carry no runs and far more than one address may send: the store's own paths are
        // tested here; the runs' check and the limits have tests of their own.
        service = std::make_unique<testing::ServiceProcess>(
            dir / "boards.db", std::vector<std::string>{"--trust-scores", "--rate-per-address", "0"});
        // In SetUp a failure here skips the test body. Called from within a test it only leaves
        // start(), and the test runs on.
        ASSERT_TRUE(service->running());
    }
    // Made anew for each request, so it picks up the port of the current process after a restart.
    // The timeouts turn a hung service into a failed request after seconds.
    httplib::Client client() {
        httplib::Client c("127.0.0.1", service->port());
        c.set_connection_timeout(5, 0);
        c.set_read_timeout(5, 0);
        return c;
    }
    // Returns -1 when no HTTP answer came, which no expected status equals; the answer text is
    // then left as it was.
    int post(const std::string& path, const std::string& text, std::string* answer = nullptr) {
        auto res = client().Post(path.c_str(), text, "text/plain");
        if (!res) return -1;
        if (answer) *answer = res->body;
        return res->status;
    }
    // Neither failure throws: no answer gives a JSON null, and an unparsable body gives a
    // discarded value that compares equal to nothing, so the caller's EXPECT_EQ reports it.
    Json get(const char* path) {
        auto res = client().Get(path);
        EXPECT_TRUE(res);
        if (!res) return nullptr;
        EXPECT_EQ(res->status, 200);
        return Json::parse(res->body, nullptr, false);
    }
};

TEST_F(ServiceFixture, starts_answers_every_board_and_stops_cleanly_on_sigterm) {
    ::testing::Test::RecordProperty("start_seconds", std::to_string(service->start_seconds()));
    for (const auto& info : BOARDS) EXPECT_EQ(get(info.load_path), Json::array()) << info.load_path;
    EXPECT_EQ(service->stop(), 0);
}

TEST_F(ServiceFixture, a_submission_is_answered_with_its_board_and_survives_a_restart) {
    std::string answer;
    auto f = fields(1, 321, 44);
    // Letters outside ASCII and a space, to follow the name's encoding through storage: U+00C5 is
    // the UTF-8 bytes C3 85, U+5317 is E5 8C 97, and the space becomes %20. The board hands the
    // name back still escaped.
    f.name = "\u00c5sa \u5317";
    ASSERT_EQ(post("/saveDaily_v2", body(Board::DAILY, f), &answer), 200);
    Json expected = Json::parse(R"([{"name":"%C3%85sa%20%E5%8C%97","won":1,"score":44}])");
    EXPECT_EQ(Json::parse(answer), expected);
    // The same body again (a retry) leaves the board as it was.
    ASSERT_EQ(post("/saveDaily_v2", body(Board::DAILY, f), &answer), 200);
    EXPECT_EQ(Json::parse(answer), expected);

    ASSERT_EQ(service->stop(), 0);
    start();
    EXPECT_EQ(get("/getDailyLeaderboard_v2"), expected);
    // The daily result must not show up on another board.
    EXPECT_EQ(get("/getMonthlyLeaderboard_v2"), Json::array());
}

TEST_F(ServiceFixture, refuses_wrong_hashes_malformed_oversized_bodies_and_long_names) {
    auto f = fields(2, 500, 30);
    Json wrong_hash = Json::parse(body(Board::GAUNTLET, f));
    // Same uuid and same salt as the body, so the check text is the only thing wrong and the
    // answer is 403, where a malformed body gets 400.
    wrong_hash["hash"] = salted_hash(f.uuid, "not-the-check!", "500");
    EXPECT_EQ(post("/saveGauntlet", wrong_hash.dump()), 403);

    EXPECT_EQ(post("/saveGauntlet", "{\"salt\": "), 400);
    EXPECT_EQ(post("/saveGauntlet", body(Board::DAILY, f)), 400);  // a daily body on the gauntlet path

    Json long_name = Json::parse(body(Board::MONTHLY, f));
    long_name["name"] = std::string(200, 'n');
    EXPECT_EQ(post("/saveMonthly_v2", long_name.dump()), 400);

    std::string big = body(Board::DAILY, f);
    // Inserted just after the opening brace, which keeps the body valid JSON while adding 71,680
    // spaces.
    big.insert(1, "\"pad\":\"" + std::string(70 * 1024, ' ') + "\",");
    int big_status = post("/saveDaily_v2", big);
    EXPECT_TRUE(big_status == 413 || big_status == 400) << big_status;

    // A path answers to one method only, and the name without its version suffix is no path at
    // all.
    EXPECT_EQ(client().Get("/saveDaily_v2")->status, 404);
    EXPECT_EQ(client().Get("/getDailyLeaderboard")->status, 404);
    EXPECT_EQ(post("/getDailyLeaderboard_v2", body(Board::DAILY, f)), 404);

    // None of the refused bodies may have left a row behind.
    for (const auto& info : BOARDS) EXPECT_EQ(get(info.load_path), Json::array()) << info.load_path;
}

// Eight clients at once, each sending its share of 10,000 distinct submissions over all three boards
// and resending every tenth body as a player's retry would.
TEST_F(ServiceFixture, ten_thousand_concurrent_submissions_are_all_stored_once) {
    constexpr int CLIENTS = 8;
    constexpr int TOTAL = 10000;
    std::atomic<int> refused{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        clients.emplace_back([&, c] {
            // One connection per thread, kept open across its 1,250 bodies.
            httplib::Client http("127.0.0.1", service->port());
            http.set_keep_alive(true);
            http.set_tcp_nodelay(true);
            http.set_read_timeout(10, 0);
            // Client c takes c, c + 8, c + 16 and so on, so no two clients send the same player.
            // As 8 and 3 share no factor, each client still reaches all three boards.
            for (int i = c; i < TOTAL; i += CLIENTS) {
                Board board = BOARDS[i % 3].board;
                // Player i sends one submission: distinct uuids keep every daily and saga row visible.
                std::string text = body(board, fields(i, 100 + i % 1000, 1 + i % 500));
                // 1,000 of the bodies go twice, making 11,000 requests that must leave 10,000
                // rows.
                int sends = i % 10 == 0 ? 2 : 1;
                for (int s = 0; s < sends; ++s) {
                    auto res = http.Post(BOARDS[i % 3].submit_path, text, "text/plain");
                    if (!res || res->status != 200) ++refused;
                }
            }
        });
    }
    for (auto& t : clients) t.join();
    EXPECT_EQ(refused.load(), 0);
    // Stopped before the file is read, so nothing is written while the rows are counted.
    ASSERT_EQ(service->stop(), 0);

    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((dir / "boards.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    std::set<std::string> uuids;
    std::map<std::string, int> per_board;
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT uuid, board FROM submissions", -1, &st, nullptr), SQLITE_OK);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        // Rows and distinct uuids are counted apart: a doubled submission raises the first only, a
        // lost one lowers both.
        ++rows;
        uuids.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        ++per_board[reinterpret_cast<const char*>(sqlite3_column_text(st, 1))];
    }
    sqlite3_finalize(st);
    int standings = -1;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM standings", -1, &st, nullptr), SQLITE_OK);
    if (sqlite3_step(st) == SQLITE_ROW) standings = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_close(db);

    EXPECT_EQ(rows, TOTAL);
    EXPECT_EQ(uuids.size(), static_cast<std::size_t>(TOTAL));
    // 0 to 9999 holds 3,334 multiples of three, one more than each other remainder, and those go
    // to the first board.
    EXPECT_EQ(per_board["daily"], 3334);
    EXPECT_EQ(per_board["monthly"], 3333);
    EXPECT_EQ(per_board["gauntlet"], 3333);
    EXPECT_EQ(standings, TOTAL);
}

}  // namespace
}  // namespace hx
