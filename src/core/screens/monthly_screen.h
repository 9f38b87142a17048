#pragma once
// The monthly saga board, as a screen ("monthly") and as the overlay above the saga screens: the
// board's rows, and which of back and continue the screen offers (continue after a finished saga,
// back from the main menu). Neither reacts to a failed load: the spinner stays.
#include <memory>

#include "core/screens/leaderboard_rows.h"

namespace hx {

class Logic;

class MonthlyScreen {
  public:
    explicit MonthlyScreen(Logic& logic);

    bool back_shown() const { return !from_saga_; }
    bool continue_shown() const { return from_saga_; }
    const LeaderboardColumn& board() const { return *board_; }
    // Back and continue both lead to the main menu, once.
    bool leave();

  private:
    Logic& logic_;
    bool from_saga_;
    std::unique_ptr<LeaderboardColumn> board_;
    bool enabled_ = true;
};

}  // namespace hx
