/*
 * Holds the selected mode of the menu and turns a press into one screen change or game start.
 * view() derives the text, lock and dots afresh from the selection and the profile, so nothing has
 * to be kept in sync. play() and navigate() share one input block: whichever goes through first
 * shuts out the other. The tutorial hook runs beside this, from an overlay closing to a check on
 * the next frame.
 */
#include "core/screens/main_menu.h"

#include <nlohmann/json.hpp>

#include "core/config/enums.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/util.h"

namespace hx {

namespace {
struct ModeTexts {
    std::string_view description, saved, fresh;
};
// Indexed by the mode number, so the order of the rows must match the GAME_TYPE values. A further
// mode needs a row here, a larger MENU_MODE_COUNT and a case in play().
constexpr ModeTexts mode_texts[MENU_MODE_COUNT] = {
    {"T_SAGA_DESC", "T_UI_SAGA_CONTINUE", "T_UI_SAGA_NEW"},
    {"T_EXPEDITION_DESC", "T_UI_EXPEDITION_CONTINUE", "T_UI_EXPEDITION_NEW"},
    {"T_DAILY_DESC", "T_UI_DAILY_CONTINUE", "T_UI_DAILY_TRIAL"},
    {"T_WEEKLY_GAUNTLET_DESC", "T_WEEKLY_GAUNTLET_CONTINUE", "T_WEEKLY_GAUNTLET"},
};
bool in_carousel(int mode) {
    return mode >= 0 && mode < MENU_MODE_COUNT;
}
}  // namespace

MainMenu::MainMenu(Data& data, Logic& logic)
    : data_(data), logic_(logic), alive_(std::make_shared<bool>(true)) {
    select(GAME_TYPE_SAGA);
    // The first tutorial step waits for the overlays above the menu (the title) to close.
    if (data_.profile.tutorial == TUTORIAL_SAGA)
        tutorial_connection_ = logic_.overlay_closed.connect_immediate([this] { on_overlay_closed(); });
}

MainMenu::~MainMenu() {
    *alive_ = false;
}

void MainMenu::on_overlay_closed() {
    // Two overlays closing before the next frame schedule one continuation: the first close sets
    // tutorial_pending_ and the second returns here.
    if (data_.profile.tutorial != TUTORIAL_SAGA || tutorial_pending_) return;
    tutorial_pending_ = true;
    std::shared_ptr<bool> alive = alive_;
    logic_.clock().scheduler().next_frame([this, alive] {
        // Tested before any member is touched, because the frame may come after the menu was
        // destroyed. The lambda holds its own copy of the shared flag, which outlives the menu.
        if (!*alive) return;
        // Cleared before the profile is checked, so a later close can schedule again if the step
        // is still due.
        tutorial_pending_ = false;
        // Showing the step moves the profile past it, so this asks once.
        if (data_.profile.tutorial != TUTORIAL_SAGA) return;
        logic_.open_overlay("tutorial", nlohmann::ordered_json::array({"play"}));
    });
}

std::string_view MainMenu::description_key(int mode) {
    return in_carousel(mode) ? mode_texts[mode].description : std::string_view{};
}

std::string_view MainMenu::play_label(int mode, bool saved) {
    if (!in_carousel(mode)) return {};
    return saved ? mode_texts[mode].saved : mode_texts[mode].fresh;
}

void MainMenu::select(int mode) {
    if (in_carousel(mode)) selected_ = mode;
}

void MainMenu::previous() {
    selected_ = Util::cycle_index(selected_, -1, MENU_MODE_COUNT);
}

void MainMenu::next() {
    selected_ = Util::cycle_index(selected_, 1, MENU_MODE_COUNT);
}

bool MainMenu::saved(int mode) const {
    auto* slot = data_.saved_slot(mode);
    // Either null means no run: the mode has no slot, or its slot is empty.
    return slot != nullptr && *slot != nullptr;
}

bool MainMenu::locked(int mode) const {
    // One saga win opens the other modes together; with 0 wins only the saga can be played.
    return mode != GAME_TYPE_SAGA && data_.profile.saga.wins < 1;
}

MenuModeView MainMenu::view() const {
    MenuModeView v;
    v.mode = selected_;
    v.description = description_key(selected_);
    v.play_label = play_label(selected_, saved(selected_));
    // Must follow the assignments above, since the lock replaces the mode's own description. The
    // play label is left as it was.
    if (locked(selected_)) {
        v.play_enabled = false;
        v.description_opacity = 0.5;
        v.description = MENU_LOCKED_KEY;
    }
    v.dots[static_cast<std::size_t>(selected_)] = true;
    return v;
}

bool MainMenu::play() {
    if (blocked_ || entering_ || locked(selected_)) return false;
    // Set before the game or screen starts, so a call that re-enters during the change is refused.
    // The class never sets it back to false.
    blocked_ = true;
    const bool has_saved = saved(selected_);
    switch (selected_) {
        case GAME_TYPE_SAGA:
            has_saved ? logic_.modes().continue_game(GAME_TYPE_SAGA) : logic_.modes().start_saga();
            break;
        case GAME_TYPE_SINGLE:
            has_saved ? logic_.modes().continue_game(GAME_TYPE_SINGLE) : logic_.modes().start_expedition();
            break;
        case GAME_TYPE_DAILY:
            if (has_saved)
                logic_.modes().continue_game(GAME_TYPE_DAILY);
            else
                logic_.change_screen("daily", PAGE_NEXT);
            break;
        case GAME_TYPE_GAUNTLET:
            // Three ways on: no saved run opens the gauntlet's own screen, a run without a game
            // goes to the mission choice, and a run with one resumes it.
            if (!has_saved) {
                logic_.change_screen("gauntlet", PAGE_NEXT);
            } else if (!data_.saved_gauntlet->game) {
                // Between two of its settlements: straight back to the choice of the next mission.
                data_.load(GAME_TYPE_GAUNTLET);
                logic_.change_screen("gauntlet_select", PAGE_NEXT);
            } else {
                logic_.modes().continue_game(GAME_TYPE_GAUNTLET);
            }
            break;
        default:
            break;
    }
    return true;
}

bool MainMenu::navigate(const char* screen) {
    // The same guard as in play(), without the lock: these screens open even before the first saga
    // win.
    if (blocked_ || entering_) return false;
    blocked_ = true;
    logic_.change_screen(screen, PAGE_NEXT);
    return true;
}

bool MainMenu::open_achievements() {
    return navigate("achievements");
}
bool MainMenu::open_monthly() {
    return navigate("monthly");
}
bool MainMenu::open_renown() {
    return navigate("renown");
}

}  // namespace hx
