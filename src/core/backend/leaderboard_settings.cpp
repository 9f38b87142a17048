#include "core/backend/leaderboard_settings.h"

// Both values are given by the build (CMake cache variables HEXSTEAD_LEADERBOARD_*). A build that
// lacks them gets an empty address, so every request fails instead of going somewhere unintended.
#ifndef HEXSTEAD_LEADERBOARD_URL
#define HEXSTEAD_LEADERBOARD_URL ""
#endif
#ifndef HEXSTEAD_LEADERBOARD_CHECK
#define HEXSTEAD_LEADERBOARD_CHECK ""
#endif

namespace hx {

LeaderboardSettings default_leaderboard_settings() {
    LeaderboardSettings s;
    s.base_url = HEXSTEAD_LEADERBOARD_URL;
    s.check_text = HEXSTEAD_LEADERBOARD_CHECK;
    return s;
}

}  // namespace hx
