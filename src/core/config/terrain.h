#pragma once
// The land: one record per terrain kind, the base odds of each kind in world generation, and the six
// regions with their landmarks. Constant for the life of the program; order is behaviour (regions are
// stored by index, terrain weights are laid on the number line in table order).
#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/enums.h"
#include "core/config/table.h"
#include "core/model/effects.h"

namespace hx::Config {

struct TerrainRecord {
    int kind = TERRAIN_GRASSLAND;
    std::string_view name;
    std::optional<std::string_view> icon;   // biome icon; the homestead has none
    std::optional<std::string_view> color;  // tint of the biome icon; the homestead has none
    bool roll_quality = false;
    // Tile compositions; a tile record's `variation` indexes this list (for the homestead, its level).
    std::vector<std::string_view> variations;
};

struct TerrainWeight {
    int terrain;
    int weight;
};

struct LandmarkRecord {
    int terrain = TERRAIN_GRASSLAND;
    std::string_view composition;
    std::string_view name;
    std::string_view desc;
    // Exactly one FX_ADD_ARTIFACT: a saga artifact named like the landmark, which is how a later
    // settlement of the same saga knows the landmark was already found.
    EffectRecord effects;
};

struct RegionRecord {
    std::string_view name;
    std::string_view desc;
    std::string_view land_modulate;
    std::string_view tree_modulate;
    std::string_view sea_modulate;
    std::string_view music;
    int difficulty = 1;
    int primary_biome = TERRAIN_GRASSLAND;
    LandmarkRecord landmark;
};

const std::vector<TerrainRecord>& terrain_table();
const std::vector<RegionRecord>& region_table();

// Keyed by terrain kind; walk order is the documented one (homestead first).
inline constexpr TableView<TerrainRecord, &terrain_table> terrains{};
// The same table under its short name.
inline constexpr TableView<TerrainRecord, &terrain_table> terrain{};
// A game record's `region` is an index into this list.
inline constexpr TableView<RegionRecord, &region_table> regions{};

// The order is the order in which world generation lays the kinds end to end. The homestead is never
// drawn; the glacier's weight is replaced by a formula of the region's difficulty.
inline constexpr std::array<TerrainWeight, 6> terrain_weights{{
    {.terrain = TERRAIN_GRASSLAND, .weight = 20},
    {.terrain = TERRAIN_WOODLAND, .weight = 20},
    {.terrain = TERRAIN_HIGHLAND, .weight = 20},
    {.terrain = TERRAIN_SEA, .weight = 20},
    {.terrain = TERRAIN_BOG, .weight = 20},
    {.terrain = TERRAIN_GLACIER, .weight = 3},
}};

// nullptr for a value that is not a terrain kind.
const TerrainRecord* terrain_of(int kind);
// nullptr for an index outside the table (a damaged save).
const RegionRecord* region_of(int index);
// The composition that draws a tile of `kind` with `variation`; "" when either is out of range.
std::string_view terrain_variation(int kind, int variation);

}  // namespace hx::Config
