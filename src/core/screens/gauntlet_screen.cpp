/*
 * Builds the weekly gauntlet page from the clock and the profile. The time left and the attempts
 * are worked out once in the constructor; play then depends on how many attempts were copied and
 * on enabled_, which play and back both clear.
 */
#include "core/screens/gauntlet_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/util.h"

namespace hx {

namespace {
// The instant the week numbers count from, and their length.
constexpr double week_origin = 1707886800.0;
constexpr double week_seconds = 604800.0;
}  // namespace

std::string gauntlet_time_left(double unix_seconds) {
    std::int64_t week = Util::week_number(unix_seconds);
    // Week n ends n full weeks after the origin: week 1 ends at 1707886800 + 604800 = 1708491600.
    double end = week_origin + static_cast<double>(week) * week_seconds;
    double left = std::isfinite(unix_seconds) ? end - unix_seconds : 0;
    // Clamped at zero so the text never goes negative. 93784 seconds give "01:02:03:04".
    auto s = static_cast<long long>(std::floor(std::max(0.0, left)));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", s / 86400, (s / 3600) % 24, (s / 60) % 60,
                  s % 60);
    return text;
}

GauntletScreen::GauntletScreen(Data& data, Logic& logic, const Clock& clock)
    : logic_(logic),
      time_left_(gauntlet_time_left(clock.unix_now())),
      board_(std::make_unique<LeaderboardColumn>(logic.backend, Board::GAUNTLET)) {
    const ProfileGauntlet& g = data.profile.gauntlet;
    // Attempts stored under another week are ignored, which leaves the list empty and play open.
    if (g.week != Util::get_week_string(clock)) return;
    for (int score : g.attempts) {
        if (attempts_.size() >= GAUNTLET_ATTEMPTS_PER_WEEK) break;
        attempts_.push_back(score == 0 ? std::nullopt : std::optional<int>(score));
    }
}

bool GauntletScreen::play() {
    if (!play_enabled()) return false;
    enabled_ = false;
    logic_.change_screen("gauntlet_select", PAGE_NEXT);
    return true;
}

bool GauntletScreen::back() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("menu", PAGE_BACK);
    return true;
}

}  // namespace hx
