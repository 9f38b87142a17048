#pragma once
// The driver's `text` command: effect texts of any content object, requirement hints, rule-value lines
// and single keys, in the language the driver is showing.
#include "core/driver/commands.h"

namespace hx::driver {

// Texts come in the player's chosen language; while the setting follows the system language (0), the
// driver's --locale stands in for the system's, which is how "keys" is reached.
std::string text_locale(Driver& driver);

Reply cmd_text(Driver& driver, const Json& command);

}  // namespace hx::driver
