// Several instances of the service side by side on one database, under load from many clients, one
// instance killed mid-stream and started again: every submission ends up stored exactly once.
#include <gtest/gtest.h>
#include <httplib.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "support/postgres_server.h"
#include "support/service_process.h"

namespace hx {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int CLIENTS = 16;
constexpr int SUBMISSIONS = 20000;
constexpr int PER_CLIENT = SUBMISSIONS / CLIENTS;
// All clients come from the loopback: the per-address limit would be the only thing measured.
// Bodies without runs: the scale of the store is tested here, the runs' check elsewhere.
const std::vector<std::string> NO_LIMITS = {"--rate-per-address", "0", "--trust-scores"};
constexpr int KILL_AFTER = SUBMISSIONS / 4;  // requests answered before the instance is killed

struct ScaleCase {
    std::string store;
    int instances;
};

std::string gauntlet_body(int n) {
    SubmissionFields f;
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "%08x-0000-4000-8000-%012x", n, n);
    f.uuid = uuid;
    f.name = "P" + std::to_string(n);
    f.salt = SALT_MIN + n % (SALT_MAX - SALT_MIN + 1);
    f.score = 1 + n % 500;
    f.won = 1;
    f.attempt = 1 + n % 3;
    return submission_body(Board::GAUNTLET, f, default_leaderboard_settings().check_text);
}

// Counts of the stored rows, read straight from the database.
struct Stored {
    long long submissions = -1, players = -1, standings = -1;
};

Stored count_rows(const ScaleCase& c, const std::string& where) {
    Stored out;
    const char* queries[] = {"SELECT count(*) FROM submissions", "SELECT count(DISTINCT uuid) FROM submissions",
                             "SELECT count(*) FROM standings"};
    long long* into[] = {&out.submissions, &out.players, &out.standings};
    if (c.store == "postgres") {
        PGconn* pg = PQconnectdb(where.c_str());
        for (int i = 0; i < 3 && PQstatus(pg) == CONNECTION_OK; ++i) {
            PGresult* r = PQexec(pg, queries[i]);
            if (PQresultStatus(r) == PGRES_TUPLES_OK) *into[i] = std::atoll(PQgetvalue(r, 0, 0));
            PQclear(r);
        }
        PQfinish(pg);
    } else {
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(where.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            for (int i = 0; i < 3; ++i) {
                sqlite3_stmt* st = nullptr;
                if (sqlite3_prepare_v2(db, queries[i], -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                    *into[i] = sqlite3_column_int64(st, 0);
                sqlite3_finalize(st);
            }
        }
        sqlite3_close(db);
    }
    return out;
}

struct ScaleTest : ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleTest, twenty_thousand_submissions_from_sixteen_clients_are_each_stored_once_through_an_instance_crash) {
    const ScaleCase& c = GetParam();
    std::unique_ptr<testing::PostgresServer> postgres;
    std::string error;
    const std::string where = testing::scratch_store(c.store, postgres, error);
    ASSERT_FALSE(where.empty()) << error;

    std::vector<std::unique_ptr<testing::ServiceProcess>> instances;
    std::vector<int> ports;
    for (int i = 0; i < c.instances; ++i) {
        instances.push_back(std::make_unique<testing::ServiceProcess>(where, NO_LIMITS));
        ASSERT_TRUE(instances.back()->running()) << "instance " << i;
        ports.push_back(instances.back()->port());
    }

    const std::string path = board_info(Board::GAUNTLET).submit_path;
    std::atomic<int> answered{0}, retries{0}, refused{0};
    std::mutex failure_mutex;
    std::string first_failure;

    // Sends one body until an instance stores it, moving on to the next instance when one cannot be
    // reached or fails: what a client behind a load balancer sees.
    auto send = [&](const std::string& body, int instance) {
        auto give_up = Clock::now() + std::chrono::seconds(60);
        while (Clock::now() < give_up) {
            httplib::Client client("127.0.0.1", ports[static_cast<std::size_t>(instance)]);
            client.set_connection_timeout(5, 0);
            client.set_read_timeout(10, 0);
            auto res = client.Post(path, body, "text/plain");
            if (res && res->status == 200) {
                ++answered;
                return;
            }
            if (res && res->status >= 400 && res->status < 500 && res->status != 408 && res->status != 429) {
                ++refused;
                std::lock_guard lock(failure_mutex);
                if (first_failure.empty()) first_failure = std::to_string(res->status) + " " + res->body;
                return;
            }
            ++retries;
            instance = (instance + 1) % c.instances;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ++refused;
        std::lock_guard lock(failure_mutex);
        if (first_failure.empty()) first_failure = "no instance stored a body within 60 s";
    };

    auto started = Clock::now();
    std::thread killer([&] {
        while (answered.load() < KILL_AFTER && refused.load() == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const std::size_t victim = instances.size() > 1 ? 1 : 0;
        instances[victim]->kill_now();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        instances[victim] = std::make_unique<testing::ServiceProcess>(
            where, std::vector<std::string>{"--port", std::to_string(ports[victim]), NO_LIMITS[0], NO_LIMITS[1], NO_LIMITS[2]});
    });
    std::vector<std::thread> clients;
    for (int k = 0; k < CLIENTS; ++k) {
        clients.emplace_back([&, k] {
            for (int i = 0; i < PER_CLIENT; ++i) {
                std::string body = gauntlet_body(k * PER_CLIENT + i);
                int instance = (k + i) % c.instances;
                send(body, instance);
                // Every tenth body again, at another instance: a retry after a lost answer.
                if (i % 10 == 0) send(body, (instance + 1) % c.instances);
            }
        });
    }
    for (auto& t : clients) t.join();
    killer.join();
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    ::testing::Test::RecordProperty("seconds", std::to_string(seconds));
    ::testing::Test::RecordProperty("retries", std::to_string(retries.load()));
    std::printf("%s, %d instances: %d requests in %.1f s, %d retried\n", c.store.c_str(), c.instances,
                answered.load(), seconds, retries.load());

    EXPECT_EQ(refused.load(), 0) << first_failure;
    EXPECT_EQ(answered.load(), SUBMISSIONS + CLIENTS * ((PER_CLIENT + 9) / 10));
    for (const auto& instance : instances) ASSERT_TRUE(instance->running()) << "the restarted instance did not come up";

    Stored rows = count_rows(c, where);
    EXPECT_EQ(rows.submissions, SUBMISSIONS) << "rows lost or doubled";
    EXPECT_EQ(rows.players, SUBMISSIONS);
    EXPECT_EQ(rows.standings, SUBMISSIONS);

    // Every instance, the restarted one too, answers the same board.
    std::string first_board;
    for (int port : ports) {
        httplib::Client client("127.0.0.1", port);
        auto res = client.Get(board_info(Board::GAUNTLET).load_path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200);
        if (first_board.empty()) first_board = res->body;
        EXPECT_EQ(res->body, first_board);
    }
    EXPECT_NE(first_board, "[]");
}

// SQLite serves several instances only on one machine, over one file in WAL mode, each write waiting
// for the file's lock: four here, as on PostgreSQL, to show the lock holds; one is what it is for.
INSTANTIATE_TEST_SUITE_P(Stores, ScaleTest,
                         ::testing::Values(ScaleCase{"postgres", 4}, ScaleCase{"sqlite", 4}),
                         [](const auto& info) { return info.param.store; });

}  // namespace
}  // namespace hx
