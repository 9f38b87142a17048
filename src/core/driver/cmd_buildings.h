#pragma once
// The driver's `build` and `raze`: the construction and the razing as the player reaches them through
// the build and raze overlays, with the same tests, hints and notices.
#include "core/driver/commands.h"

namespace hx::driver {

Reply cmd_build(Driver& driver, const Json& command);
Reply cmd_raze(Driver& driver, const Json& command);

}  // namespace hx::driver
