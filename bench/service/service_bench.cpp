// Submissions a second per instance of the leaderboard service, and their latency, on SQLite and on
// a real PostgreSQL server made in a scratch folder. Not a google-benchmark: it drives running
// instances over HTTP from many clients, as the players do.
//   hexstead_service_bench [--instances N] [--clients C] [--submissions S] [--store sqlite|postgres]
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "core/backend/leaderboard_settings.h"
#include "core/backend/submission.h"
#include "support/postgres_server.h"
#include "support/service_process.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string gauntlet_body(int n) {
    hx::SubmissionFields f;
    char uuid[40];
    std::snprintf(uuid, sizeof uuid, "%08x-0000-4000-8000-%012x", n, n);
    f.uuid = uuid;
    f.name = "P" + std::to_string(n);
    f.salt = hx::SALT_MIN + n % (hx::SALT_MAX - hx::SALT_MIN + 1);
    f.score = 1 + n % 500;
    f.won = 1;
    f.attempt = 1 + n % 3;
    return hx::submission_body(hx::Board::GAUNTLET, f, hx::default_leaderboard_settings().check_text);
}

int run(const std::string& store, int instances, int clients, int submissions) {
    std::unique_ptr<hx::testing::PostgresServer> postgres;
    std::string error;
    const std::string where = hx::testing::scratch_store(store, postgres, error);
    if (where.empty()) {
        std::fprintf(stderr, "cannot make a %s store: %s\n", store.c_str(), error.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<hx::testing::ServiceProcess>> running;
    for (int i = 0; i < instances; ++i) {
        running.push_back(std::make_unique<hx::testing::ServiceProcess>(
            where, std::vector<std::string>{"--trust-scores", "--rate-per-address", "0", "--per-player-hour", "60"}));
        if (!running.back()->running()) {
            std::fprintf(stderr, "instance %d did not start\n", i);
            return 1;
        }
    }
    std::vector<std::string> bodies;
    for (int n = 0; n < submissions; ++n) bodies.push_back(gauntlet_body(n));
    const std::string path = hx::board_info(hx::Board::GAUNTLET).submit_path;
    std::atomic<int> next{0}, failed{0};
    std::mutex mutex;
    std::vector<double> latencies;
    latencies.reserve(static_cast<std::size_t>(submissions));
    auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::vector<double> mine;
            for (int n; (n = next++) < submissions;) {
                const auto& instance = running[static_cast<std::size_t>((n + c) % instances)];
                httplib::Client client("127.0.0.1", instance->port());
                auto t0 = Clock::now();
                auto res = client.Post(path, bodies[static_cast<std::size_t>(n)], "text/plain");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (!res || res->status != 200) ++failed;
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) { return latencies[static_cast<std::size_t>(q * static_cast<double>(latencies.size() - 1))]; };
    std::printf("%-8s instances %d clients %2d: %6d submissions in %6.2f s = %7.0f /s, %6.0f /s per instance; "
                "latency p50 %6.2f ms, p99 %6.2f ms; %d failed\n",
                store.c_str(), instances, clients, submissions, seconds, submissions / seconds,
                submissions / seconds / instances, at(0.5), at(0.99), failed.load());
    return failed.load() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int instances = 1, clients = 16, submissions = 5000;
    std::vector<std::string> stores = {"sqlite", "postgres"};
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--instances")) instances = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--clients")) clients = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--submissions")) submissions = std::max(1, std::atoi(argv[i + 1]));
        else if (!std::strcmp(argv[i], "--store")) stores = {argv[i + 1]};
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    int status = 0;
    for (const auto& s : stores) status |= run(s, instances, clients, submissions);
    return status;
}
