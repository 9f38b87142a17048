#pragma once
// The buildings catalogue: every kind of building, in the order the build overlay and the homestead
// page list them. The five primary producers gain from vacant land, each craft multiplies the producer
// next to it, each hall the producers next to its craft; the gothi has its sacred sites and the house
// raises the heart cap. Pure content: rules read it and never special-case a key it can express.
#include <optional>
#include <string_view>
#include <vector>

#include "core/config/enums.h"
#include "core/config/table.h"
#include "core/model/effects.h"

namespace hx::Config {

struct BuildingConstruction {
    int cost = 0;   // whole heart, paid when construction starts
    int moons = 0;  // base duration
    // Added to the cost for every copy already completed or under construction (the house: 5, 10, 15...).
    int cost_per_copy = 0;
};

// How many of a kind a settlement may hold, counting completed ones and those under construction.
struct BuildingLimit {
    std::optional<int> base = 1;      // none: unlimited
    std::string_view bonus;           // rule value whose amount adds copies ("hunter_bonus_building")
    std::string_view unlimited_flag;  // rule value that lifts the limit while above 0
};

struct BuildingRecord {
    std::string_view key;
    std::string_view name;
    std::string_view desc;
    int category = TAG_PRODUCTION;
    std::vector<int> tags;
    std::vector<int> terrain;  // where the build overlay offers the kind, in this order
    // While this rule value is above 0 the kind is offered on every buildable terrain as well.
    std::string_view anywhere_flag;
    Requirements requirements;
    std::optional<BuildingConstruction> construction;  // every kind but the homestead
    BuildingLimit limit;
    // Asset names; empty where the kind has none (the homestead is drawn by its terrain).
    std::string_view icon;
    std::string_view prefab;
    std::string_view prefab_vacant;  // primary producers only
    std::optional<int> yield;        // present exactly for producers
    // Vacant neighbour terrains worth +1 each; the second counts only while "<key>_bonus_terrain" > 0.
    std::vector<int> yield_vacant;
    EffectRecord effects;  // held while the building stands
};

const std::vector<BuildingRecord>& building_table();

// Walks in catalogue order.
inline constexpr TableView<BuildingRecord, &building_table> buildings{};

// nullptr for an unknown key.
const BuildingRecord* building_of(std::string_view key);
bool has_tag(const BuildingRecord& building, int tag);

}  // namespace hx::Config
