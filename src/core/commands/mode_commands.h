#pragma once
// Starting, continuing and ending a mode, as commands: the main menu's play of a new saga or single
// settlement, the choice screens' buttons (difficulty, clan, region), a saved run continued, today's
// daily, one of the week's gauntlet missions, the settlement-over overlay's accept and the end of a
// saga that is over. Abandoning is the in-game menu's (menu_commands.h).
#include "core/commands/command.h"

namespace hx {

class ClanScreen;
class Clock;
class Data;
class DifficultyScreen;
class Logic;
class MainMenu;
class RegionScreen;
class SagaScreen;
class SettlementOverOverlay;

// What the mode commands that reach past one screen work on: the records, the rules and the day.
struct ModeScope {
    Data& data;
    Logic& logic;
    const Clock& clock;
};

// The main menu's play button on a mode: a new run, its saved run continued, or the mode's own
// screen (daily, gauntlet).
struct PlayModeCommand {
    int mode = 0;
    Check check(const MainMenu& menu) const;
    void apply(MainMenu& menu) const;
};

// The main menu's play of a mode with no saved run: a new saga or a new single settlement.
struct StartRunCommand {
    int mode = 0;
    Check check(const MainMenu& menu) const;
    void apply(MainMenu& menu) const;
};

// The difficulty screen's start at `level`.
struct StartDifficultyCommand {
    int level = 0;
    Check check(const DifficultyScreen& screen) const;
    void apply(DifficultyScreen& screen) const;
};

// The clan screen's start with `clan`; a locked clan is refused with its lock line's key.
struct StartClanCommand {
    int clan = 0;
    Check check(const ClanScreen& screen) const;
    void apply(ClanScreen& screen) const;
};

// The region screen's continue into the settlement at `region`.
struct StartRegionCommand {
    int region = 0;
    Check check(const RegionScreen& screen) const;
    void apply(RegionScreen& screen) const;
};

// The saved run of a mode (GAME_TYPE_*) continued from the main menu.
struct ContinueRunCommand {
    int type = 0;
    Check check(const ModeScope& scope) const;
    void apply(ModeScope& scope) const;
};

// Today's daily; any other set-up is refused, as a daily is the same for every player that day.
struct StartDailyCommand {
    int clan = 0;
    int region = 0;
    int setup = 0;
    Check check(const ModeScope& scope) const;
    void apply(ModeScope& scope) const;
    nlohmann::ordered_json recorded() const;
};

// One of this week's gauntlet missions not yet won in the attempt, from the set-up screen.
struct StartGauntletCommand {
    int quest = 0;
    int region = 0;
    int clan = 0;
    Check check(const ModeScope& scope) const;
    void apply(ModeScope& scope) const;
    nlohmann::ordered_json recorded() const;
};

// The settlement-over overlay's accept: the settlement ends with its result.
struct EndSettlementCommand {
    Check check(const SettlementOverOverlay& overlay) const;
    void apply(SettlementOverOverlay& overlay) const;
    nlohmann::ordered_json recorded() const;
};

// The saga screen's end of a saga that is over: on to the monthly board.
struct EndSagaCommand {
    Check check(const SagaScreen& screen) const;
    void apply(SagaScreen& screen) const;
};

}  // namespace hx
