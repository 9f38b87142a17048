#pragma once
// The driver's commands for the menus and the screens between settlements: the main menu's plays,
// the difficulty, clan and region choices, the daily draw, the gauntlet set-up, the saga screen, the
// in-game menu, the renown and achievements screens, the tutorial reset and the leaderboards. Each builds the
// screen model the game would show and presses what the player would press.
#include "core/driver/commands.h"

namespace hx::driver {

Reply cmd_start_saga(Driver& driver, const Json& command);
Reply cmd_start_expedition(Driver& driver, const Json& command);
Reply cmd_select_difficulty(Driver& driver, const Json& command);
Reply cmd_choose_clan(Driver& driver, const Json& command);
Reply cmd_choose_region(Driver& driver, const Json& command);
Reply cmd_daily(Driver& driver, const Json& command);
Reply cmd_gauntlet_select(Driver& driver, const Json& command);
Reply cmd_saga_screen(Driver& driver, const Json& command);
Reply cmd_menu(Driver& driver, const Json& command);
Reply cmd_renown(Driver& driver, const Json& command);
Reply cmd_achievements(Driver& driver, const Json& command);
Reply cmd_reset_tutorial(Driver& driver, const Json& command);
Reply cmd_leaderboard(Driver& driver, const Json& command);
Reply cmd_watch(Driver& driver, const Json& command);
Reply cmd_watch_step(Driver& driver, const Json& command);

}  // namespace hx::driver
