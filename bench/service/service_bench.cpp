// Submissions a second per instance of the leaderboard service, and their latency, on SQLite and on
// a real PostgreSQL server made in a scratch folder, with every run played again as in production.
// The runs are real: dailies the bot plays in the driver, a short one (40 moons) and a 30-year one,
// each sent as many players. Not a google-benchmark: it drives running instances over HTTP from many
// clients, as the players do.
//   hexstead_service_bench [--instances N] [--clients C] [--submissions S] [--store sqlite|postgres]
//                          [--run short|30y] [--trust-scores]
// --trust-scores measures the store alone: gauntlet bodies without runs, nothing played again.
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
#include "core/run/replay.h"
#include "daily_runs.h"
#include "support/played_run.h"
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

// What is sent: one body per submission, and the path it goes to.
struct Load {
    std::string name;
    std::string path;
    std::vector<std::string> bodies;
    std::vector<std::string> options;
    double replay_ms = 0;  // one replay of the run in this process, for comparison
    int moons = 0;
    std::size_t run_bytes = 0;
};

double replay_ms(const std::string& body) {
    auto j = nlohmann::ordered_json::parse(body, nullptr, false);
    std::string error;
    auto run = hx::read_run_json(j.is_object() ? j.value("run", nlohmann::ordered_json()) : nullptr, error);
    if (!run) return -1;
    auto t0 = Clock::now();
    hx::ReplayResult r = hx::replay_run(*run, hx::ReplayBudget{60.0});
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    return r.outcome == hx::ReplayResult::Outcome::SUBMITTED ? ms : -1;
}

std::optional<Load> make_load(const std::string& kind, int submissions) {
    Load load;
    if (kind == "trusted") {
        load.name = "no replay";
        load.path = hx::board_info(hx::Board::GAUNTLET).submit_path;
        for (int n = 0; n < submissions; ++n) load.bodies.push_back(gauntlet_body(n));
        load.options = {"--trust-scores"};
        return load;
    }
    hx::bench::PlayedDaily daily =
        kind == "30y" ? hx::bench::thirty_year_daily() : hx::bench::bot_daily(1798632000.0, 40);
    if (daily.body.empty()) return std::nullopt;
    load.name = kind == "30y" ? "30 years" : "40 moons";
    load.path = hx::board_info(hx::Board::DAILY).submit_path;
    load.moons = daily.moons;
    load.run_bytes = daily.body.size();
    load.replay_ms = replay_ms(daily.body);
    for (int n = 0; n < submissions; ++n) load.bodies.push_back(hx::testing::as_player(daily.body, n));
    // The runs are of a day of their own; every submission is another player, within its hourly limit.
    load.options = {"--any-period", "--replay-budget", "30"};
    return load;
}

int run(const std::string& store, const Load& load, int instances, int clients) {
    std::unique_ptr<hx::testing::PostgresServer> postgres;
    std::string error;
    const std::string where = hx::testing::scratch_store(store, postgres, error);
    if (where.empty()) {
        std::fprintf(stderr, "cannot make a %s store: %s\n", store.c_str(), error.c_str());
        return 1;
    }
    std::vector<std::string> options = {"--rate-per-address", "0", "--per-player-hour", "60"};
    options.insert(options.end(), load.options.begin(), load.options.end());
    // Clients beyond the replay slots wait in the queue rather than be turned away: measured is the
    // rate the instances sustain, not how they shed a flood.
    options.insert(options.end(), {"--replay-queue", std::to_string(clients)});
    std::vector<std::unique_ptr<hx::testing::ServiceProcess>> running;
    for (int i = 0; i < instances; ++i) {
        running.push_back(std::make_unique<hx::testing::ServiceProcess>(where, options));
        if (!running.back()->running()) {
            std::fprintf(stderr, "instance %d did not start\n", i);
            return 1;
        }
    }
    const int submissions = static_cast<int>(load.bodies.size());
    std::atomic<int> next{0}, failed{0}, busy{0};
    std::mutex mutex;
    std::vector<double> latencies;
    latencies.reserve(load.bodies.size());
    auto started = Clock::now();
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            std::vector<double> mine;
            for (int n; (n = next++) < submissions;) {
                const auto& instance = running[static_cast<std::size_t>((n + c) % instances)];
                httplib::Client client("127.0.0.1", instance->port());
                client.set_read_timeout(30, 0);
                auto t0 = Clock::now();
                auto res = client.Post(load.path, load.bodies[static_cast<std::size_t>(n)], "text/plain");
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
                if (res && res->status == 503) ++busy;
                if (!res || res->status != 200) ++failed;
            }
            std::lock_guard lock(mutex);
            latencies.insert(latencies.end(), mine.begin(), mine.end());
        });
    }
    for (auto& t : threads) t.join();
    double seconds = std::chrono::duration<double>(Clock::now() - started).count();
    std::sort(latencies.begin(), latencies.end());
    auto at = [&](double q) {
        return latencies[static_cast<std::size_t>(q * static_cast<double>(latencies.size() - 1))];
    };
    std::printf(
        "%-8s %-9s instances %d clients %2d: %6d in %7.2f s = %7.1f /s, %7.1f /s per instance; "
        "latency p50 %7.2f ms, p99 %7.2f ms; %d failed (%d busy)\n",
        store.c_str(), load.name.c_str(), instances, clients, submissions, seconds, submissions / seconds,
        submissions / seconds / instances, at(0.5), at(0.99), failed.load(), busy.load());
    std::fflush(stdout);
    return failed.load() == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int instances = 1, clients = 16, submissions = 2000;
    std::vector<std::string> stores = {"sqlite", "postgres"};
    std::vector<std::string> runs = {"short", "30y"};
    for (int i = 1; i < argc; ++i) {
        const bool value = i + 1 < argc;
        if (!std::strcmp(argv[i], "--trust-scores"))
            runs = {"trusted"};
        else if (value && !std::strcmp(argv[i], "--instances"))
            instances = std::max(1, std::atoi(argv[++i]));
        else if (value && !std::strcmp(argv[i], "--clients"))
            clients = std::max(1, std::atoi(argv[++i]));
        else if (value && !std::strcmp(argv[i], "--submissions"))
            submissions = std::max(1, std::atoi(argv[++i]));
        else if (value && !std::strcmp(argv[i], "--store"))
            stores = {argv[++i]};
        else if (value && !std::strcmp(argv[i], "--run"))
            runs = {argv[++i]};
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    int status = 0;
    for (const auto& kind : runs) {
        std::optional<Load> load = make_load(kind, submissions);
        if (!load) {
            std::fprintf(stderr, "the bot's %s daily sent nothing\n", kind.c_str());
            return 1;
        }
        if (load->moons > 0)
            std::printf("run %-9s %4d moons, %7zu bytes sent, replay in this process %7.2f ms\n",
                        load->name.c_str(), load->moons, load->run_bytes, load->replay_ms);
        for (const auto& s : stores) status |= run(s, *load, instances, clients);
    }
    return status;
}
