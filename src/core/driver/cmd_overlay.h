#pragma once
// The driver's `overlay` command acts on the topmost open overlay, by the overlay's key: one row per
// kind of overlay, each with the actions its buttons offer. A kind without a row (or with a null
// handler) refuses every action.
#include <string>
#include <string_view>
#include <vector>

#include "core/driver/commands.h"

namespace hx::driver {

// Given the action named by the command and the whole command.
using OverlayHandler = Reply (*)(Driver& driver, const std::string& action, const Json& command);

struct OverlayCommand {
    std::string_view key;    // the overlay's key
    OverlayHandler handler;  // nullptr: the overlay's actions are not available yet
};

const std::vector<OverlayCommand>& overlay_commands();

Reply cmd_overlay(Driver& driver, const Json& command);

// The handlers of the overlays with one continue button (event, curiosity, landmark, unlock notices,
// tutorial) and of the confirmation (confirm, back).
Reply overlay_continue(Driver& driver, const std::string& action, const Json& command);
Reply overlay_confirm(Driver& driver, const std::string& action, const Json& command);

}  // namespace hx::driver
