/*
 * Judges the in-game menu's buttons and the two answers to its confirmation, and passes accepted
 * ones on to their models. The checks only read the model and the applies do not test again, so a
 * check must come first.
 */
#include "core/commands/menu_commands.h"

#include "core/screens/confirm.h"

namespace hx {

namespace {

using Why = Refusal::Why;

}  // namespace

Check MenuCommand::check(const IngameMenu& menu) const {
    // The buttons were decided when the menu opened.
    if (!menu.shown(action)) return refusal(Why::NOT_OFFERED);
    // Asked second, so an action that is not shown stays NOT_OFFERED while the menu closes. For
    // one that is shown, NOT_SHOWN does not grey the button, as disables() leaves that reason out.
    if (menu.closing()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void MenuCommand::apply(IngameMenu& menu) const {
    menu.press(action);
}

Check ConfirmYesCommand::check(const ConfirmModel& confirm) const {
    if (!confirm.is_open()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void ConfirmYesCommand::apply(ConfirmModel& confirm) const {
    confirm.confirm();
}

Check ConfirmBackCommand::check(const ConfirmModel& confirm) const {
    if (!confirm.is_open()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void ConfirmBackCommand::apply(ConfirmModel& confirm) const {
    confirm.back();
}

nlohmann::ordered_json MenuCommand::recorded() const {
    // The action is recorded as text from menu_action_name, not as the enum's number.
    return {{"op", "menu"}, {"action", std::string(menu_action_name(action))}};
}

nlohmann::ordered_json ConfirmYesCommand::recorded() const {
    return {{"op", "confirm_yes"}};
}

nlohmann::ordered_json ConfirmBackCommand::recorded() const {
    return {{"op", "confirm_back"}};
}

}  // namespace hx
