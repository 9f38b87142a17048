#pragma once
// The driver's `build` and `raze`: the construction and the razing as the player reaches them through
// the build and raze overlays, with the same tests, hints and notices.
#include "core/driver/commands.h"

namespace hx::driver {

Reply cmd_build(Driver& driver, const Json& command);
Reply cmd_raze(Driver& driver, const Json& command);
// An open build overlay (activate twice on free land): build {building}, or close. An open raze
// overlay: raze, or close.
Reply overlay_build(Driver& driver, const std::string& action, const Json& command);
Reply overlay_raze(Driver& driver, const std::string& action, const Json& command);

}  // namespace hx::driver
