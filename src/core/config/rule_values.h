#pragma once
// The rule values: every number of a settlement that effects change, one row each, in the order a new
// game record's `globals` is written. A row holds the key the save files and the driver use, the start
// value, what the rules do when an effect changes it and how its effect reads. Code names a value by
// its enumerator; the key string belongs to the records and the content's effect payloads.
#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace hx {

enum RuleValue : int {
    RULE_NEGATIVE_EVENTS,
    RULE_THRESHOLD_WIN,
    RULE_THRESHOLD_UPGRADE,
    RULE_BUILDERS,
    RULE_CONSTRUCTION_COST,
    RULE_CONSTRUCTION_TIME,
    RULE_EXPLORERS,
    RULE_EXPLORATION_COST,
    RULE_EXPLORATION_TIME,
    RULE_HARVEST_MODIFIER,
    RULE_QUALITY_ROLL_CHANCE,
    RULE_HOMESTEAD_UPGRADE_TIME,
    RULE_HOMESTEAD_UPGRADE,
    RULE_STARTS_WITH_EXPLORED_TILES,
    RULE_CURRENCY_AT_START,
    RULE_CURRENCY_CAP,
    RULE_WINTER_INTEREST_PER_5,
    RULE_WINTER_MODIFIER,
    RULE_VEGVISIR,
    RULE_WINTER_PER_YEAR,
    RULE_EVERYTHING_INSTANT,
    RULE_CURIOSITY_CAPACITY,
    RULE_CURIOSITY_CLOSER,
    RULE_FIRST_N_BUILDINGS_INSTANT,
    RULE_FIRST_N_QUALITY,
    RULE_FIRST_N_TERRAFORM,
    RULE_GOTHI_ANYWHERE,
    RULE_HOUSE_ON_QUALITY_CAP_BONUS,
    RULE_LANDMARK_CLOSER,
    RULE_MASTERY_POINT_AT_START,
    RULE_PRODUCTION_INSTANT,
    RULE_SACRED_UNLIMITED,
    RULE_UNIQUE_EXPLORATION_FREE,
    RULE_VEGVISIR_TO_ZERO,
    RULE_HOMESTEAD,
    RULE_GOTHI,
    RULE_FISHERMAN,
    RULE_PASTURE,
    RULE_WOODCUTTER,
    RULE_PEAT_FARM,
    RULE_HUNTER,
    RULE_GOTHI_MULTIPLIER,
    RULE_FISHERMAN_MULTIPLIER,
    RULE_PASTURE_MULTIPLIER,
    RULE_WOODCUTTER_MULTIPLIER,
    RULE_PEAT_FARM_MULTIPLIER,
    RULE_HUNTER_MULTIPLIER,
    RULE_FISHERMAN_BONUS_BUILDING,
    RULE_PASTURE_BONUS_BUILDING,
    RULE_WOODCUTTER_BONUS_BUILDING,
    RULE_PEAT_FARM_BONUS_BUILDING,
    RULE_HUNTER_BONUS_BUILDING,
    RULE_FISHERMAN_BONUS_QUALITY,
    RULE_PASTURE_BONUS_TERRAIN,
    RULE_WOODCUTTER_BONUS_TERRAIN,
    RULE_PEAT_FARM_BONUS_TERRAIN,
    RULE_HUNTER_BONUS_TERRAIN,
    RULE_VALUE_COUNT
};

namespace Config {

// What the rules do after an effect changed a value. The producers' yield and multiplier values mark
// production dirty as well: the buildings table names the producers, so those rows leave it out.
enum RuleReaction : int {
    REACTION_NONE,
    REACTION_CURRENCY_CAP,      // currency_cap_changed
    REACTION_WINTER_TOLL,       // the toll range again from its base
    REACTION_VEGVISIRS,         // vegvisirs_changed
    REACTION_EXPLORATION_COST,  // exploration_cost_changed
    REACTION_WORKERS,           // workers_updated
    REACTION_PRODUCTION,        // production dirty
    REACTION_VACANT_BONUS,      // the vacant bonus recounted, then production dirty
};

// How an effect on the value reads: its text takes these placeholders.
enum RuleText : int {
    RULE_TEXT_NONE,              // no text: changed by the rules only
    RULE_TEXT_PLAIN,             // the text alone
    RULE_TEXT_AMOUNT,            // {amount} signed
    RULE_TEXT_HEART,             // {heart}
    RULE_TEXT_HEART_AMOUNT,      // {heart} and {amount} signed
    RULE_TEXT_ACTION_COST,       // {action}, {heart} and {amount} signed
    RULE_TEXT_ACTION_TIME,       // {action} and {amount} as a percentage
    RULE_TEXT_QUALITY_CHANCE,    // {quality} and {amount} as a percentage
    RULE_TEXT_CHANGE,            // {heart}, {changeword} (gain or loss) and {amount} unsigned
    RULE_TEXT_WINTER,            // {heart}, {winter} and {amount} signed
    RULE_TEXT_TILE_GAIN,         // {heart}, {building} and {amount} signed
    RULE_TEXT_BONUS_BUILDING,    // {building}
    RULE_TEXT_QUALITY_ADJACENT,  // {quality} and {building}
    RULE_TEXT_BONUS_TERRAIN,     // {heart}, {building} and its second vacant {terrain}
    RULE_TEXT_MULTIPLIER,        // {amount} signed and {building}
    RULE_TEXT_RATIO,             // {amount} as a ratio
    RULE_TEXT_HOUSE_CAP_BONUS,   // the house's hidden bonus: {heart}, {quality} and its {amount}
    RULE_TEXT_FIRST_N,           // a count: {amount}, the language's plural form by it
    RULE_TEXT_FIRST_N_QUALITY,   // a count: {quality} and {amount}, the plural form by it
    RULE_TEXT_MASTERY_POINTS,    // {mastery_points}: the count of points in its own plural form
};

struct RuleValueRow {
    RuleValue id;
    std::string_view key;
    double value = 0;  // at the start of a settlement
    RuleReaction reaction = REACTION_NONE;
    RuleText text = RULE_TEXT_NONE;
    std::string_view text_key;
    std::string_view action;    // RULE_TEXT_ACTION_*: the action's label
    std::string_view subject;   // RULE_TEXT_TILE_GAIN without a building: the name's text key
    std::string_view building;  // the building the value is about
};

// clang-format off
inline constexpr std::array<RuleValueRow, RULE_VALUE_COUNT> globals{{
    {.id = RULE_NEGATIVE_EVENTS, .key = "negative_events", .value = 0, .text = RULE_TEXT_RATIO, .text_key = "T_EFFECT_EVENT_RATIO"},
    {.id = RULE_THRESHOLD_WIN, .key = "threshold_win", .value = 0, .text = RULE_TEXT_HEART_AMOUNT, .text_key = "T_EFFECT_THRESHOLD_WIN"},
    {.id = RULE_THRESHOLD_UPGRADE, .key = "threshold_upgrade", .value = 0, .text = RULE_TEXT_HEART_AMOUNT, .text_key = "T_EFFECT_THRESHOLD_UPGRADE"},
    {.id = RULE_BUILDERS, .key = "builders", .value = 2, .reaction = REACTION_WORKERS, .text = RULE_TEXT_AMOUNT, .text_key = "T_EFFECT_CONSTRUCTION_CONCURRENCY"},
    {.id = RULE_CONSTRUCTION_COST, .key = "construction_cost", .value = 0, .text = RULE_TEXT_ACTION_COST, .text_key = "T_EFFECT_ACTION_COST", .action = "T_ACTION_CONSTRUCTION"},
    {.id = RULE_CONSTRUCTION_TIME, .key = "construction_time", .value = 0, .text = RULE_TEXT_ACTION_TIME, .text_key = "T_EFFECT_ACTION_TIME", .action = "T_ACTION_CONSTRUCTION"},
    {.id = RULE_EXPLORERS, .key = "explorers", .value = 2, .reaction = REACTION_WORKERS, .text = RULE_TEXT_AMOUNT, .text_key = "T_EFFECT_EXPLORATION_CONCURRENCY"},
    {.id = RULE_EXPLORATION_COST, .key = "exploration_cost", .value = 0, .reaction = REACTION_EXPLORATION_COST, .text = RULE_TEXT_ACTION_COST, .text_key = "T_EFFECT_ACTION_COST", .action = "T_ACTION_EXPLORATION"},
    {.id = RULE_EXPLORATION_TIME, .key = "exploration_time", .value = 0, .reaction = REACTION_EXPLORATION_COST, .text = RULE_TEXT_ACTION_TIME, .text_key = "T_EFFECT_ACTION_TIME", .action = "T_ACTION_EXPLORATION"},
    {.id = RULE_HARVEST_MODIFIER, .key = "harvest_modifier", .value = 0, .reaction = REACTION_PRODUCTION, .text = RULE_TEXT_HEART_AMOUNT, .text_key = "T_EFFECT_HARVEST"},
    {.id = RULE_QUALITY_ROLL_CHANCE, .key = "quality_roll_chance", .value = 0.25, .text = RULE_TEXT_QUALITY_CHANCE, .text_key = "T_EFFECT_QUALITY_CHANCE"},
    {.id = RULE_HOMESTEAD_UPGRADE_TIME, .key = "homestead_upgrade_time", .value = 0, .text = RULE_TEXT_ACTION_TIME, .text_key = "T_EFFECT_ACTION_TIME", .action = "T_ACTION_UPGRADE"},
    {.id = RULE_HOMESTEAD_UPGRADE, .key = "homestead_upgrade", .value = 0},
    {.id = RULE_STARTS_WITH_EXPLORED_TILES, .key = "starts_with_explored_tiles", .value = 0, .text = RULE_TEXT_PLAIN, .text_key = "T_EFFECT_START_EXPLORED"},
    {.id = RULE_CURRENCY_AT_START, .key = "currency_at_start", .value = 5, .text = RULE_TEXT_HEART_AMOUNT, .text_key = "T_EFFECT_STARTING_HEART"},
    {.id = RULE_CURRENCY_CAP, .key = "currency_cap", .value = 15, .reaction = REACTION_CURRENCY_CAP, .text = RULE_TEXT_HEART_AMOUNT, .text_key = "T_EFFECT_HEART_CAP"},
    {.id = RULE_WINTER_INTEREST_PER_5, .key = "winter_interest_per_5", .value = 0, .text = RULE_TEXT_CHANGE, .text_key = "T_EFFECT_WINTER_INTEREST"},
    {.id = RULE_WINTER_MODIFIER, .key = "winter_modifier", .value = 0, .reaction = REACTION_WINTER_TOLL, .text = RULE_TEXT_WINTER, .text_key = "T_EFFECT_WINTER_MODIFIER"},
    {.id = RULE_VEGVISIR, .key = "vegvisir", .value = 1, .reaction = REACTION_VEGVISIRS, .text = RULE_TEXT_AMOUNT, .text_key = "T_EFFECT_WINTER_SAVES"},
    {.id = RULE_WINTER_PER_YEAR, .key = "winter_per_year", .value = 1, .text = RULE_TEXT_WINTER, .text_key = "T_EFFECT_WINTER_PER_YEAR"},
    {.id = RULE_EVERYTHING_INSTANT, .key = "everything_instant", .value = 0, .text = RULE_TEXT_PLAIN, .text_key = "T_EFFECT_EVERYTHING_INSTANT"},
    {.id = RULE_CURIOSITY_CAPACITY, .key = "curiosity_capacity", .value = 0, .text = RULE_TEXT_HEART_AMOUNT, .text_key = "T_EFFECT_CURIOSITY_CAPACITY"},
    {.id = RULE_CURIOSITY_CLOSER, .key = "curiosity_closer", .value = 0, .text = RULE_TEXT_PLAIN, .text_key = "T_EFFECT_CURIOSITY_CLOSER"},
    {.id = RULE_FIRST_N_BUILDINGS_INSTANT, .key = "first_n_buildings_instant", .value = 0, .text = RULE_TEXT_FIRST_N, .text_key = "T_EFFECT_FIRST_N_BUILDINGS_INSTANT"},
    {.id = RULE_FIRST_N_QUALITY, .key = "first_n_quality", .value = 0, .text = RULE_TEXT_FIRST_N_QUALITY, .text_key = "T_EFFECT_FIRST_N_QUALITY"},
    {.id = RULE_FIRST_N_TERRAFORM, .key = "first_n_terraform", .value = 0, .text = RULE_TEXT_FIRST_N_QUALITY, .text_key = "T_EFFECT_TERRAFORM"},
    {.id = RULE_GOTHI_ANYWHERE, .key = "gothi_anywhere", .value = 0, .text = RULE_TEXT_PLAIN, .text_key = "T_EFFECT_GOTHI_ANYWHERE"},
    {.id = RULE_HOUSE_ON_QUALITY_CAP_BONUS, .key = "house_on_quality_cap_bonus", .value = 0, .text = RULE_TEXT_HOUSE_CAP_BONUS, .text_key = "T_EFFECT_HOUSE_CAP_BONUS"},
    {.id = RULE_LANDMARK_CLOSER, .key = "landmark_closer", .value = 0, .text = RULE_TEXT_PLAIN, .text_key = "T_EFFECT_LANDMARK_CLOSER"},
    {.id = RULE_MASTERY_POINT_AT_START, .key = "mastery_point_at_start", .value = 0, .text = RULE_TEXT_MASTERY_POINTS, .text_key = "T_EFFECT_MASTERY_AT_START"},
    {.id = RULE_PRODUCTION_INSTANT, .key = "production_instant", .value = 0, .text = RULE_TEXT_PLAIN, .text_key = "T_EFFECT_PROD_INSTANT"},
    {.id = RULE_SACRED_UNLIMITED, .key = "sacred_unlimited", .value = 0, .text = RULE_TEXT_PLAIN, .text_key = "T_EFFECT_SACRED_UNLIMITED"},
    {.id = RULE_UNIQUE_EXPLORATION_FREE, .key = "unique_exploration_free", .value = 0, .text = RULE_TEXT_HEART, .text_key = "T_EFFECT_UNIQUE_FREE"},
    {.id = RULE_VEGVISIR_TO_ZERO, .key = "vegvisir_to_zero", .value = 0, .text = RULE_TEXT_HEART, .text_key = "T_EFFECT_VEGVISIR_ZERO"},
    {.id = RULE_HOMESTEAD, .key = "homestead", .value = 0, .text = RULE_TEXT_TILE_GAIN, .text_key = "T_EFFECT_TILE_GAIN_BUILDING", .subject = "T_UI_HOME"},
    {.id = RULE_GOTHI, .key = "gothi", .value = 0, .text = RULE_TEXT_TILE_GAIN, .text_key = "T_EFFECT_TILE_GAIN_BUILDING", .building = "gothi"},
    {.id = RULE_FISHERMAN, .key = "fisherman", .value = 0, .text = RULE_TEXT_TILE_GAIN, .text_key = "T_EFFECT_TILE_GAIN_BUILDING", .building = "fisherman"},
    {.id = RULE_PASTURE, .key = "pasture", .value = 0, .text = RULE_TEXT_TILE_GAIN, .text_key = "T_EFFECT_TILE_GAIN_BUILDING", .building = "pasture"},
    {.id = RULE_WOODCUTTER, .key = "woodcutter", .value = 0, .text = RULE_TEXT_TILE_GAIN, .text_key = "T_EFFECT_TILE_GAIN_BUILDING", .building = "woodcutter"},
    {.id = RULE_PEAT_FARM, .key = "peat_farm", .value = 0, .text = RULE_TEXT_TILE_GAIN, .text_key = "T_EFFECT_TILE_GAIN_BUILDING", .building = "peat_farm"},
    {.id = RULE_HUNTER, .key = "hunter", .value = 0, .text = RULE_TEXT_TILE_GAIN, .text_key = "T_EFFECT_TILE_GAIN_BUILDING", .building = "hunter"},
    {.id = RULE_GOTHI_MULTIPLIER, .key = "gothi_multiplier", .value = 1, .text = RULE_TEXT_MULTIPLIER, .text_key = "T_EFFECT_HARVEST_MULTIPLIER", .building = "gothi"},
    {.id = RULE_FISHERMAN_MULTIPLIER, .key = "fisherman_multiplier", .value = 1, .text = RULE_TEXT_MULTIPLIER, .text_key = "T_EFFECT_HARVEST_MULTIPLIER", .building = "fisherman"},
    {.id = RULE_PASTURE_MULTIPLIER, .key = "pasture_multiplier", .value = 1, .text = RULE_TEXT_MULTIPLIER, .text_key = "T_EFFECT_HARVEST_MULTIPLIER", .building = "pasture"},
    {.id = RULE_WOODCUTTER_MULTIPLIER, .key = "woodcutter_multiplier", .value = 1, .text = RULE_TEXT_MULTIPLIER, .text_key = "T_EFFECT_HARVEST_MULTIPLIER", .building = "woodcutter"},
    {.id = RULE_PEAT_FARM_MULTIPLIER, .key = "peat_farm_multiplier", .value = 1, .text = RULE_TEXT_MULTIPLIER, .text_key = "T_EFFECT_HARVEST_MULTIPLIER", .building = "peat_farm"},
    {.id = RULE_HUNTER_MULTIPLIER, .key = "hunter_multiplier", .value = 1, .text = RULE_TEXT_MULTIPLIER, .text_key = "T_EFFECT_HARVEST_MULTIPLIER", .building = "hunter"},
    {.id = RULE_FISHERMAN_BONUS_BUILDING, .key = "fisherman_bonus_building", .value = 0, .text = RULE_TEXT_BONUS_BUILDING, .text_key = "T_EFFECT_BONUS_BUILDING", .building = "fisherman"},
    {.id = RULE_PASTURE_BONUS_BUILDING, .key = "pasture_bonus_building", .value = 0, .text = RULE_TEXT_BONUS_BUILDING, .text_key = "T_EFFECT_BONUS_BUILDING", .building = "pasture"},
    {.id = RULE_WOODCUTTER_BONUS_BUILDING, .key = "woodcutter_bonus_building", .value = 0, .text = RULE_TEXT_BONUS_BUILDING, .text_key = "T_EFFECT_BONUS_BUILDING", .building = "woodcutter"},
    {.id = RULE_PEAT_FARM_BONUS_BUILDING, .key = "peat_farm_bonus_building", .value = 0, .text = RULE_TEXT_BONUS_BUILDING, .text_key = "T_EFFECT_BONUS_BUILDING", .building = "peat_farm"},
    {.id = RULE_HUNTER_BONUS_BUILDING, .key = "hunter_bonus_building", .value = 0, .text = RULE_TEXT_BONUS_BUILDING, .text_key = "T_EFFECT_BONUS_BUILDING", .building = "hunter"},
    {.id = RULE_FISHERMAN_BONUS_QUALITY, .key = "fisherman_bonus_quality", .value = 0, .reaction = REACTION_PRODUCTION, .text = RULE_TEXT_QUALITY_ADJACENT, .text_key = "T_EFFECT_QUALITY_ADJACENT", .building = "fisherman"},
    {.id = RULE_PASTURE_BONUS_TERRAIN, .key = "pasture_bonus_terrain", .value = 0, .reaction = REACTION_VACANT_BONUS, .text = RULE_TEXT_BONUS_TERRAIN, .text_key = "T_EFFECT_BONUS_TERRAIN", .building = "pasture"},
    {.id = RULE_WOODCUTTER_BONUS_TERRAIN, .key = "woodcutter_bonus_terrain", .value = 0, .reaction = REACTION_VACANT_BONUS, .text = RULE_TEXT_BONUS_TERRAIN, .text_key = "T_EFFECT_BONUS_TERRAIN", .building = "woodcutter"},
    {.id = RULE_PEAT_FARM_BONUS_TERRAIN, .key = "peat_farm_bonus_terrain", .value = 0, .reaction = REACTION_VACANT_BONUS, .text = RULE_TEXT_BONUS_TERRAIN, .text_key = "T_EFFECT_BONUS_TERRAIN", .building = "peat_farm"},
    {.id = RULE_HUNTER_BONUS_TERRAIN, .key = "hunter_bonus_terrain", .value = 0, .reaction = REACTION_VACANT_BONUS, .text = RULE_TEXT_BONUS_TERRAIN, .text_key = "T_EFFECT_BONUS_TERRAIN", .building = "hunter"},
}};
// clang-format on

constexpr bool rows_follow_enum() {
    for (std::size_t i = 0; i < globals.size(); ++i)
        if (globals[i].id != static_cast<RuleValue>(i)) return false;
    return true;
}
static_assert(rows_follow_enum(), "each row of the globals table sits at its enumerator");

constexpr const RuleValueRow& rule(RuleValue id) {
    return globals[static_cast<std::size_t>(id)];
}
constexpr std::string_view key_of(RuleValue id) {
    return rule(id).key;
}
// nullopt for a key that is no rule value.
constexpr std::optional<RuleValue> rule_value_of(std::string_view key) {
    for (const RuleValueRow& row : globals)
        if (row.key == key) return row.id;
    return std::nullopt;
}

// The reaction to a change of the value, the producers' values from the buildings table included.
RuleReaction reaction_of(RuleValue id);
// The key as the records' maps take it, made once, so that looking a value up allocates nothing.
const std::string& key_text_of(RuleValue id);

}  // namespace Config
}  // namespace hx
