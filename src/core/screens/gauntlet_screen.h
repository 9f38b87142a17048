#pragma once
// The weekly gauntlet screen: the time left in the week, this week's attempts (three at most, after
// which play is closed), the week's board, and play, which leads to the choice of missions.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/screens/leaderboard_rows.h"

namespace hx {

class Clock;
class Data;
class Logic;

inline constexpr int GAUNTLET_ATTEMPTS_PER_WEEK = 3;

// "%02d:%02d:%02d:%02d" (days, hours, minutes, seconds) until the current week ends.
std::string gauntlet_time_left(double unix_seconds);

class GauntletScreen {
  public:
    GauntletScreen(Data& data, Logic& logic, const Clock& clock);

    const std::string& time_left() const { return time_left_; }
    // One slot per recorded attempt of this week: none for a failed attempt (the skull), else its moons.
    const std::vector<std::optional<int>>& attempts() const { return attempts_; }
    bool play_enabled() const { return enabled_ && attempts_.size() < GAUNTLET_ATTEMPTS_PER_WEEK; }
    const LeaderboardColumn& board() const { return *board_; }
    LeaderboardColumn& board() { return *board_; }

    bool play();
    bool back();

  private:
    Logic& logic_;
    std::string time_left_;
    std::vector<std::optional<int>> attempts_;
    std::unique_ptr<LeaderboardColumn> board_;
    bool enabled_ = true;
};

}  // namespace hx
