/*
 * Builds the rule changes for the two challenge modes from one common base. Each daily row lays
 * its own changes over challenge_base and becomes a settlement artifact, while the gauntlet wraps
 * the base alone, so an edit to the base reaches both modes.
 */
#include "core/config/challenges.h"

#include <string>
#include <utility>

namespace hx::Config {

namespace {

// Both challenges share these three rule values, first and in this order. The curse chance of +0
// changes nothing, but the set-up's text shows it as 0 %.
GlobalChanges challenge_base() {
    return {{"negative_events", 0}, {"threshold_upgrade", 5}, {"threshold_win", 20}};
}

Artifact daily_row(GlobalChanges own) {
    GlobalChanges changes = challenge_base();
    // The base is already in place here, so the row with builders 3 and explorers 3 ends up with
    // those two beside the three shared values.
    for (const auto& [key, amount] : own) changes.set(key, amount);
    return Artifact{.type = FX_TYPE_SETTLEMENT,
                    .name = std::string(daily_artifact_name),
                    .icon = std::string(daily_artifact_icon),
                    .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals(std::move(changes))}})};
}

// Days pick a row by index, so the number of rows has to match daily_count, 11.
std::vector<Artifact> make_daily() {
    return {
        daily_row({{"builders", 3}, {"explorers", 3}}),
        daily_row({{"quality_roll_chance", 0.25}}),
        daily_row({{"currency_cap", 50}}),
        daily_row({{"gothi", 2}}),
        daily_row({{"fisherman", 2}}),
        daily_row({{"pasture", 2}}),
        daily_row({{"woodcutter", 2}}),
        daily_row({{"peat_farm", 2}}),
        daily_row({{"hunter", 2}}),
        daily_row({{"mastery_point_at_start", 6}}),
        daily_row({{"everything_instant", 1}}),
    };
}

}  // namespace

const std::vector<Artifact>& daily_table() {
    static const std::vector<Artifact> table = make_daily();
    return table;
}

const GauntletSetup& gauntlet() {
    static const GauntletSetup setup{.effects =
                                         fx::record({{FX_UPDATE_GLOBAL, fx::globals(challenge_base())}})};
    return setup;
}

}  // namespace hx::Config
