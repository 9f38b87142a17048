#pragma once
// Real runs for the service's tests and benchmarks: the game itself, in the headless driver, plays
// and sends its result, and the bodies it posted (each carrying its run) are kept.
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace hx::driver {
class Driver;
}

namespace hx::testing {

// One driver line in, its answer out.
using DriverLine = std::function<nlohmann::json(const nlohmann::json&)>;

// What the game posted to the leaderboard while `play` drove a fresh driver whose clock stands at
// `now`, its tutorial skipped, on a scratch data directory that is removed afterwards.
std::vector<std::string> posted_bodies(double now,
                                       const std::function<void(driver::Driver&, const DriverLine&)>& play);

// Starts the day's daily with the draw its screen shows.
void start_todays_daily(const DriverLine& line);

// The body with another player's uuid, in its run's profile too, and its hash made anew: the same
// run as that player would have sent it.
std::string as_player(const std::string& body, int player);

}  // namespace hx::testing
