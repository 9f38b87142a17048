#pragma once
// The driver's commands that start and resume settlements (the region screen's continue, the main
// menu's continue, the daily's and the gauntlet set-up's start) and the overlay buttons: the winter's
// roll, save and continue, the homestead's masteries, end and close, and the settlement-over accept.
#include <string>

#include "core/driver/commands.h"

namespace hx::driver {

Reply cmd_start_game(Driver& driver, const Json& command);
Reply cmd_continue_game(Driver& driver, const Json& command);
Reply cmd_start_daily(Driver& driver, const Json& command);
Reply cmd_start_gauntlet(Driver& driver, const Json& command);
// Rows of the overlay command's table (cmd_overlay.cpp).
Reply overlay_winter(Driver& driver, const std::string& action, const Json& command);
Reply overlay_home(Driver& driver, const std::string& action, const Json& command);
Reply overlay_settlement_over(Driver& driver, const std::string& action, const Json& command);

}  // namespace hx::driver
