/*
 * Decides which menu buttons exist and carries out their actions. The constructor fixes the button
 * list from the loaded run, the saved runs, the tutorial step and the screen; press accepts an
 * action from that list alone. Saving and settings act at once, while the others go to
 * ConfirmModel with a callback that calls run_confirmed and then closes the menu. closing_ turns
 * away presses and further closes once the menu is on its way out.
 */
#include "core/screens/ingame_menu.h"

#include <algorithm>

#include "core/backend/backend.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/screens/confirm.h"
#include "core/util.h"

namespace hx {

namespace {
struct ActionName {
    MenuAction action;
    std::string_view name;
};
// Read in both directions by the two lookups below. The names also go to the confirmation request,
// so an action without an entry would send an empty name.
constexpr ActionName action_names[] = {
    {MenuAction::SAVE_AND_QUIT, "save_and_quit"},
    {MenuAction::RESET_TUTORIAL, "reset_tutorial"},
    {MenuAction::ABANDON_SAGA, "abandon_saga"},
    {MenuAction::ABANDON_DAILY, "abandon_daily"},
    {MenuAction::ABANDON_SINGLE, "abandon_single"},
    {MenuAction::ABANDON_GAUNTLET, "abandon_gauntlet"},
    {MenuAction::ABANDON_SETTLEMENT, "abandon_settlement"},
    {MenuAction::SETTINGS, "settings"},
};
constexpr const char* confirm_caller = "ui_menu";
}  // namespace

// On an unknown name, out keeps its earlier value, so callers must test the result before using
// it.
bool menu_action_from_name(std::string_view name, MenuAction& out) {
    for (const auto& a : action_names) {
        if (a.name == name) {
            out = a.action;
            return true;
        }
    }
    return false;
}

std::string_view menu_action_name(MenuAction action) {
    for (const auto& a : action_names)
        if (a.action == action) return a.name;
    return {};
}

IngameMenu::IngameMenu(Data& data, Logic& logic, ConfirmModel& confirm, const Clock& clock,
                       std::function<void()> close)
    : data_(data), logic_(logic), confirm_(confirm), clock_(clock), close_(std::move(close)) {
    const bool loaded = data_.saga != nullptr;
    // The -1 covers both no run and a run without a type.
    const int loaded_type = loaded ? data_.saga->type.value_or(-1) : -1;
    // With a run loaded only that run's own abandon button can show.
    auto mode_shown = [&](int type, const std::shared_ptr<SagaRecord>& saved) {
        // With a daily run loaded, a saved saga gets no abandon button; with nothing loaded, each
        // saved mode gets its own.
        return saved != nullptr && (!loaded || loaded_type == type);
    };
    if (loaded) buttons_.push_back(MenuAction::SAVE_AND_QUIT);
    if (data_.profile.tutorial > 0) buttons_.push_back(MenuAction::RESET_TUTORIAL);
    if (mode_shown(GAME_TYPE_SAGA, data_.saved_saga)) buttons_.push_back(MenuAction::ABANDON_SAGA);
    if (mode_shown(GAME_TYPE_DAILY, data_.saved_daily)) buttons_.push_back(MenuAction::ABANDON_DAILY);
    if (mode_shown(GAME_TYPE_SINGLE, data_.saved_single)) buttons_.push_back(MenuAction::ABANDON_SINGLE);
    if (mode_shown(GAME_TYPE_GAUNTLET, data_.saved_gauntlet))
        buttons_.push_back(MenuAction::ABANDON_GAUNTLET);
    // Both conditions are needed: a saga can be loaded while its map is shown, and then there is
    // no settlement on screen to give up.
    if (logic_.screen() == "game" && loaded_type == GAME_TYPE_SAGA)
        buttons_.push_back(MenuAction::ABANDON_SETTLEMENT);
    buttons_.push_back(MenuAction::SETTINGS);
}

bool IngameMenu::shown(MenuAction action) const {
    return std::find(buttons_.begin(), buttons_.end(), action) != buttons_.end();
}

// The label is JSON because resetting the tutorial needs two texts: it gives up the saved saga as
// well.
IngameMenu::Json IngameMenu::confirmation_label(MenuAction action) {
    switch (action) {
        case MenuAction::ABANDON_DAILY:
            return "T_UI_DAILY_ABANDON";
        case MenuAction::ABANDON_SINGLE:
            return "T_UI_ABANDON_EXPEDITION";
        case MenuAction::ABANDON_SETTLEMENT:
            return "T_UI_ABANDON_SETTLEMENT";
        case MenuAction::ABANDON_SAGA:
            return "T_UI_ABANDON_SAGA";
        case MenuAction::ABANDON_GAUNTLET:
            return "T_WEEKLY_GAUNTLET_ABANDON";
        case MenuAction::RESET_TUTORIAL:
            return ConfirmModel::labels_of({{"T_UI_ABANDON_SAGA"}, {"T_UI_RESET_TUTORIAL"}});
        default:
            // Actions that press handles without a confirmation have no label.
            return nullptr;
    }
}

bool IngameMenu::press(MenuAction action) {
    // Testing shown here also covers callers that press by action rather than through a visible
    // button.
    if (closing_ || !shown(action)) return false;
    switch (action) {
        case MenuAction::SAVE_AND_QUIT:
            logic_.modes().save_and_quit();
            close();
            return true;
        case MenuAction::SETTINGS:
            // The menu is not closed, so it is still there beneath the settings.
            logic_.open_overlay("settings");
            return true;
        default:
            break;
    }
    // The callback may run when this menu no longer exists, so it holds the objects the action
    // needs by reference instead of reaching them through this. They must outlive the pending
    // request.
    Data& data = data_;
    Logic& logic = logic_;
    const Clock& clock = clock_;
    std::weak_ptr<bool> alive = alive_;
    confirm_.request(confirmation_label(action), confirm_caller, std::string(menu_action_name(action)),
                     [this, action, &data, &logic, &clock, alive] {
                         // The action runs before alive is tested, because its change of screen
                         // may destroy the menu; close is then skipped, as it would touch a dead
                         // object.
                         run_confirmed(action, data, logic, clock);
                         if (!alive.expired()) close();
                     });
    return true;
}

void IngameMenu::run_confirmed(MenuAction action, Data& data, Logic& logic, const Clock& clock) {
    switch (action) {
        case MenuAction::ABANDON_DAILY: {
            // Only the first result of a day is recorded; a second abandon sends nothing.
            if (data.profile.daily.time != Util::get_day_string(clock) && logic.backend != nullptr) {
                // Read before abandon below gives the run up. A missing saved run or game counts
                // as 0 moons.
                int moons = data.saved_daily && data.saved_daily->game ? data.saved_daily->game->turn : 0;
                logic.backend->submit_daily(moons, false);
            }
            logic.modes().abandon(GAME_TYPE_DAILY);
            logic.change_screen("daily");
            break;
        }
        case MenuAction::ABANDON_SINGLE:
            logic.modes().abandon(GAME_TYPE_SINGLE);
            logic.change_screen("menu");
            break;
        case MenuAction::ABANDON_SETTLEMENT:
            // The saga records the settlement as failed and shows its map.
            logic.modes().end_game(GAME_ABANDONED);
            break;
        case MenuAction::ABANDON_SAGA:
            logic.modes().abandon(GAME_TYPE_SAGA);
            logic.change_screen("menu");
            break;
        case MenuAction::ABANDON_GAUNTLET:
            // A zero is how the gauntlet screen recognises a failed attempt, and it uses up one of
            // the week's three. It is saved to the profile before the run is given up.
            data.profile.gauntlet.attempts.push_back(0);
            data.save_profile();
            if (logic.backend != nullptr) logic.backend->submit_gauntlet();
            logic.modes().abandon(GAME_TYPE_GAUNTLET);
            logic.change_screen("gauntlet");
            break;
        case MenuAction::RESET_TUTORIAL:
            data.profile.tutorial = 0;
            data.save_profile();
            // The tutorial can be reset without a saved saga, so there may be nothing to abandon.
            if (data.saved_saga) logic.modes().abandon(GAME_TYPE_SAGA);
            logic.change_screen("menu");
            // The new main menu waits for an overlay to close before it shows the first step.
            logic.overlay_closed.emit();
            break;
        default:
            break;
    }
}

bool IngameMenu::close() {
    if (closing_) return false;
    // Set before the callback, so a call to close from inside it returns false instead of running
    // the callback twice.
    closing_ = true;
    if (close_) close_();
    return true;
}

}  // namespace hx
