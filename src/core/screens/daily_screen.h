#pragma once
// The daily screen: the day's draw (region, daily set-up, clan; the same for every player on one UTC
// day), the time left until it changes, the player's own result of today, today's board and play.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/screens/leaderboard_rows.h"

namespace hx {

class Clock;
class Data;
class Logic;

struct DailyDraw {
    int region = 0;
    int setup = 0;
    int clan = 0;
    friend bool operator==(const DailyDraw&, const DailyDraw&) = default;
};

// Three raw draws of a generator seeded with the day string's stable hash, in the order region,
// set-up, clan, each modulo its table's size.
DailyDraw daily_draw(std::string_view day_string);

// "%02d:%02d:%02d" until 00:00 UTC, for "T_UI_DAILY_RESET" {time}.
std::string daily_time_left(double unix_seconds);

class DailyScreen {
  public:
    DailyScreen(Data& data, Logic& logic, const Clock& clock);

    // Follows the clock while the screen stays open: the time left counts down, and at 00:00 UTC the
    // screen turns to the new day (its draw, its result, its board). True when the day changed.
    bool follow_clock();

    const DailyDraw& draw() const { return draw_; }
    const std::string& day() const { return day_; }
    const std::string& time_left() const { return time_left_; }
    // Today's result panel: shown once today's daily has been recorded.
    std::optional<std::string> result() const;
    const LeaderboardColumn& board() const { return *board_; }
    LeaderboardColumn& board() { return *board_; }

    // Play stays open after today's run: a second run is played, only the first result counts. It
    // starts the draw on screen.
    bool play();
    bool back();
    bool buttons_enabled() const { return enabled_; }

  private:
    Data& data_;
    Logic& logic_;
    const Clock& clock_;
    std::string day_;
    DailyDraw draw_;
    std::string time_left_;
    std::unique_ptr<LeaderboardColumn> board_;
    bool enabled_ = true;
};

}  // namespace hx
