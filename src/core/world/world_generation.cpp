/*
 * Lays out a hexagonal map and extends it around each explored tile. _spawn_world places the
 * homestead and the first sea tile, fills the game record's uniques list, then spawns neighbours;
 * later growth comes in through _on_tile_explored. Each tile that _spawn_neighbours creates is
 * passed to _spawn_uniques, which claims the grid coordinates beside it and takes slots from the
 * back of the list. The sea direction must be set first, because on_sea_ray answers false without
 * it. Adding, dropping or moving a random draw shifts the draws that follow.
 */
#include "core/world/world_generation.h"

#include <algorithm>
#include <cmath>

#include "core/config/curiosities.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/util.h"

namespace hx {

namespace {

// A damaged or missing region index falls back to the first region rather than reading past the table.
const Config::RegionRecord& region_or_first(int index) {
    const Config::RegionRecord* r = Config::region_of(index);
    return r != nullptr ? *r : Config::regions[0];
}

void erase_value(std::vector<int>& list, int value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it != list.end()) list.erase(it);
}

// The name the landmark's saga artifact carries; a later settlement of the saga finds it by this name.
std::string landmark_artifact_name(const Config::LandmarkRecord& landmark) {
    if (const Artifact* a = landmark.effects.artifact()) return a->name;
    return std::string(landmark.name);
}

}  // namespace

World::World(Data& data) : data_(data), grid_(_unique_grid()) {
    grid_set_.insert(grid_.begin(), grid_.end());
}

// Five rings of a coarser hexagonal lattice, built outwards from the six diagonals: 6 + 12 + 18 +
// 24 + 30 = 90 coordinates. Two opposite diagonals add up to HOME, which is not in the seen set
// and so needs its own test.
std::vector<Cube> World::_unique_grid() {
    std::vector<Cube> grid(Hex::diagonals.begin(), Hex::diagonals.end());
    std::unordered_set<Cube> seen(grid.begin(), grid.end());
    std::vector<Cube> ring = grid;
    for (int step = 0; step < 4; ++step) {
        std::vector<Cube> next;
        for (const Cube& c : ring) {
            for (const Cube& d : Hex::diagonals) {
                Cube s = c + d;
                if (s == HOME || seen.count(s) != 0) continue;
                seen.insert(s);
                next.push_back(s);
                grid.push_back(s);
            }
        }
        ring = std::move(next);
    }
    return grid;
}

bool World::tutorial_mode() const {
    return data_.profile.tutorial <= TUTORIAL_EXPLORATION_FINISHED;
}

double World::global(RuleValue id) const {
    return data_.get_global(id).value_or(0.0);
}

// With a sea direction of (1, -1, 0), (3, -3, 0) gives k = 3 and matches, (-2, 2, 0) gives k = -2
// and lies on the opposite side, and (3, -2, -1) gives k = 3 but fails the final comparison. HOME
// gives k = 0, so it is not on the ray.
bool World::on_sea_ray(const Cube& c) const {
    const GameRecord* game = data_.game();
    if (game == nullptr || !game->sea_direction) return false;
    const Cube& s = *game->sea_direction;
    // c = k * s with k >= 1: the sign of k is read off any non-zero component of s.
    int k = 0;
    if (s.x != 0) {
        if (c.x % s.x != 0) return false;
        k = c.x / s.x;
    } else if (s.y != 0) {
        if (c.y % s.y != 0) return false;
        k = c.y / s.y;
    } else {
        return false;
    }
    return k >= 1 && s * k == c;
}

// Coordinates on the sea ray count as sea even before their tiles exist, so the coast is
// recognised ahead of exploration.
bool World::_has_neighbouring_sea_tile(const Cube& t) const {
    const GameRecord* game = data_.game();
    if (game == nullptr) return false;
    for (const Cube& n : Hex::neighbors(t)) {
        const TileRecord* tile = game->world.find(n);
        if ((tile != nullptr && tile->terrain == TERRAIN_SEA) || on_sea_ray(n)) return true;
    }
    return false;
}

bool World::_is_neighbouring_sea_direction(const Cube& t) const {
    for (const Cube& n : Hex::neighbors(t))
        if (on_sea_ray(n)) return true;
    return false;
}

int World::base_amount(int kind) const {
    const GameRecord* game = data_.game();
    const Config::RegionRecord& region = region_or_first(game != nullptr ? game->region : 0);
    for (const auto& w : Config::terrain_weights) {
        if (w.terrain != kind) continue;
        // The glacier's weight follows the region's difficulty alone and is never doubled.
        if (kind == TERRAIN_GLACIER) return (3 + region.difficulty) * region.difficulty * 100;
        int amount = w.weight * 100;
        if (kind == region.primary_biome) amount *= 2;
        return amount;
    }
    return 0;
}

// Lays the allowed kinds end to end and sees where one roll lands: amounts of 300, 100 and 600 end
// at 300, 400 and 1000, so a roll of 350 picks the second kind. A kind with a zero amount covers
// no numbers and cannot be picked.
int World::_get_random_terrain(const std::vector<int>& excluded, const OrderedMap<int, double>& multipliers) {
    std::vector<std::pair<int, long long>> stretches;
    long long sum = 0;
    for (const auto& w : Config::terrain_weights) {
        if (std::find(excluded.begin(), excluded.end(), w.terrain) != excluded.end()) continue;
        double amount = base_amount(w.terrain);
        if (const double* m = multipliers.find(w.terrain)) amount = std::floor(amount * *m);
        long long a = std::max(0LL, static_cast<long long>(amount));
        sum += a;
        stretches.emplace_back(w.terrain, sum);
    }
    // Everything excluded cannot happen with the exclusions used here; no draw is spent then.
    if (sum <= 0) return TERRAIN_GRASSLAND;
    long long roll = data_.rng.randi_range(1, static_cast<int>(sum));
    for (const auto& [kind, end] : stretches)
        if (roll <= end) return kind;
    return stretches.back().first;
}

int World::_get_terrain_variation(int kind) {
    if (kind == TERRAIN_HOMESTEAD) return static_cast<int>(global(RULE_HOMESTEAD_UPGRADE));
    // Draws without replacement: a variation taken leaves the pool, which is refilled only once
    // empty, so a kind goes through all its variations before one repeats. A kind without
    // variations gets 0.
    std::vector<int>& pool = variations_[kind];
    if (pool.empty()) {
        const Config::TerrainRecord* t = Config::terrain_of(kind);
        pool = Util::array_keys(t != nullptr ? t->variations.size() : 0);
    }
    std::optional<std::size_t> i = data_.rng.array_random_index(pool.size());
    if (!i) return 0;
    int value = pool[*i];
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(*i));
    return value;
}

int World::_get_terrain_quality(int kind) {
    const Config::TerrainRecord* t = Config::terrain_of(kind);
    if (t == nullptr || !t->roll_quality) return QUALITY_NORMAL;
    return data_.rng.randf() <= global(RULE_QUALITY_ROLL_CHANCE) ? QUALITY_HIGH : QUALITY_NORMAL;
}

void World::_tile_create_data(const Cube& cube, int terrain, std::optional<int> unique) {
    if (data_.game() == nullptr) return;
    TileRecord& tile = data_.add_tile(cube);
    tile.terrain = terrain;
    tile.variation = _get_terrain_variation(terrain);
    if (unique) tile.unique = *unique;
}

void World::_spawn_world() {
    GameRecord* game = data_.game();
    if (game == nullptr) return;

    _tile_create_data(HOME, TERRAIN_HOMESTEAD);
    if (TileRecord* home = game->world.find(HOME)) {
        home->building = "homestead";
        home->state = STATE_BUILDING;
    }
    game->tiles_explored += 1;

    Cube sea = TUTORIAL_SEA;
    if (!tutorial_mode()) sea = *data_.rng.array_random(Hex::directions);
    game->sea_direction = sea;

    _tile_create_data(sea, TERRAIN_SEA);
    game->world.find(sea)->state = STATE_BUILDABLE;
    game->tiles_explored += 1;

    // Must come before the first _spawn_neighbours call: with an empty list _spawn_uniques returns
    // at once and places nothing.
    _plan_uniques();

    _spawn_neighbours(HOME);
    _spawn_neighbours(sea);

    if (global(RULE_STARTS_WITH_EXPLORED_TILES) != 0) {
        for (const Cube& step : Hex::directions) {
            // The sea tile was counted and its neighbours spawned above; going through it again
            // would count it twice.
            if (step == sea) continue;
            TileRecord* tile = data_.game()->world.find(step);
            if (tile == nullptr) continue;
            tile->state = STATE_BUILDABLE;
            data_.game()->tiles_explored += 1;
            _spawn_neighbours(step);
        }
    }

    // Overrides the drawn result after generation, so the draws behind it are still spent. The
    // high quality survives exploration because _on_tile_explored skips the quality roll in
    // tutorial mode.
    if (tutorial_mode()) {
        if (TileRecord* tile = data_.game()->world.find(TUTORIAL_EXPLORE)) {
            tile->terrain = TERRAIN_GRASSLAND;
            tile->quality = QUALITY_HIGH;
        }
    }
}

void World::_plan_uniques() {
    if (data_.game() == nullptr) return;
    data_.game()->uniques.assign(unique_slot_count, UNIQUE_EVENT);

    // Slots are taken from the back of the list, so a higher index is met earlier. The landmark
    // lands on 5 to 14, or on 10 to 19 with the closer rule, which leaves slots 20 to 24 to be
    // taken before it.
    int shift = global(RULE_LANDMARK_CLOSER) > 0 ? 5 : 0;
    int landmark = data_.rng.randi_range(5 + shift, 14 + shift);
    data_.game()->uniques[static_cast<std::size_t>(landmark)] = UNIQUE_LANDMARK;

    // Keeps two slots clear on either side of the landmark: with the landmark at 10, positions 0
    // to 7 and 13 to 19 remain.
    std::vector<int> free;
    for (int i = 0; i < 20; ++i)
        if (std::abs(i - landmark) > 2) free.push_back(i);

    std::vector<int> candidates = Util::array_keys(Config::curiosities.size());
    for (int n = 0; n < 2; ++n) {
        const int* picked = data_.rng.array_random(candidates);
        if (picked == nullptr) break;
        int curiosity = *picked;
        erase_value(candidates, curiosity);

        std::optional<int> position;
        // With the closer rule the first curiosity goes among slots 20 to 24, which are taken
        // first; otherwise those hold only events.
        if (n == 0 && global(RULE_CURIOSITY_CLOSER) > 0) {
            std::vector<int> top;
            for (int i = 20; i < unique_slot_count; ++i)
                if (i != landmark) top.push_back(i);
            if (const int* p = data_.rng.array_random(top)) position = *p;
        } else if (const int* p = data_.rng.array_random(free)) {
            position = *p;
        }
        if (!position) continue;
        // Clears the same margin for the next curiosity: a first one at 15 removes 13 to 17.
        // Values not in the list are ignored.
        for (int i = *position - 2; i <= *position + 2; ++i) erase_value(free, i);
        data_.game()->uniques[static_cast<std::size_t>(*position)] = curiosity;
    }
}

void World::_spawn_neighbours(const Cube& v) {
    GameRecord* game = data_.game();
    if (game == nullptr) return;
    const Config::RegionRecord& region = region_or_first(game->region);
    for (const Cube& step : Hex::directions) {
        const Cube t = v + step;
        game = data_.game();
        if (game->world.contains(t) || !Hex::has_neighbouring_passable_tile(game->world, t)) continue;
        if (on_sea_ray(t)) {
            _tile_create_data(t, TERRAIN_SEA);
        } else {
            std::vector<int> excluded;
            OrderedMap<int, double> multipliers;
            if (v == HOME) excluded.push_back(TERRAIN_GLACIER);
            if (!_has_neighbouring_sea_tile(t)) {
                excluded.push_back(TERRAIN_SEA);
            } else if (_is_neighbouring_sea_direction(t)) {
                // Beside the ray sea counts triple, a base amount of 200 becoming 600, so the
                // coast tends to widen.
                multipliers.set(TERRAIN_SEA, 3.0);
            } else {
                const TileRecord* from = game->world.find(v);
                // The primary biome gets no bonus here because base_amount has already doubled it.
                if (from != nullptr && from->terrain != region.primary_biome)
                    multipliers.set(from->terrain, 1.5);
            }
            int terrain = _get_random_terrain(excluded, multipliers);
            _tile_create_data(t, terrain);
        }
        _spawn_uniques(t);
    }
}

void World::_spawn_uniques(const Cube& t) {
    GameRecord* game = data_.game();
    if (game == nullptr) return;
    const Config::RegionRecord& region = region_or_first(game->region);
    for (const Cube& step : Hex::directions) {
        game = data_.game();
        // Once the slots run out, the remaining grid coordinates are left to ordinary terrain.
        if (game->uniques.empty()) return;
        const Cube u = t + step;
        if (game->world.contains(u) || !in_unique_grid(u)) continue;
        // With the sea direction (1, -1, 0), the coordinate (3, -3, 0) is both in the grid and on
        // the ray. The sea tile is made even when no event is left to remove.
        if (on_sea_ray(u)) {
            // The sea ray takes an event from the front, so the landmark and curiosities keep their places.
            auto it = std::find(game->uniques.begin(), game->uniques.end(), UNIQUE_EVENT);
            if (it != game->uniques.end()) game->uniques.erase(it);
            _tile_create_data(u, TERRAIN_SEA, UNIQUE_EVENT);
            continue;
        }
        int slot = game->uniques.back();
        game->uniques.pop_back();
        if (slot == UNIQUE_LANDMARK) {
            _tile_create_data(u, region.landmark.terrain, UNIQUE_LANDMARK);
            const std::string name = landmark_artifact_name(region.landmark);
            if (data_.saga && data_.saga->artifacts.contains(name)) {
                data_.game()->world.find(u)->state = STATE_UNIQUE;
                data_.game()->landmark.found = true;
            }
        } else {
            int terrain = _get_random_terrain({TERRAIN_SEA}, {});
            _tile_create_data(u, terrain, slot);
        }
    }
}

void World::_on_tile_explored(const Cube& v) {
    GameRecord* game = data_.game();
    if (game == nullptr) return;
    TileRecord* tile = game->world.find(v);
    if (tile == nullptr) return;
    // Quality is rolled on exploration, not on creation, and before the neighbours are drawn.
    // Tiles whose unique value is UNIQUE_LANDMARK or higher keep the quality they have.
    if (tile->unique < UNIQUE_LANDMARK && !tutorial_mode())
        tile->quality = _get_terrain_quality(tile->terrain);
    game->tiles_explored += 1;
    _spawn_neighbours(v);
}

}  // namespace hx
