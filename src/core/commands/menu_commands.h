#pragma once
// The in-game menu's buttons as commands on its model: save and quit, the tutorial reset, every
// abandon and the settings. An abandon and the reset ask the confirmation; its yes carries them out.
#include "core/commands/command.h"
#include "core/screens/ingame_menu.h"

namespace hx {

class ConfirmModel;

struct MenuCommand {
    MenuAction action = MenuAction::SETTINGS;
    Check check(const IngameMenu& menu) const;
    void apply(IngameMenu& menu) const;
    nlohmann::ordered_json recorded() const;
};

// The answers to the confirmation the menu (or a tile's cancel) asked.
struct ConfirmYesCommand {
    Check check(const ConfirmModel& confirm) const;
    void apply(ConfirmModel& confirm) const;
    nlohmann::ordered_json recorded() const;
};

struct ConfirmBackCommand {
    Check check(const ConfirmModel& confirm) const;
    void apply(ConfirmModel& confirm) const;
    nlohmann::ordered_json recorded() const;
};

}  // namespace hx
