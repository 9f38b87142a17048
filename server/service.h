#pragma once
// The paths of the leaderboard protocol on an HTTP server. Loads answer the current board;
// submissions are checked, stored and answered with the board they went to; the daily and gauntlet
// rows that name an entry have their run served on the board's run path.
#include <functional>
#include <string>

namespace httplib {
class Server;
}

namespace hx::service {

class LeaderboardStore;

struct ServiceOptions {
    std::string check_text;
    // The time a request is received, UTC; the system clock unless a test fixes it.
    std::function<double()> now;
    std::function<void(const std::string&)> log;
    // Daily and gauntlet scores are stored only when their run plays again to them. Off only for
    // tests of the store's own paths, which send bodies without runs.
    bool verify_runs = true;
    // A run counts for the day or week it was played in, which must be the current one; off only for
    // tests that play fixed days against a service on today's clock.
    bool check_periods = true;
    double replay_seconds = 2.0;
    // Runs played at once, runs let wait for one of those, and how long each may wait; beyond that a
    // submission is answered 503 replay_busy with Retry-After. Waiting, playing and storing together
    // stay well inside the client's 10 s.
    int replay_slots = 4;
    int replay_queue = 8;
    double replay_wait = 2.0;
    // Submissions one player may have stored in an hour; 0: no limit. A real player sends a handful a
    // day; a script sends thousands.
    int per_player_per_hour = 0;
};

void install_routes(httplib::Server& server, LeaderboardStore& store, ServiceOptions options);

}  // namespace hx::service
