// hexstead-leaderboard: the development stand-in of the online leaderboard service. Serves the
// game's leaderboard paths over plain HTTP (on 127.0.0.1 unless told otherwise) and keeps
// everything in one SQLite file, or in PostgreSQL shared by several instances side by side.
#include <getopt.h>
#include <httplib.h>
#include <signal.h>
#include <sodium.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/backend/leaderboard_settings.h"
#include "front_door.h"
#include "leaderboard_store.h"
#include "service.h"
#include "submission_check.h"

namespace {

// Also the address httplib binds to, whatever --address says, so the inner server stays on the
// loopback.
constexpr const char* DEFAULT_HOST = "127.0.0.1";

void usage(std::FILE* to) {
    std::fputs(
        "usage: hexstead-leaderboard [--address A] --port P --db FILE|URI [--request-deadline S] "
        "[--per-address "
        "N]\n"
        "  --address A  address to listen on (default 127.0.0.1, the loopback)\n"
        "  --port P     port to listen on (0: any free port)\n"
        "  --db FILE    SQLite database file, created when missing, or a postgresql:// URI\n"
        "               (several instances may share one PostgreSQL database)\n"
        "  --request-deadline S  seconds a client has for a whole request, head and body (10)\n"
        "  --per-address N       connections of one address served at once (32)\n"
        "  --replay-budget S     seconds a daily's or gauntlet's run may take to play again (2)\n"
        "  --replay-slots N      runs played again at once (the machine's cores)\n"
        "  --replay-queue N      submissions that may wait for a replay slot (twice the slots)\n"
        "  --replay-wait S       seconds one may wait before it is answered 503 replay_busy (2)\n"
        "  --statement-timeout S seconds a statement may take or wait for the database (2)\n"
        "  --trust-scores        store daily and gauntlet scores without playing their runs (tests only)\n"
        "  --any-period          take runs of any day or week, not only the current one (tests only)\n"
        "  --rate-per-address R  requests a second one address may make, sustained (20; 0: no limit)\n"
        "  --burst-per-address N requests one address may make at once above that rate (100)\n"
        "  --per-player-hour N   submissions one player may have stored in an hour (60; 0: no limit)\n"
        "  --trusted-proxy A     the reverse proxy's address: only its X-Forwarded-For is believed\n"
        "Prints \"listening on http://A:PORT\" once ready; stops cleanly on SIGTERM or SIGINT.\n",
        to);
}

// Accepts a whole text that is a number above 0 and at most 3600; "2.5" passes, "2.5s" and "" do
// not. Written as !(v > 0), the test also refuses NaN. On failure out keeps its value.
bool parse_positive(const char* text, double& out) {
    char* end = nullptr;
    double v = std::strtod(text, &end);
    if (!end || *end != '\0' || end == text || !(v > 0) || v > 3600) return false;
    out = v;
    return true;
}

// 0 is allowed and means any free port. A number too big for long is clamped by strtol and so
// still fails the range test.
bool parse_port(const char* text, int& port) {
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || end == text || v < 0 || v > 65535) return false;
    port = static_cast<int>(v);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Marks the port as not given, since 0 is a valid choice.
    int port = -1;
    std::string db_file;
    std::string host = DEFAULT_HOST;
    hx::service::FrontDoorOptions door;
    // The same limit is given to httplib below, so an oversized body is already refused at the
    // front door.
    door.max_body = hx::service::MAX_BODY_BYTES;
    door.rate_per_address = 20;
    door.burst_per_address = 100;
    int per_player_per_hour = 60;
    double number = 0;
    double replay_budget = 2.0;
    // hardware_concurrency may return 0 when the count is unknown; at least one slot is needed.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    int replay_slots = cores;
    // A negative mark, because 0 is a valid setting: no submission may wait.
    int replay_queue = -1;  // twice the slots unless given
    double replay_wait = 2.0;
    hx::service::StoreOptions store_options;
    bool trust_scores = false;
    bool any_period = false;
    const option long_options[] = {{"address", required_argument, nullptr, 'a'},
                                   {"port", required_argument, nullptr, 'p'},
                                   {"db", required_argument, nullptr, 'd'},
                                   {"request-deadline", required_argument, nullptr, 'r'},
                                   {"per-address", required_argument, nullptr, 'n'},
                                   {"replay-budget", required_argument, nullptr, 'b'},
                                   {"trust-scores", no_argument, nullptr, 't'},
                                   {"any-period", no_argument, nullptr, 'y'},
                                   {"rate-per-address", required_argument, nullptr, 'R'},
                                   {"burst-per-address", required_argument, nullptr, 'B'},
                                   {"per-player-hour", required_argument, nullptr, 'P'},
                                   {"trusted-proxy", required_argument, nullptr, 'T'},
                                   {"replay-slots", required_argument, nullptr, 'S'},
                                   {"replay-queue", required_argument, nullptr, 'Q'},
                                   {"replay-wait", required_argument, nullptr, 'W'},
                                   {"statement-timeout", required_argument, nullptr, 'D'},
                                   {"help", no_argument, nullptr, 'h'},
                                   {nullptr, 0, nullptr, 0}};
    int opt;
    // The options missing from the short list exist in their long form only; their letters are
    // just labels for the switch.
    while ((opt = getopt_long(argc, argv, "a:p:d:r:n:b:tyh", long_options, nullptr)) != -1) {
        switch (opt) {
            case 'a':
                host = optarg;
                if (host.empty()) {
                    std::fputs("hexstead-leaderboard: --address needs an address\n", stderr);
                    return 2;
                }
                break;
            case 'p':
                if (!parse_port(optarg, port)) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad port '%s'\n", optarg);
                    return 2;
                }
                break;
            case 'd':
                db_file = optarg;
                break;
            case 'r':
                if (!parse_positive(optarg, door.request_deadline)) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad deadline '%s'\n", optarg);
                    return 2;
                }
                break;
            case 'n':
                // The cast cuts the fraction, so 2.5 differs from 2 and is refused. It cannot
                // overflow, as parse_positive stops at 3600.
                if (!parse_positive(optarg, number) || number != static_cast<int>(number)) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad count '%s'\n", optarg);
                    return 2;
                }
                door.per_address = static_cast<int>(number);
                break;
            case 'b':
                if (!parse_positive(optarg, replay_budget)) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad replay budget '%s'\n", optarg);
                    return 2;
                }
                break;
            case 't':
                trust_scores = true;
                break;
            case 'y':
                any_period = true;
                break;
            case 'R':
            case 'B':
            case 'P': {
                char* end = nullptr;
                double v = std::strtod(optarg, &end);
                // Unlike parse_positive this takes 0, which turns the rate or hourly limit off.
                // The upper bound keeps the cast to int in range, and only the hourly count must
                // be whole.
                if (!end || *end != '\0' || end == optarg || !(v >= 0) || v > 1e6 ||
                    (opt == 'P' && v != static_cast<int>(v))) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad limit '%s'\n", optarg);
                    return 2;
                }
                if (opt == 'R') door.rate_per_address = v;
                if (opt == 'B') door.burst_per_address = v;
                if (opt == 'P') per_player_per_hour = static_cast<int>(v);
                break;
            }
            case 'T':
                door.trusted_proxy = optarg;
                break;
            case 'S':
            case 'Q': {
                char* end = nullptr;
                long v = std::strtol(optarg, &end, 10);
                // At least one slot, or no run could be played again; the queue may be empty.
                if (!end || *end != '\0' || end == optarg || v < (opt == 'S' ? 1 : 0) || v > 1024) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad count '%s'\n", optarg);
                    return 2;
                }
                (opt == 'S' ? replay_slots : replay_queue) = static_cast<int>(v);
                break;
            }
            case 'W':
                if (!parse_positive(optarg, replay_wait)) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad replay wait '%s'\n", optarg);
                    return 2;
                }
                break;
            case 'D':
                if (!parse_positive(optarg, store_options.statement_seconds)) {
                    std::fprintf(stderr, "hexstead-leaderboard: bad statement timeout '%s'\n", optarg);
                    return 2;
                }
                break;
            case 'h':
                usage(stdout);
                return 0;
            default:
                usage(stderr);
                return 2;
        }
    }
    // optind short of argc means stray words after the options; they are refused rather than
    // ignored. Usage errors end with 2, failures to start with 1.
    if (port < 0 || db_file.empty() || optind != argc) {
        usage(stderr);
        return 2;
    }
    // Only a negative result is a failure: 1 means the library was already initialised.
    if (sodium_init() < 0) {
        std::fputs("hexstead-leaderboard: libsodium failed to start\n", stderr);
        return 1;
    }
    hx::LeaderboardSettings settings = hx::default_leaderboard_settings();
    if (settings.check_text.size() != hx::LEADERBOARD_CHECK_LENGTH) {
        std::fputs("hexstead-leaderboard: this build has no valid check text\n", stderr);
        return 1;
    }

    // Signals go to one waiting thread, not to whichever server thread happens to run.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGTERM);
    sigaddset(&stop_signals, SIGINT);
    // Must come before any thread is started, because threads inherit the mask: one without it
    // could take SIGTERM by its default action and end the process at once. sigwait below also
    // needs the signals blocked.
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    // Writing to a closed connection then fails with an error instead of ending the process.
    signal(SIGPIPE, SIG_IGN);

    std::string error;
    auto store = hx::service::LeaderboardStore::open(db_file, error, store_options);
    if (!store) {
        std::fprintf(stderr, "hexstead-leaderboard: cannot open %s: %s\n", db_file.c_str(), error.c_str());
        return 1;
    }

    // Settled after all options are read, so the order of --replay-slots and --replay-queue does
    // not matter.
    if (replay_queue < 0) replay_queue = 2 * replay_slots;
    // Every submission playing or waiting holds a worker of the front door and a thread of httplib;
    // loads take others, so they go on while the replays are full.
    door.workers = replay_slots + replay_queue + 8;
    const auto threads = static_cast<std::size_t>(door.workers);
    httplib::Server server;
    // As many threads as the front door has workers: each worker has one request open at a time,
    // so a relayed request finds a thread. httplib takes ownership of the pool.
    server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server.set_payload_max_length(hx::service::MAX_BODY_BYTES);
    server.set_read_timeout(5, 0);
    server.set_write_timeout(5, 0);
    server.set_keep_alive_max_count(1000);
    // Headers and body go out in separate writes; without this, Nagle and delayed ACKs add 40 ms.
    server.set_tcp_nodelay(true);
    hx::service::ServiceOptions options;
    options.check_text = settings.check_text;
    options.per_player_per_hour = per_player_per_hour;
    options.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
    options.verify_runs = !trust_scores;
    options.replay_seconds = replay_budget;
    options.check_periods = !any_period;
    options.replay_slots = replay_slots;
    options.replay_queue = replay_queue;
    options.replay_wait = replay_wait;
    // The routes work on the store itself, so it must live until the server has ended; hence the
    // late reset below.
    hx::service::install_routes(server, *store, std::move(options));

    // httplib answers only whole requests, handed on by the front door over a loopback port of its own.
    int inner = server.bind_to_any_port(DEFAULT_HOST);
    int bound = 0;
    // The public port is opened only once the inner one is bound, so no client is accepted without
    // a backend. A failure of either ends in the same message.
    int listen_fd = inner > 0 ? hx::service::listen_on(host, port, bound) : -1;
    if (listen_fd < 0) {
        std::fprintf(stderr, "hexstead-leaderboard: cannot listen on %s:%d\n", host.c_str(), port);
        return 1;
    }
    // From here on front owns listen_fd and closes it.
    hx::service::FrontDoor front(listen_fd, inner, door);
    // Tells the shutdown loop below that listening has ended, whether through stop() or through a
    // failure of its own.
    std::atomic<bool> inner_done{false};
    std::thread inner_thread([&] {
        server.listen_after_bind();
        inner_done = true;
    });

    // Sleeps in sigwait until SIGTERM or SIGINT arrives, then asks the front door to stop. As an
    // ordinary thread rather than a signal handler, it may call any function.
    std::thread stopper([&] {
        int sig = 0;
        sigwait(&stop_signals, &sig);
        front.stop();
    });

    const bool v6 = host.find(':') != std::string::npos;
    // Prints the bound port, not the requested one, so that a caller using --port 0 learns the
    // real one. An IPv6 address needs brackets to keep its colons apart from the port's.
    std::printf("listening on http://%s%s%s:%d\n", v6 ? "[" : "", host.c_str(), v6 ? "]" : "", bound);
    // Into a pipe or file stdout is fully buffered, and a program waiting for this line would not
    // see it.
    std::fflush(stdout);
    // Holds the main thread until the stop. It returns after its workers have been joined, so
    // httplib is still running while they finish their requests.
    bool ok = front.run();
    if (!ok) pthread_kill(stopper.native_handle(), SIGTERM);  // it failed: the stopper ends as on a stop
    // Joined while front still exists, because the thread calls front.stop().
    stopper.join();
    // stop() does nothing until the server runs, so repeat it until listening has ended.
    while (!inner_done.load()) {
        server.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Must come before the store is closed, as httplib's handlers may use it until listening has
    // ended.
    inner_thread.join();
    store.reset();
    return ok ? 0 : 1;
}
