/*
 * Routes an overlay action to the handler for whichever overlay is on top. The overlay's key picks
 * a row of a fixed table, and that row's handler gets the action and the whole command. Overlays
 * lower in the stack cannot be reached until those above them are closed.
 */
#include "core/driver/cmd_overlay.h"

#include "core/commands/menu_commands.h"
#include "core/driver/args.h"
#include "core/driver/cmd_buildings.h"
#include "core/driver/cmd_modes.h"

namespace hx::driver {

const std::vector<OverlayCommand>& overlay_commands() {
    // Built once, on the first call. The keys are views of string literals, so they stay valid for
    // the whole run; a key made from a temporary string would not.
    static const std::vector<OverlayCommand> table{
        {"event", overlay_continue},
        {"curiosity", overlay_continue},
        {"landmark", overlay_continue},
        {"unlock_achievement", overlay_continue},
        {"unlock_clan", overlay_continue},
        {"tutorial", overlay_continue},
        {"notice", overlay_continue},
        {"title", overlay_continue},
        {"build", overlay_build},
        {"raze", overlay_raze},
        {"confirm", overlay_confirm},
        {"winter", overlay_winter},
        {"home", overlay_home},
        {"settlement_over", overlay_settlement_over},
    };
    return table;
}

Reply cmd_overlay(Driver& d, const Json& command) {
    Args args(command);
    std::string action;
    if (!args.string("action", action)) return refuse(args.error());
    const Router::Overlay* top = d.session().router.top();
    if (top == nullptr) return refuse("no overlay is open");
    const std::string key = top->key;
    for (const auto& row : overlay_commands()) {
        // The first row with the key decides, so a second row for the same key would have no
        // effect.
        if (row.key != key) continue;
        if (row.handler == nullptr) return refuse("overlay " + key + ": not available yet");
        return row.handler(d, action, command);
    }
    return refuse("the topmost overlay " + key + " takes no action here");
}

// The top overlay is read without a null test, so callers must know that one is open, as
// cmd_overlay does before it dispatches.
Reply overlay_continue(Driver& d, const std::string& action, const Json&) {
    const Router::Overlay* top = d.session().router.top();
    if (action != "continue") return refuse("overlay " + top->key + " offers only continue");
    d.session().router.close_top();
    return {};
}

Reply overlay_confirm(Driver& d, const std::string& action, const Json&) {
    ConfirmModel& confirm = d.session().confirm;
    if (action == "confirm") {
        submit(confirm, ConfirmYesCommand{});
        return {};
    }
    if (action == "back") {
        submit(confirm, ConfirmBackCommand{});
        return {};
    }
    return refuse("the confirmation offers confirm or back");
}

}  // namespace hx::driver
