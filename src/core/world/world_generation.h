#pragma once
// The map of a settlement, made as it is explored: the starting layout, then the neighbours of every
// explored tile with their terrain drawn from the region's weights, and the unique tiles (events,
// curiosities, the landmark) on a fixed sublattice one step ahead of the frontier. Every random
// decision is drawn from Data::rng in the order written here, so the same seed and the same actions
// give the same map. Touches only the game record, the seeded source and its own variation pools.
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/config/rule_values.h"
#include "core/model/cube.h"
#include "core/model/ordered_map.h"

namespace hx {

class Data;

class World {
  public:
    // Fixed coordinates of the world.
    static constexpr Cube HOME{0, 0, 0};
    static constexpr Cube TUTORIAL_SEA{1, -1, 0};
    static constexpr Cube TUTORIAL_EXPLORE{1, 0, -1};
    static constexpr Cube TUTORIAL_UNIQUE{1, 1, -2};
    static constexpr int unique_slot_count = 25;

    // Makes the unique grid; every variation pool starts empty (also for a resumed settlement).
    explicit World(Data& data);

    // The coordinates where unique tiles may stand, in the order they were made (90 of them).
    const std::vector<Cube>& unique_grid() const { return grid_; }
    bool in_unique_grid(const Cube& c) const { return grid_set_.count(c) != 0; }
    static std::vector<Cube> _unique_grid();

    // Generated in tutorial mode: the profile's tutorial has not passed the exploration steps.
    bool tutorial_mode() const;

    // Lays out a new settlement; call once, for a game record whose world is empty.
    void _spawn_world();
    // The 25 unique slots of a new settlement with the landmark and two curiosities placed (five draws),
    // written into the game record; part of _spawn_world.
    void _plan_uniques();
    // The generation side of an explored tile: its quality, the count, its new neighbours.
    void _on_tile_explored(const Cube& v);
    void _spawn_neighbours(const Cube& v);
    void _spawn_uniques(const Cube& t);

    // One draw over the region's terrain weights, less the excluded kinds, times the multipliers.
    int _get_random_terrain(const std::vector<int>& excluded, const OrderedMap<int, double>& multipliers);
    // One draw from the kind's pool (none for the homestead, which takes its level).
    int _get_terrain_variation(int kind);
    // One draw for kinds that roll quality, none for the others.
    int _get_terrain_quality(int kind);
    void _tile_create_data(const Cube& cube, int terrain, std::optional<int> unique = std::nullopt);

    // k * sea_direction for k >= 1.
    bool on_sea_ray(const Cube& c) const;
    bool _has_neighbouring_sea_tile(const Cube& t) const;
    bool _is_neighbouring_sea_direction(const Cube& t) const;

    // The region's base amount of a terrain kind before exclusions and multipliers (0 for the homestead).
    int base_amount(int kind) const;

  private:
    double global(RuleValue id) const;

    Data& data_;
    std::vector<Cube> grid_;
    std::unordered_set<Cube> grid_set_;  // membership only, never walked
    OrderedMap<int, std::vector<int>> variations_;
};

}  // namespace hx
