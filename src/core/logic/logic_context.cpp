// Logic's seams to the records and the player's preferences.
#include <algorithm>
#include <cmath>

#include "core/config/constants.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/settings.h"

namespace hx {

GameRecord* Logic::current_game() const {
    return data.game();
}

double Logic::speed() const {
    // A hand-edited settings file may hold any index; the nearest row of the table is used.
    int index =
        std::clamp(settings.user.gameplay.speed_index, 0, static_cast<int>(Config::speeds.size()) - 1);
    return Config::speeds[static_cast<std::size_t>(index)].speed;
}

bool Logic::pause_exploration_on() const {
    return settings.user.gameplay.pause_exploration;
}

void Logic::trim_currency_to_cap() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    // Runs every frame: remember where the cap sits among the rule values and check the key is still
    // there, rather than hashing its name each time.
    const GlobalChanges& globals = game->globals;
    if (cap_index_ >= globals.size() || globals.at_index(cap_index_).first != "currency_cap") {
        std::optional<std::size_t> i = globals.index_of("currency_cap");
        if (!i) return;
        cap_index_ = *i;
    }
    const double* cap = &globals.at_index(cap_index_).second;
    if (!(game->currency > *cap)) return;
    // A lowered cap takes the heart above it; this is no excess loss and counts nothing.
    game->currency = static_cast<int>(std::floor(*cap));
    currency_changed.emit();
}

}  // namespace hx
