#pragma once
// The periods that group a board's rows, from the time a submission is received (UTC): the day for
// the daily board, the month for the saga board, the game's week for the gauntlet board.
#include <string>

#include "core/backend/boards.h"

namespace hx::service {

std::string day_period(double unix_seconds);    // 2026-12-30
std::string month_period(double unix_seconds);  // 2026-12
// Year and week number as the game counts them: the week steps up every Wednesday at 05:00 UTC,
// the year is the calendar's.
std::string week_period(double unix_seconds);
std::string period_for(Board board, double unix_seconds);

}  // namespace hx::service
