/*
 * Builds the list of achievements once, in the constructor, by looking up each table key in the
 * profile's held list; the win counts and icon opacities are read from the profile at each call
 * instead.
 */
#include "core/screens/achievements_screen.h"

#include <algorithm>

#include "core/config/achievements.h"
#include "core/config/enums.h"
#include "core/data.h"
#include "core/logic/logic.h"

namespace hx {

AchievementsScreen::AchievementsScreen(Data& data, Logic& logic) : data_(data), logic_(logic) {
    const auto& held = data_.profile.achievements;
    for (const auto& entry : Config::achievements) {
        bool has = std::find(held.begin(), held.end(), entry.second.key) != held.end();
        items_.push_back({entry.second.key, has, has ? 1.0 : 0.3});
        if (has) ++held_;
    }
}

int AchievementsScreen::sagas_won() const {
    return data_.profile.saga.wins;
}

int AchievementsScreen::settlements_won() const {
    return data_.profile.settlement.wins;
}

double AchievementsScreen::difficulty_icon_opacity(int index) const {
    // With a stored level of 2, indexes 0 to 2 give 1.0 and index 3 gives 0.5.
    return data_.profile.saga.hagalaz >= index ? 1.0 : 0.5;
}

bool AchievementsScreen::back() {
    if (!enabled_) return false;
    enabled_ = false;
    logic_.change_screen("menu", PAGE_BACK);
    return true;
}

}  // namespace hx
