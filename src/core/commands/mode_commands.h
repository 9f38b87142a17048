#pragma once
// Starting, continuing and ending a mode, as commands: the main menu's play of a new saga or single
// settlement, the choice screens' buttons (difficulty, clan, region), a saved run continued, today's
// daily, the gauntlet's play and its run of the week resumed, one of the week's missions, the saga
// and artifacts screens' continue on to the next settlement, the settlement-over overlay's accept and
// the end of a saga that is over. Abandoning is the in-game menu's (menu_commands.h).
#include <functional>

#include "core/commands/command.h"

namespace hx {

class ArtifactsScreen;
class ClanScreen;
class Clock;
class Data;
class DifficultyScreen;
class GauntletScreen;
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

// The page turns below are recorded as the change of screen they are, as a run replays them.
// The saga screen's continue, while the saga goes on: on to the artifacts it carries.
struct SagaContinueCommand {
    Check check(const SagaScreen& screen) const;
    void apply(SagaScreen& screen) const;
    nlohmann::ordered_json recorded() const;
};
// The artifacts screen's continue: on to the choice of the next clan.
struct ArtifactsContinueCommand {
    Check check(const ArtifactsScreen& screen) const;
    void apply(ArtifactsScreen& screen) const;
    nlohmann::ordered_json recorded() const;
};
// The gauntlet screen's play: on to the week's missions, closed once the week's attempts are used.
struct PlayGauntletCommand {
    Check check(const GauntletScreen& screen) const;
    void apply(GauntletScreen& screen) const;
    nlohmann::ordered_json recorded() const;
};
// This week's gauntlet run, saved between two of its missions, back at the choice of the next.
struct ResumeGauntletCommand {
    Check check(const ModeScope& scope) const;
    void apply(ModeScope& scope) const;
    nlohmann::ordered_json recorded() const;
};
// The saga screen's end of a saga that is over: on to the monthly board.
struct EndSagaCommand {
    Check check(const SagaScreen& screen) const;
    void apply(SagaScreen& screen) const;
};

// The main menu's new saga, as the player begins one: its play, then the difficulty screen at
// `difficulty`, on to the clan screen. `between` runs after each step (a window's page turn needs
// frames). False when a step was refused.
bool begin_saga(Data& data, Logic& logic, int difficulty, const std::function<void()>& between = {});
// From the clan screen of a saga or single run: `clan` chosen, then the settlement of `region`.
bool settle(Data& data, Logic& logic, int clan, int region, const std::function<void()>& between = {});

}  // namespace hx
