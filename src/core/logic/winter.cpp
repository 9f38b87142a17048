// The moons of a year: harvests, the yearly save, the turn of the seasons and the winter toll.
#include <cmath>

#include "core/config/constants.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/settings.h"
#include "core/util.h"

namespace hx {

namespace {

using Json = Logic::Json;

// The fallback stands in when the data holds no value for the rule, so callers pass the neutral
// amount: 1 for the toll per year, 0 for a modifier or interest.
double global_or(const Data& data, RuleValue id, double fallback) {
    return data.get_global(id).value_or(fallback);
}

// A toll end as shown and rolled: nearest whole number (halves away from zero), never below 0.
double toll_end(double value) {
    double rounded = std::round(value);
    // A NaN would slip past the comparison with 0, so the finite test catches it too; 2.5 becomes
    // 3 and -3 becomes 0.
    if (!std::isfinite(rounded) || rounded < 0) return 0;
    return rounded;
}

}  // namespace

// Advances one moon, does that moon's work and emits turn_over last, so its listeners see the
// finished state. On the winter moon the toll is only rolled here; handle_winter takes it from the
// heart.
void WinterSystem::end_turn() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    game->turn += 1;
    switch (Util::moon_of_year(game->turn)) {
        case 1:
        case 4:
        case 7:
            hub_.production()._gain_currency();
            break;
        case 10:
            // The yearly save comes after this moon's harvest, so the saved heart includes it.
            hub_.production()._gain_currency();
            data.save();
            break;
        case 6:
            _update_season();
            hub_.music->fade_to_winter();
            break;
        case 0: {
            hub_.sfx->play("winter_bell");
            hub_.music->fade_to_toll();
            WinterState& winter = game->winter;
            // The roll must come before calculate_interest, which works on what is left after this
            // loss.
            winter.lost = data.rng.randi_range(static_cast<int>(winter.min), static_cast<int>(winter.max));
            calculate_interest();
            hub_.open_overlay("winter");
            break;
        }
        default:
            break;
    }
    hub_.turn_over.emit();
}

void WinterSystem::_update_season() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    int turn = game->turn < 0 ? 0 : game->turn;
    // Each season spans six turns: turn 5 gives 0 and summer, turn 6 gives 1 and winter, turn 12
    // gives 2 and summer again.
    int season = (turn / 6) % 2 == 0 ? SUMMER : WINTER;
    if (season == game->season) return;
    int before = game->season;
    game->season = season;
    // Listeners receive the season that just ended; the new one is already in the record.
    hub_.season_changed.emit(before);
}

// With recompute_base false, only the modifier is applied again to the stored base, so a changed
// rule shifts the toll without taking in this year's harvests.
void WinterSystem::_update_winter_loss(bool recompute_base) {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    WinterState& winter = game->winter;
    double old_min = std::trunc(winter.min);
    double old_max = std::trunc(winter.max);

    if (recompute_base) {
        winter.production = winter.harvest_sum;
        // Turns 0 to 11 count as year 1, and turn 12 starts year 2.
        int years = 1 + (game->turn < 0 ? 0 : game->turn) / 12;
        double base_max = years * global_or(data, RULE_WINTER_PER_YEAR, 1) +
                          winter.production * Config::winter_multiple_of_production;
        winter.base_max = base_max;
        winter.base_min = std::floor(base_max * Config::winter_min_percentage_of_max);
    }
    double modifier = global_or(data, RULE_WINTER_MODIFIER, 0);
    // The modifier is added to the untouched base rather than to the last result, so repeated
    // calls don't pile it up.
    winter.min = toll_end(winter.base_min + modifier);
    winter.max = toll_end(winter.base_max + modifier);

    if (std::trunc(winter.min) != old_min || std::trunc(winter.max) != old_max)
        hub_.winter_loss_updated.emit();
}

// Interest is paid per full 5 heart left after the toll: with 27 heart, a loss of 10 and a rate of
// 2, 17 remain, giving 3 * 2 = 6.
void WinterSystem::calculate_interest() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    game->winter.interest = 0;
    double per_5 = global_or(data, RULE_WINTER_INTEREST_PER_5, 0);
    double left = static_cast<double>(game->currency) - game->winter.lost;
    if (left > 0 && per_5 > 0 && left >= 5) game->winter.interest = std::floor(left / 5) * per_5;
}

void WinterSystem::handle_winter() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    WinterState& winter = game->winter;
    game->stats.heart_lost += winter.lost;
    game->stats.heart_gained += winter.interest;
    hub_.production().currency_change(winter.interest - winter.lost);
    // The loss is cleared only after the statistics and the payment have used it.
    game->winter.lost = 0;
    _update_winter_loss(true);
    // The sum may be emptied only now, because the recomputed base above has just read it.
    game->winter.harvest_sum = 0;
    _update_season();
    hub_.music->fade_to_summer();
    hub_.clock().set_paused(false);
    if (settings.user.gameplay.pause_winter) {
        hub_.tick.emit(0.0, hub_.clock().get_year_progress(), hub_.clock().paused_time());
        hub_.clock().set_paused_hard(true);
    }
}

void WinterSystem::_handle_winter_loss() {
    const auto held_events = hub_.hold_events();
    // When the settlement end can't begin, neither the overlay nor the clock is touched.
    if (!hub_.modes()._begin_settlement_end()) return;
    hub_.open_overlay("settlement_over", Json::array({GAME_LOST}));
    hub_.clock().set_paused(false);
    hub_.clock().stop_game_time();
}

}  // namespace hx
