/*
 * Judges and carries out the steps that start, continue and end the game's modes. Commands on a
 * screen's model select and then start there; those on a ModeScope work on the data, logic and
 * clock directly. Starting a daily or the first mission of a gauntlet also begins a run record,
 * whose first command is that start. begin_saga and settle chain the screen commands through
 * submit, so a start from code passes the same checks as a button.
 */
#include "core/commands/mode_commands.h"

#include <algorithm>

#include "core/config/clans.h"
#include "core/config/enums.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/screens/artifacts_screen.h"
#include "core/screens/clan_screen.h"
#include "core/screens/daily_screen.h"
#include "core/screens/difficulty_screen.h"
#include "core/screens/gauntlet_screen.h"
#include "core/screens/gauntlet_select.h"
#include "core/screens/main_menu.h"
#include "core/screens/region_screen.h"
#include "core/screens/saga_screen.h"
#include "core/screens/settlement_over.h"
#include "core/util.h"

namespace hx {

namespace {

using Why = Refusal::Why;

}  // namespace

Check PlayModeCommand::check(const MainMenu& menu) const {
    // The range is tested first, because locked() is asked about this mode next.
    if (mode < 0 || mode >= MENU_MODE_COUNT) return refusal(Why::UNKNOWN_ITEM);
    if (menu.locked(mode)) return refusal(Why::LOCKED, std::string(MENU_LOCKED_KEY));
    if (menu.blocked() || menu.entering()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void PlayModeCommand::apply(MainMenu& menu) const {
    menu.select(mode);
    menu.play();
}

// Stricter than PlayModeCommand, although both apply in the same way: only the saga and single
// modes are taken, and a saved run refuses the start.
Check StartRunCommand::check(const MainMenu& menu) const {
    if (mode != GAME_TYPE_SAGA && mode != GAME_TYPE_SINGLE) return refusal(Why::UNKNOWN_ITEM);
    if (menu.locked(mode)) return refusal(Why::LOCKED, std::string(MENU_LOCKED_KEY));
    if (menu.saved(mode)) return refusal(Why::SAVED);
    if (menu.blocked() || menu.entering()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void StartRunCommand::apply(MainMenu& menu) const {
    menu.select(mode);
    menu.play();
}

Check StartDifficultyCommand::check(const DifficultyScreen& screen) const {
    if (level < 0 || level >= DIFFICULTY_LEVELS) return refusal(Why::UNKNOWN_ITEM);
    if (!screen.buttons_enabled()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void StartDifficultyCommand::apply(DifficultyScreen& screen) const {
    // start() takes no level, so the selection has to be made before it.
    screen.select(level);
    screen.start();
}

Check StartClanCommand::check(const ClanScreen& screen) const {
    // A null entry means there is no such clan; this is settled before available() and lock() are
    // asked about it.
    if (Config::clans.at(clan) == nullptr) return refusal(Why::UNKNOWN_ITEM);
    if (!screen.available(clan)) return refusal(Why::LOCKED, std::string(screen.lock(clan).key));
    if (!screen.buttons_enabled()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void StartClanCommand::apply(ClanScreen& screen) const {
    screen.select(clan);
    screen.start();
}

Check StartRegionCommand::check(const RegionScreen& screen) const {
    // Asked before the buttons' state, so a region that cannot be chosen is NOT_OFFERED even while
    // the buttons are off.
    if (!screen.selectable(region)) return refusal(Why::NOT_OFFERED);
    if (!screen.buttons_enabled()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void StartRegionCommand::apply(RegionScreen& screen) const {
    screen.select(region);
    screen.start();
}

Check ContinueRunCommand::check(const ModeScope& scope) const {
    // Takes the types numbered from GAME_TYPE_SAGA to GAME_TYPE_GAUNTLET, so the order of these
    // constants matters here.
    if (type < GAME_TYPE_SAGA || type > GAME_TYPE_GAUNTLET) return refusal(Why::UNKNOWN_ITEM);
    if (scope.logic.screen() != "menu") return refusal(Why::NOT_SHOWN);
    // saved_slot returns a pointer to the slot; it is the slot's content that tells whether a run
    // is saved. The range test above keeps other types away from this call.
    if (*scope.data.saved_slot(type) == nullptr) return refusal(Why::NOT_SAVED);
    return std::nullopt;
}

void ContinueRunCommand::apply(ModeScope& scope) const {
    scope.logic.modes().continue_game(type);
}

namespace {

// The run of a daily or a gauntlet attempt is recorded from its start on, the start first.
void begin_recording(ModeScope& scope, int type, nlohmann::ordered_json start) {
    // Records nothing when the start did not lead to a game of this type. Callers must therefore
    // start the mode first and call this afterwards.
    if (!scope.data.saga || scope.data.saga->type != type || scope.data.game() == nullptr) return;
    RunRecord& run = scope.data.begin_run(type, scope.logic.settings.user.gameplay, scope.clock.unix_now());
    run.add_command(std::move(start));
}

}  // namespace

Check StartDailyCommand::check(const ModeScope& scope) const {
    // Both must hold: a game that is still in the data while another screen is shown does not
    // refuse the daily.
    if (scope.logic.screen() == "game" && scope.data.game() != nullptr) return refusal(Why::RUNNING);
    DailyDraw draw = daily_draw(Util::get_day_string(scope.clock));
    // All three must match the draw for the clock's current day, so a request prepared before
    // midnight can be refused after it.
    if (draw.clan != clan || draw.region != region || draw.setup != setup) return refusal(Why::NOT_TODAYS);
    return std::nullopt;
}

void StartDailyCommand::apply(ModeScope& scope) const {
    // A start from any other screen goes through the daily screen first; when it is already shown,
    // the change is skipped.
    if (scope.logic.screen() != "daily") scope.logic.change_screen("daily", PAGE_NEXT);
    scope.logic.modes().start_daily(clan, region, setup);
    begin_recording(scope, GAME_TYPE_DAILY, recorded());
}

Check StartGauntletCommand::check(const ModeScope& scope) const {
    const SagaRecord* run = scope.data.saga.get();
    if (scope.logic.screen() != "gauntlet_select" || run == nullptr || run->type != GAME_TYPE_GAUNTLET)
        return refusal(Why::NOT_SHOWN);
    // A game that exists but has not started does not stand in the way of choosing a mission.
    if (scope.data.game() != nullptr && scope.data.game()->started) return refusal(Why::RUNNING);
    // The missions are drawn from the attempt's own week, not from the clock, so an attempt
    // carried past the end of its week keeps its missions.
    GauntletMissions missions = gauntlet_missions(run->time_string.value_or(""));
    auto mission = std::find_if(missions.begin(), missions.end(), [&](const GauntletMission& m) {
        // Quest, region and clan must all belong to one mission; a quest from one and a clan from
        // another find nothing.
        return m.quest == quest && m.region == region && m.clan == clan;
    });
    if (mission == missions.end()) return refusal(Why::NOT_TODAYS);
    // A quest that is already among the attempt's games counts as won.
    if (std::any_of(run->games.begin(), run->games.end(), [&](const auto& g) { return g.quest == quest; }))
        return refusal(Why::WON_ALREADY);
    return std::nullopt;
}

void StartGauntletCommand::apply(ModeScope& scope) const {
    // A gauntlet's run is its whole attempt: it begins with the first mission.
    const bool first = scope.data.saga && scope.data.saga->games.empty();
    scope.logic.modes().start_gauntlet(quest, region, clan);
    // The flag was read before start_gauntlet, so whatever the start does to the list of games
    // cannot change it. Later missions begin no new record and leave the one of the attempt in
    // place.
    if (first) begin_recording(scope, GAME_TYPE_GAUNTLET, recorded());
}

Check EndSettlementCommand::check(const SettlementOverOverlay& overlay) const {
    if (!overlay.is_open()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void EndSettlementCommand::apply(SettlementOverOverlay& overlay) const {
    overlay.accept();
}

Check SagaContinueCommand::check(const SagaScreen& screen) const {
    // Whether the button is offered is asked first, so a screen without it answers NOT_OFFERED
    // even when its buttons are off.
    if (!screen.continue_shown()) return refusal(Why::NOT_OFFERED);
    if (!screen.buttons_enabled()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void SagaContinueCommand::apply(SagaScreen& screen) const {
    screen.on_continue();
}

Check ArtifactsContinueCommand::check(const ArtifactsScreen& screen) const {
    if (!screen.buttons_enabled()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void ArtifactsContinueCommand::apply(ArtifactsScreen& screen) const {
    screen.on_continue();
}

Check PlayGauntletCommand::check(const GauntletScreen& screen) const {
    // Asked before play_enabled(), so the player's used-up attempts are given as the reason and
    // not a mere NOT_SHOWN. With a limit of 3, a list of three attempts refuses the next one.
    if (screen.attempts().size() >= GAUNTLET_ATTEMPTS_PER_WEEK) return refusal(Why::NO_ATTEMPTS_LEFT);
    if (!screen.play_enabled()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void PlayGauntletCommand::apply(GauntletScreen& screen) const {
    screen.play();
}

Check ResumeGauntletCommand::check(const ModeScope& scope) const {
    if (scope.logic.screen() == "game") return refusal(Why::RUNNING);
    const SagaRecord* saved = scope.data.saved_gauntlet.get();
    // An attempt saved in an earlier week counts as not saved, and so does one without a week,
    // because an unset optional never equals a string.
    if (saved == nullptr || saved->time_string != Util::get_week_string(scope.clock))
        return refusal(Why::NOT_SAVED);
    return std::nullopt;
}

void ResumeGauntletCommand::apply(ModeScope& scope) const {
    // Loaded before the screen changes, because the commands on gauntlet_select are judged against
    // the gauntlet held in data.saga.
    scope.data.load(GAME_TYPE_GAUNTLET);
    scope.logic.change_screen("gauntlet_select", PAGE_NEXT);
}

Check EndSagaCommand::check(const SagaScreen& screen) const {
    if (!screen.end_shown()) return refusal(Why::NOT_OFFERED);
    if (!screen.buttons_enabled()) return refusal(Why::NOT_SHOWN);
    return std::nullopt;
}

void EndSagaCommand::apply(SagaScreen& screen) const {
    screen.on_end();
}

namespace {

// Some buttons are recorded as the change of screen they stand for, not as an op of their own.
// Playing and resuming a gauntlet thus give the same op, and the key must stay in step with where
// the button leads.
nlohmann::ordered_json screen_op(const char* key, int animation) {
    return {{"op", "screen"}, {"key", key}, {"animation", animation}};
}

}  // namespace

nlohmann::ordered_json SagaContinueCommand::recorded() const {
    return screen_op("fx", PAGE_NEXT);
}

nlohmann::ordered_json ArtifactsContinueCommand::recorded() const {
    return screen_op("clan", PAGE_NEXT);
}

nlohmann::ordered_json PlayGauntletCommand::recorded() const {
    return screen_op("gauntlet_select", PAGE_NEXT);
}

nlohmann::ordered_json ResumeGauntletCommand::recorded() const {
    return screen_op("gauntlet_select", PAGE_NEXT);
}

nlohmann::ordered_json StartDailyCommand::recorded() const {
    return {{"op", "start_daily"}, {"clan", clan}, {"region", region}, {"setup", setup}};
}

nlohmann::ordered_json StartGauntletCommand::recorded() const {
    return {{"op", "start_gauntlet"}, {"quest", quest}, {"region", region}, {"clan", clan}};
}

nlohmann::ordered_json EndSettlementCommand::recorded() const {
    return {{"op", "end_settlement"}};
}

// submit returns the refusal, so a true value means the step failed. Each screen's model is built
// only after the step before it and `between` have run, so it sees the state they left. `between`
// runs after each accepted step: twice on success, once when only the difficulty is refused.
bool begin_saga(Data& data, Logic& logic, int difficulty, const std::function<void()>& between) {
    MainMenu menu(data, logic);
    if (submit(menu, StartRunCommand{GAME_TYPE_SAGA})) return false;
    if (between) between();
    DifficultyScreen hagalaz(data, logic);
    if (submit(hagalaz, StartDifficultyCommand{difficulty})) return false;
    if (between) between();
    return true;
}

// Picks the clan, then the region, in the same way as begin_saga. A refusal at the region does not
// take back the clan already started.
bool settle(Data& data, Logic& logic, int clan, int region, const std::function<void()>& between) {
    ClanScreen clans(data, logic);
    if (submit(clans, StartClanCommand{clan})) return false;
    if (between) between();
    RegionScreen regions(data, logic);
    if (submit(regions, StartRegionCommand{region})) return false;
    if (between) between();
    // Two accepted steps are not enough for success: the game screen must also have been reached
    // once `between` has run.
    return logic.screen() == "game";
}

}  // namespace hx
