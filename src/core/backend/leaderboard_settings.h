#pragma once
// Where the leaderboard service lives and the check text mixed into every submission's hash. The
// defaults come from the build configuration (the development service on loopback, or the
// production address for release packages); the driver and tests replace the address at run time.
// The check text is a shared secret with the service: it goes into hashes, never into a log line.
#include <cstddef>
#include <string>

namespace hx {

inline constexpr std::size_t LEADERBOARD_CHECK_LENGTH = 14;

struct LeaderboardSettings {
    std::string base_url;
    std::string check_text;
    double timeout_seconds = 10.0;
};

LeaderboardSettings default_leaderboard_settings();

}  // namespace hx
