/*
 * Reads the previous screen once, at construction, to choose between back and continue, and lets
 * only the first leave() change the screen.
 */
#include "core/screens/monthly_screen.h"

#include "core/logic/logic.h"

namespace hx {

MonthlyScreen::MonthlyScreen(Logic& logic)
    : logic_(logic),
      from_saga_(logic.screen_last() == "saga"),
      board_(std::make_unique<LeaderboardColumn>(logic.backend, Board::MONTHLY, false)) {}

bool MonthlyScreen::leave() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("menu", PAGE_BACK);
    return true;
}

}  // namespace hx
