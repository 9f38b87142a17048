// Replays are CPU work and a store may stall: an instance plays a bounded number of runs at once,
// lets a bounded number wait, and answers the rest at once (503 replay_busy, Retry-After) instead of
// letting them outlast the client's time-out; a PostgreSQL statement that stalls fails inside its
// bound. A flood of heavy runs is answered in time and, sent again, every one of them is stored.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <thread>
#include <vector>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "core/run/replay.h"
#include "leaderboard_store.h"
#include "replay_gate.h"
#include "support/played_run.h"
#include "support/postgres_server.h"
#include "support/service_process.h"

namespace hx::service {
namespace {

using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

TEST(ReplayGate, never_lets_more_than_its_slots_play_at_once_and_serves_every_waiter) {
    ReplayGate gate(3, 16, 30.0);
    std::atomic<int> playing{0}, most{0}, served{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i)
        threads.emplace_back([&] {
            ReplayGate::Pass pass = gate.enter();
            if (!pass) return;
            int now = ++playing;
            for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            --playing;
            ++served;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(served, 16);
    EXPECT_EQ(most, 3);
    EXPECT_EQ(gate.running(), 0);
    EXPECT_EQ(gate.waiting(), 0);
}

TEST(ReplayGate, a_full_queue_turns_away_at_once_and_a_wait_that_runs_out_gives_up) {
    ReplayGate gate(1, 1, 0.3);
    ReplayGate::Pass first = gate.enter();
    ASSERT_TRUE(first);
    auto waiter = std::async(std::launch::async, [&] {
        auto t0 = Clock::now();
        bool got = static_cast<bool>(gate.enter());
        return std::make_pair(got, seconds_since(t0));
    });
    while (gate.waiting() == 0) std::this_thread::yield();

    auto t0 = Clock::now();
    EXPECT_FALSE(gate.enter()) << "the one place in the queue is taken";
    EXPECT_LT(seconds_since(t0), 0.2) << "a full queue answers without waiting";

    auto [got, waited] = waiter.get();
    EXPECT_FALSE(got) << "the slot stayed taken for longer than the wait";
    EXPECT_GE(waited, 0.29);
    EXPECT_GE(gate.retry_after(), 1);

    first = ReplayGate::Pass();  // the slot comes free
    EXPECT_TRUE(gate.enter());
}

TEST(ReplayGate, a_slot_freed_while_one_waits_goes_to_it) {
    ReplayGate gate(1, 4, 30.0);
    auto first = std::make_unique<ReplayGate::Pass>(gate.enter());
    auto waiter = std::async(std::launch::async, [&] { return static_cast<bool>(gate.enter()); });
    while (gate.waiting() == 0) std::this_thread::yield();
    first.reset();
    EXPECT_TRUE(waiter.get());
}

// A real daily the game sent, and the same run made heavy: frames of no time after its end, which a
// replay must still walk, so each check costs a good part of a second.
struct HeavyRun {
    std::string body;
    double replay_seconds = 0;
};

HeavyRun heavy_daily() {
    auto bodies = testing::posted_bodies(
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count(),
        [](driver::Driver&, const testing::DriverLine& line) {
            testing::start_todays_daily(line);
            line({{"op", "overlay"}, {"action", "continue"}});
            line({{"op", "pause"}, {"hard", false}});
            line({{"op", "advance"}, {"seconds", 30}});
            line({{"op", "menu"}, {"action", "abandon_daily"}});
        });
    HeavyRun out;
    if (bodies.empty()) return out;
    Json body = Json::parse(bodies.back());
    for (std::int64_t pad = 200000; pad <= 16000000; pad *= 2) {
        Json run = body["run"];
        run["steps"].push_back({pad, 0.0});
        std::string error;
        auto record = read_run_json(nlohmann::ordered_json(run), error);
        if (!record) return out;
        auto t0 = Clock::now();
        ReplayResult r = replay_run(*record, ReplayBudget{30.0});
        out.replay_seconds = seconds_since(t0);
        if (r.outcome != ReplayResult::Outcome::SUBMITTED || r.score != body["score"].get<int>()) return out;
        Json heavy = body;
        heavy["run"] = run;
        out.body = heavy.dump();
        if (out.replay_seconds >= 0.15) break;
    }
    return out;
}

TEST(ReplayFlood, heavy_runs_sent_at_once_are_answered_in_time_and_all_stored_when_sent_again) {
    HeavyRun heavy = heavy_daily();
    ASSERT_FALSE(heavy.body.empty());
    ASSERT_GE(heavy.replay_seconds, 0.15);
    std::filesystem::path dir = testing::fresh_temp_dir("replay-flood");
    testing::ServiceProcess service(dir / "boards.db",
                                    {"--replay-slots", "1", "--replay-queue", "1", "--replay-wait", "0.3",
                                     "--replay-budget", "20", "--rate-per-address", "0"});
    ASSERT_TRUE(service.running());

    constexpr int PLAYERS = 12;
    struct Answer {
        int status = -1;
        std::string error;
        std::string retry_after;
        double seconds = 0;
    };
    std::vector<Answer> answers(PLAYERS);
    auto send = [&](int player) {
        httplib::Client http("127.0.0.1", service.port());
        http.set_read_timeout(10, 0);  // the game's own time-out for a whole exchange
        auto t0 = Clock::now();
        auto res = http.Post("/saveDaily_v2", testing::as_player(heavy.body, player), "text/plain");
        Answer a;
        a.seconds = seconds_since(t0);
        if (res) {
            a.status = res->status;
            Json j = Json::parse(res->body, nullptr, false);
            if (j.is_object() && j.contains("error")) a.error = j["error"];
            a.retry_after = res->get_header_value("Retry-After");
        }
        return a;
    };
    std::vector<std::thread> flood;
    for (int p = 0; p < PLAYERS; ++p) flood.emplace_back([&, p] { answers[p] = send(p); });
    for (auto& t : flood) t.join();

    int taken = 0, busy = 0;
    for (int p = 0; p < PLAYERS; ++p) {
        const Answer& a = answers[p];
        EXPECT_LT(a.seconds, 10.0) << "player " << p;
        if (a.status == 200) {
            ++taken;
        } else {
            EXPECT_EQ(a.status, 503) << "player " << p << ": " << a.error;
            EXPECT_EQ(a.error, "replay_busy");
            EXPECT_GE(std::atoi(a.retry_after.c_str()), 1) << "player " << p;
            ++busy;
        }
    }
    EXPECT_GE(taken, 1);
    EXPECT_GE(busy, PLAYERS / 2) << "one slot and one place in the queue cannot take a dozen at once";

    // Sent again one at a time, as the game's retry does, every refused one is taken.
    for (int p = 0; p < PLAYERS; ++p)
        if (answers[p].status != 200) EXPECT_EQ(send(p).status, 200) << "player " << p;
    httplib::Client http("127.0.0.1", service.port());
    auto board = http.Get("/getDailyLeaderboard_v2");
    ASSERT_TRUE(board);
    EXPECT_EQ(Json::parse(board->body).size(), static_cast<std::size_t>(PLAYERS)) << "each player once";
    EXPECT_EQ(service.stop(), 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// Every worker of the front door held up by a stalled store: the requests queued behind them are
// answered 503 with Retry-After once a worker is free, not handed on after their client gave up.
TEST(FrontDoorQueue, requests_queued_behind_a_stalled_store_are_turned_away_not_served_late) {
    std::filesystem::path dir = testing::fresh_temp_dir("stalled-store");
    // Each stalled request holds its worker for its whole 3.5 s bound, longer than a queued one may wait.
    testing::ServiceProcess service(
        dir / "boards.db", {"--trust-scores", "--replay-slots", "1", "--replay-queue", "1",
                            "--rate-per-address", "0", "--per-address", "64", "--statement-timeout", "3.5"});
    ASSERT_TRUE(service.running());
    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open(service.db_file().c_str(), &lock), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    // Ten workers (one slot, one place in the queue, eight more); each write waits out its bound.
    constexpr int REQUESTS = 30;
    struct Answer {
        int status = -1;
        bool retry_after = false;
        double seconds = 0;
    };
    std::vector<Answer> answers(REQUESTS);
    std::vector<std::thread> clients;
    for (int i = 0; i < REQUESTS; ++i)
        clients.emplace_back([&, i] {
            SubmissionFields f;
            f.uuid = Json::parse(testing::as_player(R"({"salt":"100","uuid":""})", i))["uuid"];
            f.name = "P";
            f.score = 10;
            f.won = 1;
            httplib::Client http("127.0.0.1", service.port());
            http.set_read_timeout(30, 0);
            auto t0 = Clock::now();
            auto res = http.Post("/saveDaily_v2",
                                 submission_body(Board::DAILY, f, default_leaderboard_settings().check_text),
                                 "text/plain");
            answers[i].seconds = seconds_since(t0);
            if (res) {
                answers[i].status = res->status;
                answers[i].retry_after = res->has_header("Retry-After");
            }
        });
    for (auto& t : clients) t.join();
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);

    int stalled = 0, turned_away = 0;
    for (const Answer& a : answers) {
        EXPECT_LT(a.seconds, 10.0) << "answered inside the game's time-out";
        if (a.status == 503) {
            EXPECT_TRUE(a.retry_after);
            ++turned_away;
        } else {
            EXPECT_EQ(a.status, 500) << "the store could not write while it was locked";
            ++stalled;
        }
    }
    EXPECT_LE(stalled, 10) << "no more were handed on than there are workers";
    EXPECT_GE(turned_away, REQUESTS - 10);
    EXPECT_EQ(service.stop(), 0);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// A statement held up by a lock fails within the store's bound instead of holding the request past
// the client's time-out, and the store goes on once the lock is gone.
TEST(PostgresDeadline, a_stalled_statement_fails_within_its_bound_and_the_store_goes_on) {
    std::unique_ptr<testing::PostgresServer> postgres;
    std::string error;
    const std::string where = testing::scratch_store("postgres", postgres, error);
    ASSERT_FALSE(where.empty()) << error;
    auto store = LeaderboardStore::open(where, error, StoreOptions{0.5});
    ASSERT_TRUE(store) << error;

    CheckedSubmission s;
    s.board = Board::DAILY;
    s.uuid = "00000000-0000-4000-8000-000000000001";
    s.name = "Sigrun";
    s.salt = 100;
    s.hash = std::string(64, 'a');
    s.score = 40;
    s.won = 1;
    const double when = 1798606801.0;

    PGconn* other = PQconnectdb(where.c_str());
    ASSERT_EQ(PQstatus(other), CONNECTION_OK);
    PQclear(PQexec(other, "BEGIN"));
    PGresult* locked = PQexec(other, "LOCK TABLE submissions IN ACCESS EXCLUSIVE MODE");
    ASSERT_EQ(PQresultStatus(locked), PGRES_COMMAND_OK);
    PQclear(locked);

    // Off the test's thread, so that a statement without its bound fails the test instead of hanging it.
    auto stalled = std::async(std::launch::async, [&] {
        return std::make_pair(store->submit(s, when), store->board_json(Board::DAILY, when).has_value());
    });
    const bool in_time = stalled.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    EXPECT_TRUE(in_time) << "two statements of half a second each, tried once";
    PQclear(PQexec(other, "ROLLBACK"));
    auto [stored, listed] = stalled.get();
    if (in_time) {
        EXPECT_EQ(stored, LeaderboardStore::Stored::FAILED);
        EXPECT_FALSE(listed);
    }

    PQfinish(other);
    EXPECT_EQ(store->submit(s, when), LeaderboardStore::Stored::NEW);
    auto list = store->board_json(Board::DAILY, when);
    ASSERT_TRUE(list);
    EXPECT_EQ(Json::parse(*list).size(), 1u);
}

}  // namespace
}  // namespace hx::service
