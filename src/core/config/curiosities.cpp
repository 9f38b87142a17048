/*
 * Builds the eight curiosities once, on the first call of curiosity_table, and hands out a
 * reference to that one table afterwards. Each row wraps a single change of a rule value in a
 * settlement artifact, and that artifact in the curiosity's own effects.
 */
#include "core/config/curiosities.h"

namespace hx::Config {

namespace {

// Every curiosity's artifact follows one pattern; only the number and the rule value differ.
Curiosity curiosity_row(int number, const std::string& key, double amount) {
    const std::string n = std::to_string(number);
    const std::string name = "T_SPECIAL_" + n;
    return Curiosity{
        .name = name,
        .composition = "tiles/compositions/special_" + n,
        .effects =
            fx::record({{FX_ADD_ARTIFACT,
                         fx::artifact(Artifact{
                             .type = FX_TYPE_SETTLEMENT,
                             .name = name,
                             .icon = "assets/icons_artifact/special_" + n + ".jpeg",
                             .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{key, amount}})}})})}})};
}

// Numbers count from 1 but positions from 0: a tile whose `unique` is 3 gets row 4, "vegvisir".
// Moving a row would therefore change what stored tiles mean.
std::vector<Curiosity> make_curiosities() {
    return {
        curiosity_row(1, "currency_cap", 5),          curiosity_row(2, "construction_cost", -1),
        curiosity_row(3, "winter_modifier", -3),      curiosity_row(4, "vegvisir", 1),
        curiosity_row(5, "exploration_time", -0.25),  curiosity_row(6, "quality_roll_chance", 0.05),
        curiosity_row(7, "construction_time", -0.25), curiosity_row(8, "exploration_cost", -1),
    };
}

}  // namespace

const std::vector<Curiosity>& curiosity_table() {
    static const std::vector<Curiosity> table = make_curiosities();
    return table;
}

}  // namespace hx::Config
