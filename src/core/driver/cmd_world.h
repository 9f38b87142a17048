#pragma once
// The driver's commands on the map: activating a tile as the player presses accept on it, starting an
// exploration and cancelling an action under way, with the checks and notices the game applies.
#include <optional>

#include "core/commands/tile_commands.h"
#include "core/driver/commands.h"
#include "core/model/cube.h"

namespace hx::driver {

Reply cmd_activate(Driver& driver, const Json& command);
Reply cmd_explore(Driver& driver, const Json& command);
Reply cmd_cancel(Driver& driver, const Json& command);

// The `cube` argument: [x, y, z] whole numbers with x + y + z = 0. Fills error when it is not one.
// The map commands' scope while the settlement's screen has its tile actions.
std::optional<MapScope> map_scope(Session& session);
// A map command's refusal as the protocol answers it: the player's notice, or the error that says why.
Reply refusal_reply(const Refusal& refusal, const Cube& cube, const std::string& building = {});

std::optional<Cube> cube_argument(const Json& command, std::string& error, const char* key = "cube");

}  // namespace hx::driver
