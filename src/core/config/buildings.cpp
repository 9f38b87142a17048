/*
 * Holds the rules of the buildings as one constant table and answers two questions about it: which
 * record has a key, and whether a record carries a tag. A record's effects are grouped by kind.
 * Those under FX_UPDATE_REQUIRED each carry their own requirements, apart from the requirements of
 * the building itself. Records refer to one another by key string, in adjacency lists and in the
 * targets of local effects, so a renamed key must be changed in each place that spells it. Lookups
 * hand out pointers into the shared table, which is built on first use and not changed here.
 */
#include "core/config/buildings.h"

#include <algorithm>
#include <string>

namespace hx::Config {

namespace {

// An index counts within one building's list. The house has the plain cap of 10 at 0, the extra 5
// for high quality at 1 and the hidden, flagged 10 at 2; a high-quality house that meets the
// adjacency and has the flag matches all three. The smithy's index 0 is the carpenter's effect
// although its building requirement names the kiln first, so the two orders must not be made to
// agree. A new conditional effect belongs at the end of its list. Designated initialisers must
// also follow the order in which the fields are declared, or the table does not compile.
std::vector<BuildingRecord> make_buildings() {
    // Conditional effects are kept by index in saved games: never reorder an FX_UPDATE_REQUIRED list.
    return {
        {.key = "homestead",
         .name = "T_BUILDING_HOMESTEAD",
         .desc = "T_BUILDING_HOMESTEAD_DESC",
         .category = TAG_PRODUCTION,
         .tags = {TAG_FIREPROOF},
         .terrain = {TERRAIN_HOMESTEAD},
         .yield = 1},
        {.key = "hunter",
         .name = "T_BUILDING_HUNTER",
         .desc = "T_BUILDING_HUNTER_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_HIGHLAND},
         .construction = BuildingConstruction{.cost = 4, .moons = 2},
         .limit = {.base = 1, .bonus = "hunter_bonus_building"},
         .icon = "assets/icons/icon_hunter.png",
         .prefab = "tiles/prefab_buildings/building_hunter",
         .prefab_vacant = "tiles/prefab_props/vacant_hunter",
         .yield = 1,
         .yield_vacant = {TERRAIN_HIGHLAND, TERRAIN_WOODLAND},
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({}, {{"hunter", 1}})}})}})}})},
        {.key = "pasture",
         .name = "T_BUILDING_PASTURE",
         .desc = "T_BUILDING_PASTURE_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_GRASSLAND},
         .construction = BuildingConstruction{.cost = 4, .moons = 2},
         .limit = {.base = 1, .bonus = "pasture_bonus_building"},
         .icon = "assets/icons/icon_pasture.png",
         .prefab = "tiles/prefab_buildings/building_pasture",
         .prefab_vacant = "tiles/prefab_props/vacant_pasture",
         .yield = 1,
         .yield_vacant = {TERRAIN_GRASSLAND, TERRAIN_HIGHLAND},
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({}, {{"pasture", 1}})}})}})}})},
        {.key = "woodcutter",
         .name = "T_BUILDING_WOODCUTTER",
         .desc = "T_BUILDING_WOODCUTTER_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_WOODLAND},
         .construction = BuildingConstruction{.cost = 4, .moons = 2},
         .limit = {.base = 1, .bonus = "woodcutter_bonus_building"},
         .icon = "assets/icons/icon_woodcutter.png",
         .prefab = "tiles/prefab_buildings/building_woodcutter",
         .prefab_vacant = "tiles/prefab_props/vacant_woodcutter",
         .yield = 1,
         .yield_vacant = {TERRAIN_WOODLAND, TERRAIN_BOG},
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({}, {{"woodcutter", 1}})}})}})}})},
        {.key = "fisherman",
         .name = "T_BUILDING_FISHERMAN",
         .desc = "T_BUILDING_FISHERMAN_DESC",
         .category = TAG_PRODUCTION,
         .tags = {TAG_FIREPROOF},
         .terrain = {TERRAIN_SEA},
         .construction = BuildingConstruction{.cost = 4, .moons = 2},
         .limit = {.base = 1, .bonus = "fisherman_bonus_building"},
         .icon = "assets/icons/icon_fisherman.png",
         .prefab = "tiles/prefab_buildings/building_fisherman",
         .prefab_vacant = "tiles/prefab_props/vacant_fisherman",
         .yield = 1,
         .yield_vacant = {TERRAIN_SEA},
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({}, {{"fisherman", 1}})}})}})}})},
        {.key = "peat_farm",
         .name = "T_BUILDING_PEATFARM",
         .desc = "T_BUILDING_PEATFARM_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_BOG},
         .construction = BuildingConstruction{.cost = 4, .moons = 2},
         .limit = {.base = 1, .bonus = "peat_farm_bonus_building"},
         .icon = "assets/icons/icon_peat_farm.png",
         .prefab = "tiles/prefab_buildings/building_peat_farm",
         .prefab_vacant = "tiles/prefab_props/vacant_peat_farm",
         .yield = 1,
         .yield_vacant = {TERRAIN_BOG, TERRAIN_GRASSLAND},
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({}, {{"peat_farm", 1}})}})}})}})},
        {.key = "kiln",
         .name = "T_BUILDING_KILN",
         .desc = "T_BUILDING_KILN_DESC",
         .category = TAG_PRODUCTION,
         .tags = {TAG_FIREPROOF},
         .terrain = {TERRAIN_BOG, TERRAIN_WOODLAND, TERRAIN_GRASSLAND, TERRAIN_HIGHLAND},
         .requirements = {.homestead_upgrade = 1, .building_adjacent = std::vector<std::string>{"peat_farm"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 4},
         .icon = "assets/icons/icon_kiln.png",
         .prefab = "tiles/prefab_buildings/building_kiln",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"peat_farm"}},
                        .effects = fx::record(
                            {{FX_UPDATE_LOCAL, fx::local({"peat_farm"}, {{"peat_farm_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.quality = QUALITY_HIGH},
                        .effects =
                            fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"winter_modifier", -2}})}})}})}})},
        {.key = "weaver",
         .name = "T_BUILDING_WEAVER",
         .desc = "T_BUILDING_WEAVER_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_BOG, TERRAIN_WOODLAND, TERRAIN_GRASSLAND, TERRAIN_HIGHLAND},
         .requirements = {.homestead_upgrade = 1, .building_adjacent = std::vector<std::string>{"pasture"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 4},
         .icon = "assets/icons/icon_weaver.png",
         .prefab = "tiles/prefab_buildings/building_weaver",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"pasture"}},
                        .effects = fx::record(
                            {{FX_UPDATE_LOCAL, fx::local({"pasture"}, {{"pasture_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.quality = QUALITY_HIGH},
                        .effects =
                            fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"winter_modifier", -2}})}})}})}})},
        {.key = "tanner",
         .name = "T_BUILDING_TANNER",
         .desc = "T_BUILDING_TANNER_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_BOG, TERRAIN_WOODLAND, TERRAIN_GRASSLAND, TERRAIN_HIGHLAND},
         .requirements = {.homestead_upgrade = 1, .building_adjacent = std::vector<std::string>{"hunter"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 4},
         .icon = "assets/icons/icon_tanner.png",
         .prefab = "tiles/prefab_buildings/building_tanner",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                                 .requirements = {.building_adjacent = std::vector<std::string>{"hunter"}},
                                 .effects = fx::record(
                                     {{FX_UPDATE_LOCAL, fx::local({"hunter"}, {{"hunter_multiplier", 1}})}})},
                             ConditionalEffect{
                                 .requirements = {.quality = QUALITY_HIGH},
                                 .effects = fx::record(
                                     {{FX_UPDATE_GLOBAL, fx::globals({{"exploration_time", -0.25}})}})}})}})},
        {.key = "carpenter",
         .name = "T_BUILDING_CARPENTER",
         .desc = "T_BUILDING_CARPENTER_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_BOG, TERRAIN_WOODLAND, TERRAIN_GRASSLAND, TERRAIN_HIGHLAND},
         .requirements = {.homestead_upgrade = 1,
                          .building_adjacent = std::vector<std::string>{"woodcutter"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 4},
         .icon = "assets/icons/icon_carpenter.png",
         .prefab = "tiles/prefab_buildings/building_carpenter",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"woodcutter"}},
                        .effects = fx::record(
                            {{FX_UPDATE_LOCAL, fx::local({"woodcutter"}, {{"woodcutter_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.quality = QUALITY_HIGH},
                        .effects =
                            fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"construction_cost", -1}})}})}})}})},
        {.key = "shipbuilder",
         .name = "T_BUILDING_SHIPBUILDER",
         .desc = "T_BUILDING_SHIPBUILDER_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_SEA},
         .requirements = {.homestead_upgrade = 1,
                          .building = std::vector<std::string>{"woodcutter"},
                          .building_adjacent = std::vector<std::string>{"fisherman"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 4},
         .icon = "assets/icons/icon_shipbuilder.png",
         .prefab = "tiles/prefab_buildings/building_shipbuilder",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"fisherman"}},
                        .effects = fx::record(
                            {{FX_UPDATE_LOCAL, fx::local({"fisherman"}, {{"fisherman_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.quality = QUALITY_HIGH},
                        .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"fisherman", 1}})}})}})}})},
        {.key = "skali",
         .name = "T_BUILDING_SKALI",
         .desc = "T_BUILDING_SKALI_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_BOG, TERRAIN_WOODLAND, TERRAIN_GRASSLAND, TERRAIN_HIGHLAND},
         .requirements = {.homestead_upgrade = 3,
                          .building_adjacent = std::vector<std::string>{"weaver", "tanner"}},
         .construction = BuildingConstruction{.cost = 40, .moons = 6},
         .icon = "assets/icons/icon_skali.png",
         .prefab = "tiles/prefab_buildings/building_skali",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"weaver"}},
                        .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"weaver", "pasture"},
                                                                           {{"pasture_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"tanner"}},
                        .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"tanner", "hunter"},
                                                                           {{"hunter_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.quality = QUALITY_HIGH},
                        .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"homestead", 1}})}})}})}})},
        {.key = "smithy",
         .name = "T_BUILDING_SMITHY",
         .desc = "T_BUILDING_SMITHY_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_BOG, TERRAIN_WOODLAND, TERRAIN_GRASSLAND, TERRAIN_HIGHLAND},
         .requirements = {.homestead_upgrade = 3,
                          .building_adjacent = std::vector<std::string>{"kiln", "carpenter"}},
         .construction = BuildingConstruction{.cost = 40, .moons = 6},
         .icon = "assets/icons/icon_smithy.png",
         .prefab = "tiles/prefab_buildings/building_smithy",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"carpenter"}},
                        .effects =
                            fx::record({{FX_UPDATE_LOCAL, fx::local({"carpenter", "woodcutter"},
                                                                    {{"woodcutter_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"kiln"}},
                        .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"kiln", "peat_farm"},
                                                                           {{"peat_farm_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.quality = QUALITY_HIGH},
                        .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"homestead", 1}})}})}})}})},
        {.key = "wharf",
         .name = "T_BUILDING_WHARF",
         .desc = "T_BUILDING_WHARF_DESC",
         .category = TAG_PRODUCTION,
         .tags = {},
         .terrain = {TERRAIN_SEA},
         .requirements = {.homestead_upgrade = 3,
                          .building_adjacent = std::vector<std::string>{"shipbuilder"}},
         .construction = BuildingConstruction{.cost = 24, .moons = 6},
         .icon = "assets/icons/icon_wharf.png",
         .prefab = "tiles/prefab_buildings/building_wharf",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.building_adjacent = std::vector<std::string>{"shipbuilder"}},
                        .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"shipbuilder", "fisherman"},
                                                                           {{"fisherman_multiplier", 1}})}})},
                    ConditionalEffect{
                        .requirements = {.quality = QUALITY_HIGH},
                        .effects = fx::record(
                            {{FX_UPDATE_GLOBAL, fx::globals({{"winter_interest_per_5", 1}})}})}})}})},
        {.key = "house",
         .name = "T_BUILDING_HOUSE",
         .desc = "T_BUILDING_HOUSE_DESC",
         .category = TAG_UTILITY,
         .tags = {TAG_FIREPROOF},
         .terrain = {TERRAIN_SEA, TERRAIN_GRASSLAND, TERRAIN_WOODLAND, TERRAIN_HIGHLAND, TERRAIN_BOG},
         .requirements = {.adjacent_to_other_than = "house"},
         .construction = BuildingConstruction{.cost = 5, .moons = 3, .cost_per_copy = 5},
         .limit = {.base = std::nullopt},
         .icon = "assets/icons/icon_house.png",
         .prefab = "tiles/prefab_buildings/building_house",
         .effects = fx::record(
             {{FX_UPDATE_REQUIRED,
               fx::required(
                   {ConditionalEffect{
                        .requirements = {.adjacent_to_other_than = "house"},
                        .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", 10}})}})},
                    ConditionalEffect{
                        .requirements = {.adjacent_to_other_than = "house", .quality = QUALITY_HIGH},
                        .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", 5}})}})},
                    ConditionalEffect{
                        .requirements = {.has_flag = "house_on_quality_cap_bonus",
                                         .adjacent_to_other_than = "house",
                                         .quality = QUALITY_HIGH},
                        .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"currency_cap", 10}})}}),
                        .hidden = true}})}})},
        {.key = "gothi",
         .name = "T_BUILDING_GOTHI",
         .desc = "T_BUILDING_GOTHI_DESC",
         .category = TAG_SACRED,
         .tags = {},
         .terrain = {TERRAIN_WOODLAND, TERRAIN_GRASSLAND},
         .anywhere_flag = "gothi_anywhere",
         .requirements = {.homestead_upgrade = 1},
         .construction = BuildingConstruction{.cost = 11, .moons = 3},
         .icon = "assets/icons/icon_gothi.png",
         .prefab = "tiles/prefab_buildings/building_gothi",
         .yield = 1,
         .effects =
             fx::record({{FX_UPDATE_REQUIRED,
                          fx::required({ConditionalEffect{
                              .requirements = {.quality = QUALITY_HIGH},
                              .effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({{"gothi", 1}})}})}})}})},
        {.key = "sacred_lagoon",
         .name = "T_BUILDING_SACRED_LAGOON",
         .desc = "T_BUILDING_SACRED_LAGOON_DESC",
         .category = TAG_SACRED,
         .tags = {TAG_SACRED_SITE},
         .terrain = {TERRAIN_SEA},
         .requirements = {.homestead_upgrade = 2, .building_adjacent = std::vector<std::string>{"gothi"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 6},
         .limit = {.base = 1, .unlimited_flag = "sacred_unlimited"},
         .icon = "assets/icons/icon_sacred_lagoon.png",
         .prefab = "tiles/prefab_buildings/building_sacred_lagoon",
         .effects = fx::record(
             {{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi_multiplier", 1}})},
              {FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi", 1}})}})}})}})},
        {.key = "sacred_grove",
         .name = "T_BUILDING_SACRED_GROVE",
         .desc = "T_BUILDING_SACRED_GROVE_DESC",
         .category = TAG_SACRED,
         .tags = {TAG_SACRED_SITE},
         .terrain = {TERRAIN_WOODLAND},
         .requirements = {.homestead_upgrade = 2, .building_adjacent = std::vector<std::string>{"gothi"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 6},
         .limit = {.base = 1, .unlimited_flag = "sacred_unlimited"},
         .icon = "assets/icons/icon_sacred_grove.png",
         .prefab = "tiles/prefab_buildings/building_sacred_grove",
         .effects = fx::record(
             {{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi_multiplier", 1}})},
              {FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi", 1}})}})}})}})},
        {.key = "sacred_bog",
         .name = "T_BUILDING_SACRED_BOG",
         .desc = "T_BUILDING_SACRED_BOG_DESC",
         .category = TAG_SACRED,
         .tags = {TAG_SACRED_SITE},
         .terrain = {TERRAIN_BOG},
         .requirements = {.homestead_upgrade = 2, .building_adjacent = std::vector<std::string>{"gothi"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 6},
         .limit = {.base = 1, .unlimited_flag = "sacred_unlimited"},
         .icon = "assets/icons/icon_sacred_bog.png",
         .prefab = "tiles/prefab_buildings/building_sacred_bog",
         .effects = fx::record(
             {{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi_multiplier", 1}})},
              {FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi", 1}})}})}})}})},
        {.key = "sacred_ravine",
         .name = "T_BUILDING_SACRED_RAVINE",
         .desc = "T_BUILDING_SACRED_RAVINE_DESC",
         .category = TAG_SACRED,
         .tags = {TAG_SACRED_SITE},
         .terrain = {TERRAIN_HIGHLAND},
         .requirements = {.homestead_upgrade = 2, .building_adjacent = std::vector<std::string>{"gothi"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 6},
         .limit = {.base = 1, .unlimited_flag = "sacred_unlimited"},
         .icon = "assets/icons/icon_sacred_ravine.png",
         .prefab = "tiles/prefab_buildings/building_sacred_ravine",
         .effects = fx::record(
             {{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi_multiplier", 1}})},
              {FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi", 1}})}})}})}})},
        {.key = "sacred_meadow",
         .name = "T_BUILDING_SACRED_MEADOW",
         .desc = "T_BUILDING_SACRED_MEADOW_DESC",
         .category = TAG_SACRED,
         .tags = {TAG_SACRED_SITE},
         .terrain = {TERRAIN_GRASSLAND},
         .requirements = {.homestead_upgrade = 2, .building_adjacent = std::vector<std::string>{"gothi"}},
         .construction = BuildingConstruction{.cost = 20, .moons = 6},
         .limit = {.base = 1, .unlimited_flag = "sacred_unlimited"},
         .icon = "assets/icons/icon_sacred_meadow.png",
         .prefab = "tiles/prefab_buildings/building_sacred_meadow",
         .effects = fx::record(
             {{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi_multiplier", 1}})},
              {FX_UPDATE_REQUIRED,
               fx::required({ConditionalEffect{
                   .requirements = {.quality = QUALITY_HIGH},
                   .effects = fx::record({{FX_UPDATE_LOCAL, fx::local({"gothi"}, {{"gothi", 1}})}})}})}})},
    };
}

}  // namespace

// The rows form chains that have to be kept in step. The peat farm is what the kiln must stand
// beside, and the kiln's effect targets "peat_farm" with "peat_farm_multiplier"; the smithy then
// names the kiln and targets both "kiln" and "peat_farm". These are plain strings, so the compiler
// does not notice a misspelt one. The text key is written out separately and cannot be derived
// from the key: "peat_farm" goes with "T_BUILDING_PEATFARM". The five sacred sites differ only in
// key, texts, terrain, icon and prefab, so a change to the rule of one probably concerns the other
// four.
const std::vector<BuildingRecord>& building_table() {
    // A function-local static is initialised once, on the first call, and the language makes other
    // threads wait until that is done. The cost of building the rows, with their nested lists and
    // strings, is therefore paid a single time; the braced list in make_buildings() even copies
    // each record into the vector. Being const, the vector does not grow or move its rows
    // afterwards, which is what lets building_of() give out plain pointers. Making the table
    // editable at run time would break that promise, since a growing vector may move its rows and
    // leave earlier pointers dangling.
    static const std::vector<BuildingRecord> table = make_buildings();
    // Returned by reference, so callers share the one table. A caller that stores the result in a
    // plain `auto` copies all 21 records with their strings and effects, and pointers into that
    // copy die with it; bind it to a const reference instead. The order a caller sees is the order
    // written in make_buildings(): the homestead first, then the producers from hunter to wharf,
    // the house, the gothi and the sacred sites. A building of the second tier comes after the one
    // it must stand beside, as the weaver does after the pasture.
    return table;
}

// Finds a record by its exact key with a scan from the front. For "kiln" it passes homestead,
// hunter, pasture, woodcutter, fisherman and peat_farm and returns the seventh row. The key is the
// internal one, not the text key, so "T_BUILDING_KILN" finds nothing. The string_view is only read
// during the call and not kept, so a view of a temporary string will do. The result belongs to the
// table: it must not be deleted, and it may be kept for as long as the table lives.
const BuildingRecord* building_of(std::string_view key) {
    // The loop variable has to be a reference, because its address is returned: with a plain
    // `auto` the pointer would lead to a copy that is gone when the function returns. The first
    // match ends the scan, so a second row with the same key would never be found here, though it
    // would still turn up for code that walks the table itself. Nothing checks that keys are
    // unique, so whoever adds a row has to see to it. The comparison is case-sensitive and covers
    // the whole key; "sacred" matches none of the five sacred sites.
    for (const auto& b : building_table())
        if (b.key == key) return &b;
    return nullptr;
}

// Looks at the tags list alone and not at the category, although both use TAG_ constants. The
// pasture's category is TAG_PRODUCTION but its tags are empty, so has_tag() is false for it even
// when asked for TAG_PRODUCTION. To ask for a category, compare the category field. The sacred
// sites show the two side by side: TAG_SACRED is their category and TAG_SACRED_SITE their tag,
// while the gothi has the same category without the tag. The record is taken by reference, so a
// pointer from building_of() must be tested for null before it is dereferenced for this call.
bool has_tag(const BuildingRecord& building, int tag) {
    // std::find returns end() when the tag is missing. For an empty list begin() already equals
    // end(), so the answer is false without a special case. The order of the tags has no
    // influence, and a tag listed twice would change nothing.
    return std::find(building.tags.begin(), building.tags.end(), tag) != building.tags.end();
}

}  // namespace hx::Config
