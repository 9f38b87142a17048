/*
 * Holds one difficulty choice for a run that is already in data_.saga but not yet started. The
 * selection moves through level_, and the icon and effects are looked up from it in
 * Config::difficulty on each request. start hands the level to the mode logic and back changes to
 * the menu; both clear enabled_, so whichever comes first shuts out the other.
 */
#include "core/screens/difficulty_screen.h"

#include "core/config/clans.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/util.h"

namespace hx {

DifficultyScreen::DifficultyScreen(Data& data, Logic& logic) : data_(data), logic_(logic) {}

bool DifficultyScreen::select(int level) {
    // icon and effects index Config::difficulty with level_ unchecked, so a level out of range is
    // refused here and the earlier choice stays.
    if (level < 0 || level >= DIFFICULTY_LEVELS) return false;
    level_ = level;
    return true;
}

void DifficultyScreen::previous() {
    level_ = Util::cycle_index(level_, -1, DIFFICULTY_LEVELS);
}

void DifficultyScreen::next() {
    level_ = Util::cycle_index(level_, 1, DIFFICULTY_LEVELS);
}

DifficultyName DifficultyScreen::name(int level) {
    if (level == 0) return {"T_UI_DIFFICULTY_NORMAL", std::nullopt};
    return {"T_UI_HAGALAZ", level};
}

const std::string& DifficultyScreen::icon() const {
    return Config::difficulty[static_cast<std::size_t>(level_)].icon;
}

const EffectRecord& DifficultyScreen::effects() const {
    return Config::difficulty[static_cast<std::size_t>(level_)].effects;
}

bool DifficultyScreen::single() const {
    // Without a run this is false, so the labels fall back to the saga wording.
    return data_.saga && data_.saga->type == GAME_TYPE_SINGLE;
}

std::string_view DifficultyScreen::start_label() const {
    return single() ? "T_UI_EXPEDITION_NEW" : "T_UI_SAGA_NEW";
}

std::string_view DifficultyScreen::heading() const {
    return single() ? "T_UI_CHOOSE_DIFFICULTY_EXPEDITION" : "T_UI_CHOOSE_DIFFICULTY";
}

bool DifficultyScreen::start() {
    // Refused before enabled_ is cleared: without a run to start, back still works.
    if (!enabled_ || !data_.saga) return false;
    enabled_ = false;
    logic_.modes().select_difficulty(level_);
    return true;
}

bool DifficultyScreen::back() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("menu", PAGE_BACK);
    return true;
}

}  // namespace hx
