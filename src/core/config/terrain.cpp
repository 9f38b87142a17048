/*
 * Builds the two content tables of the land, terrain kinds and regions, and answers lookups into
 * them. Each table is made by a helper in the unnamed namespace when its accessor is first called
 * and is kept in a local static, so the references and pointers handed out refer to one shared,
 * constant copy. A terrain is found by searching for its kind, a region by its position in the
 * list. A lookup with a bad value gives nullptr or an empty view instead of failing, so callers
 * have to test the result.
 */
#include "core/config/terrain.h"

namespace hx::Config {

namespace {

// Rows leave out what a kind lacks: the homestead sets neither icon nor color, so both stay
// nullopt and need a test before use. The position inside variations carries meaning, because a
// tile's variation is that index. Appending a composition keeps existing indexes valid, while
// inserting or reordering changes the picture of tiles that already carry a number. The lists
// differ in length, from one entry for the bog to five for the homestead, whose levels run from 0
// to 4.
std::vector<TerrainRecord> make_terrains() {
    return {
        {.kind = TERRAIN_HOMESTEAD,
         .name = "T_BUILDING_HOMESTEAD",
         .roll_quality = false,
         .variations = {"tiles/compositions/homestead_upgrade_0", "tiles/compositions/homestead_upgrade_1",
                        "tiles/compositions/homestead_upgrade_2", "tiles/compositions/homestead_upgrade_3",
                        "tiles/compositions/homestead_upgrade_4"}},
        {.kind = TERRAIN_GLACIER,
         .name = "T_TERRAIN_GLACIER",
         .icon = "assets/icons_biome/icon_glacier.png",
         .color = "#d8e5e6",
         .roll_quality = false,
         .variations = {"tiles/compositions/glacier_1", "tiles/compositions/glacier_2"}},
        {.kind = TERRAIN_SEA,
         .name = "T_TERRAIN_SEA",
         .icon = "assets/icons_biome/icon_sea.png",
         .color = "#83acc2",
         .roll_quality = true,
         .variations = {"tiles/compositions/sea_1", "tiles/compositions/sea_2"}},
        {.kind = TERRAIN_GRASSLAND,
         .name = "T_TERRAIN_GRASSLAND",
         .icon = "assets/icons_biome/icon_grassland.png",
         .color = "#e8d37d",
         .roll_quality = true,
         .variations = {"tiles/compositions/grassland_1", "tiles/compositions/grassland_2",
                        "tiles/compositions/grassland_3"}},
        {.kind = TERRAIN_HIGHLAND,
         .name = "T_TERRAIN_HIGHLAND",
         .icon = "assets/icons_biome/icon_highland.png",
         .color = "#a49b9b",
         .roll_quality = true,
         .variations = {"tiles/compositions/highland_1", "tiles/compositions/highland_2"}},
        {.kind = TERRAIN_WOODLAND,
         .name = "T_TERRAIN_WOODLAND",
         .icon = "assets/icons_biome/icon_woodland.png",
         .color = "#9aab81",
         .roll_quality = true,
         .variations = {"tiles/compositions/woodland_1", "tiles/compositions/woodland_2",
                        "tiles/compositions/woodland_3"}},
        {.kind = TERRAIN_BOG,
         .name = "T_TERRAIN_BOG",
         .icon = "assets/icons_biome/icon_wetland.png",
         .color = "#ddac81",
         .roll_quality = true,
         .variations = {"tiles/compositions/bog_1"}},
    };
}

// A region's identity is its place in this list, counted from 0, while the text keys count from 1:
// index 2 is T_REGION_3_NAME. Inserting or reordering rows would therefore make stored indexes
// point at other regions. Difficulty does not follow the index either: index 2 has difficulty 6
// and index 3 has difficulty 3, so neither can be derived from the other.
std::vector<RegionRecord> make_regions() {
    // Each landmark's effects are nested in two levels: the outer record adds a saga artifact, and
    // the artifact's own record holds the change to one rule value. The keys given to fx::globals
    // are key strings from the globals table in rule_values.h, such as "explorers" for
    // RULE_EXPLORERS, so renaming a key there means changing it here too. The landmark and its
    // artifact repeat the same name key, and the two must be edited together to stay equal.
    return {
        {.name = "T_REGION_1_NAME",
         .desc = "T_REGION_1_DESC",
         .land_modulate = "#c5d37a",
         .tree_modulate = "#cb8118",
         .sea_modulate = "#5aafa2",
         .music = "assets/music/region_wetland.mp3",
         .difficulty = 1,
         .primary_biome = TERRAIN_BOG,
         .landmark = {.terrain = TERRAIN_HIGHLAND,
                      .composition = "tiles/compositions/landmark_1",
                      .name = "T_LANDMARK_1",
                      .desc = "T_LANDMARK_1_DESC",
                      .effects = fx::record(
                          {{FX_ADD_ARTIFACT,
                            fx::artifact({.type = FX_TYPE_SAGA,
                                          .name = "T_LANDMARK_1",
                                          .icon = "assets/icons_artifact/landmark_1.png",
                                          .effects = fx::record(
                                              {{FX_UPDATE_GLOBAL, fx::globals({{"explorers", 1}})}})})}})}},
        {.name = "T_REGION_2_NAME",
         .desc = "T_REGION_2_DESC",
         .land_modulate = "#8bc16d",
         .tree_modulate = "#406f3c",
         .sea_modulate = "#5aafa2",
         .music = "assets/music/region_forest.mp3",
         .difficulty = 2,
         .primary_biome = TERRAIN_WOODLAND,
         .landmark = {.terrain = TERRAIN_BOG,
                      .composition = "tiles/compositions/landmark_2",
                      .name = "T_LANDMARK_2",
                      .desc = "T_LANDMARK_2_DESC",
                      .effects = fx::record(
                          {{FX_ADD_ARTIFACT,
                            fx::artifact({.type = FX_TYPE_SAGA,
                                          .name = "T_LANDMARK_2",
                                          .icon = "assets/icons_artifact/landmark_2.png",
                                          .effects = fx::record(
                                              {{FX_UPDATE_GLOBAL, fx::globals({{"builders", 1}})}})})}})}},
        {.name = "T_REGION_3_NAME",
         .desc = "T_REGION_3_DESC",
         .land_modulate = "#c6e1b7",
         .tree_modulate = "#a5cc97",
         .sea_modulate = "#5aafa2",
         .music = "assets/music/region_glacier.mp3",
         .difficulty = 6,
         .primary_biome = TERRAIN_GLACIER,
         .landmark = {.terrain = TERRAIN_SEA,
                      .composition = "tiles/compositions/landmark_3",
                      .name = "T_LANDMARK_3",
                      .desc = "T_LANDMARK_3_DESC",
                      .effects =
                          fx::record({{FX_ADD_ARTIFACT,
                                       fx::artifact({.type = FX_TYPE_SAGA,
                                                     .name = "T_LANDMARK_3",
                                                     .icon = "assets/icons_artifact/landmark_3.png",
                                                     .effects = fx::record(
                                                         {{FX_UPDATE_GLOBAL,
                                                           fx::globals({{"winter_modifier", -5}})}})})}})}},
        {.name = "T_REGION_4_NAME",
         .desc = "T_REGION_4_DESC",
         .land_modulate = "#fbd67f",
         .tree_modulate = "#ffc709",
         .sea_modulate = "#5aafa2",
         .music = "assets/music/region_grassland.mp3",
         .difficulty = 3,
         .primary_biome = TERRAIN_GRASSLAND,
         .landmark = {.terrain = TERRAIN_BOG,
                      .composition = "tiles/compositions/landmark_4",
                      .name = "T_LANDMARK_4",
                      .desc = "T_LANDMARK_4_DESC",
                      .effects = fx::record(
                          {{FX_ADD_ARTIFACT,
                            fx::artifact({.type = FX_TYPE_SAGA,
                                          .name = "T_LANDMARK_4",
                                          .icon = "assets/icons_artifact/landmark_4.png",
                                          .effects = fx::record(
                                              {{FX_UPDATE_GLOBAL,
                                                fx::globals({{"quality_roll_chance", 0.1}})}})})}})}},
        {.name = "T_REGION_5_NAME",
         .desc = "T_REGION_5_DESC",
         .land_modulate = "#7ba181",
         .tree_modulate = "#4e615e",
         .sea_modulate = "#5aafa2",
         .music = "assets/music/region_sea.mp3",
         .difficulty = 4,
         .primary_biome = TERRAIN_SEA,
         .landmark = {.terrain = TERRAIN_GRASSLAND,
                      .composition = "tiles/compositions/landmark_5",
                      .name = "T_LANDMARK_5",
                      .desc = "T_LANDMARK_5_DESC",
                      .effects = fx::record(
                          {{FX_ADD_ARTIFACT, fx::artifact({.type = FX_TYPE_SAGA,
                                                           .name = "T_LANDMARK_5",
                                                           .icon = "assets/icons_artifact/landmark_5.png",
                                                           .effects = fx::record(
                                                               {{FX_UPDATE_GLOBAL,
                                                                 fx::globals({{"currency_cap", 5}})}})})}})}},
        {.name = "T_REGION_6_NAME",
         .desc = "T_REGION_6_DESC",
         .land_modulate = "#d8b078",
         .tree_modulate = "#749886",
         .sea_modulate = "#5aafa2",
         .music = "assets/music/region_highland.mp3",
         .difficulty = 5,
         .primary_biome = TERRAIN_HIGHLAND,
         .landmark = {.terrain = TERRAIN_SEA,
                      .composition = "tiles/compositions/landmark_6",
                      .name = "T_LANDMARK_6",
                      .desc = "T_LANDMARK_6_DESC",
                      .effects = fx::record(
                          {{FX_ADD_ARTIFACT,
                            fx::artifact({.type = FX_TYPE_SAGA,
                                          .name = "T_LANDMARK_6",
                                          .icon = "assets/icons_artifact/landmark_6.png",
                                          .effects = fx::record(
                                              {{FX_UPDATE_GLOBAL, fx::globals({{"homestead", 1}})}})})}})}},
    };
}

}  // namespace

const std::vector<TerrainRecord>& terrain_table() {
    // Initialised once, even if several threads make the first call together. The vector is const
    // and never grows, so pointers to its rows stay valid while the program runs.
    static const std::vector<TerrainRecord> table = make_terrains();
    return table;
}

const std::vector<RegionRecord>& region_table() {
    // The first call pays for building all the nested effect records; later calls only return the
    // reference.
    static const std::vector<RegionRecord> table = make_regions();
    return table;
}

// Compares the kind stored in each row, so the answer does not depend on row order, whereas
// terrains[kind] is right only while each row sits at the index equal to its kind.
const TerrainRecord* terrain_of(int kind) {
    for (const auto& t : terrain_table())
        if (t.kind == kind) return &t;
    return nullptr;
}

const RegionRecord* region_of(int index) {
    // The index widens to the signed type that at() takes, so a negative value stays negative and
    // is refused. With six rows, 0 to 5 give a region, while -1 and 6 give nullptr.
    return regions.at(index);
}

std::string_view terrain_variation(int kind, int variation) {
    const TerrainRecord* t = terrain_of(kind);
    // The null test has to come first, since the last condition reads through t. The upper limit
    // is the kind's own list: variation 2 is valid for grassland, which has three compositions,
    // but gives an empty view for the sea, which has two.
    if (!t || variation < 0 || static_cast<std::size_t>(variation) >= t->variations.size()) return {};
    // For the sea, variation 1 gives "tiles/compositions/sea_2", as the index starts at 0. The
    // view refers to a string literal, so it outlives the call and needs no copy.
    return t->variations[static_cast<std::size_t>(variation)];
}

}  // namespace hx::Config
