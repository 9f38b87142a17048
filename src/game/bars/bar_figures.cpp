/*
 * Works out the bar's numbers and texts afresh on each call from the game record, the rule values
 * in Data and the config tables, and keeps no state. The functions that take Data return a default
 * while there is no game; those that take a GameRecord leave finding one to the caller.
 */
#include "game/bars/bar_figures.h"

#include <algorithm>
#include <cmath>

#include "core/config/constants.h"
#include "core/data.h"
#include "core/text/numbers.h"
#include "core/util.h"

namespace hx::game::bar_figures {

namespace {
// A rule without a value counts as 0, so it adds nothing to a threshold.
double global(const Data& data, RuleValue id) {
    return data.get_global(id).value_or(0);
}
int moon_of_year(const GameRecord& game) {
    return Util::moon_of_year(game.turn);
}
}  // namespace

UpgradeBar upgrade_bar(const Data& data) {
    UpgradeBar out;
    const GameRecord* game = data.game();
    if (game == nullptr) return out;
    const int level = static_cast<int>(global(data, RULE_HOMESTEAD_UPGRADE));
    const int last_level = static_cast<int>(Config::upgrades.size());
    if (level < last_level && game->upgrade_progress == 0) {
        const auto& table = Config::upgrades;
        double next = table[static_cast<std::size_t>(std::max(level, 0))].threshold +
                      global(data, level < last_level - 1 ? RULE_THRESHOLD_UPGRADE : RULE_THRESHOLD_WIN);
        // The bar spans from the threshold already passed to the next one: with 20 behind, 50
        // ahead and a gain of 35 it stands at 15 / 30, half full.
        double last = level > 0 ? table[static_cast<std::size_t>(level - 1)].threshold : 0;
        double span = next - last;
        double fill = span > 0 ? (game->currency_gain - last) / span : 1;
        // std::clamp lets a NaN through unchanged, so the finite test has to come first.
        out.fill = std::clamp(std::isfinite(fill) ? fill : 0.0, 0.0, 1.0);
        out.next = static_cast<int>(next);
    } else if (game->upgrade_progress >= 1) {
        out.fill = 1;
    } else if (game->upgrade_progress > 0) {
        out.fill = 1 - game->upgrade_progress;
        out.draining = true;
    } else {
        out.fill = 1;
    }
    return out;
}

bool house_notice(const Data& data) {
    const GameRecord* game = data.game();
    if (game == nullptr || moon_of_year(*game) >= 10) return false;
    // Landing exactly on the cap gives no notice: 80 held and a gain of 20 fit a cap of 100, a
    // gain of 21 does not.
    return game->currency + game->currency_gain > global(data, RULE_CURRENCY_CAP);
}

bool toll_jitter(const GameRecord& game) {
    return moon_of_year(game) >= 9 && game.currency < game.winter.max;
}

std::string toll_range(const GameRecord& game) {
    return number_text(static_cast<int>(game.winter.min)) + "\u2013" +
           number_text(static_cast<int>(game.winter.max));
}

double year_dial(const GameRecord& game) {
    return moon_of_year(game) + Util::moon_fraction(game.turn_elapsed);
}

std::string gain_text(const GameRecord& game) {
    return number_text(static_cast<long long>(Util::floor_to_digit(game.currency_gain, 2)), true);
}

}  // namespace hx::game::bar_figures
