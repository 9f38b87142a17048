// Placing and taking away finished buildings: count limits, the effects a building holds while it
// stands, the re-evaluation of its neighbours' conditional effects, the vacant-land bonus and the
// disabled state.
#include "core/config/buildings.h"

#include <algorithm>
#include <cmath>

#include "core/config/quests.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/logic/logic.h"
#include "core/settings.h"

namespace hx {

namespace {

// Sites under construction count like finished buildings, so starting a second copy already uses
// up a place under the limit and raises the price of the next one.
long long copies_of(const GameRecord& game, const std::string& key) {
    return std::count(game.buildings.begin(), game.buildings.end(), key) +
           std::count(game.under_construction.begin(), game.under_construction.end(), key);
}

double global_or_zero(const Data& data, RuleValue id) {
    return data.get_global(id).value_or(0);
}

// A rule value a content table names by its key; none named: 0.
double global_or_zero(const Data& data, std::string_view key) {
    if (key.empty()) return 0;
    // A key the table does not hold also reads as 0, so a missing bonus adds nothing and a missing
    // flag stays off.
    std::optional<double> v = data.get_global_key(std::string(key));
    return v ? *v : 0;
}

bool uses_adjacency(const Requirements& r) {
    return r.building_adjacent.has_value() || r.adjacent_to_other_than.has_value();
}

}  // namespace

// No base limit means any number may be built, and a positive unlimited_flag value lifts a limit
// that exists. Otherwise the copies must stay strictly below base plus bonus: with base 1 and
// bonus 1, one copy allows another (1 < 2) and two do not.
bool ProductionSystem::building_can_build(const std::string& key) const {
    const GameRecord* game = current_game();
    const Config::BuildingRecord* b = Config::building_of(key);
    if (game == nullptr || b == nullptr) return false;
    const Config::BuildingLimit& limit = b->limit;
    if (!limit.base) return true;
    if (!limit.unlimited_flag.empty() && global_or_zero(data, limit.unlimited_flag) > 0) return true;
    double allowed = *limit.base + global_or_zero(data, limit.bonus);
    return static_cast<double>(copies_of(*game, key)) < allowed;
}

// Nullopt means the building has no price at all, which differs from a price of 0. With cost 50, a
// rule value of -10, 5 per copy and two copies, the result is 50 - 10 + 10 = 50.
std::optional<double> ProductionSystem::building_cost(const std::string& key) const {
    const GameRecord* game = current_game();
    const Config::BuildingRecord* b = Config::building_of(key);
    if (game == nullptr || b == nullptr || !b->construction) return std::nullopt;
    // Large reductions can make a building free, but never pay the player for building it: a cost below
    // zero would turn every construction into income (and its cancellation into a charge).
    double cost =
        b->construction->cost + global_or_zero(data, RULE_CONSTRUCTION_COST) +
        static_cast<double>(b->construction->cost_per_copy) * static_cast<double>(copies_of(*game, key));
    return std::max(0.0, cost);
}

// Only the key list, the effects and the signals are handled here; the tile itself is not written.
// The vacant recount reads buildings from the world, so the tile must already carry this one for
// its list to be built.
void ProductionSystem::building_add(const std::string& key, const Cube& cube) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    game->buildings.push_back(key);
    if (static_cast<int>(game->buildings.size()) > game->stats.building_record)
        game->stats.building_record = static_cast<int>(game->buildings.size());
    const Config::BuildingRecord* b = Config::building_of(key);
    // The cube is stored as the source of local effects, and remove_fx finds them by it, so
    // removal has to pass the same cube.
    if (b != nullptr && !b->effects.empty()) hub_.effects().add_fx(b->effects, cube);
    hub_.building_added.emit(key);
    _handle_building_change(cube);
    hub_.quests().after_building_change(key);
}

void ProductionSystem::building_remove(const std::string& key, const Cube& cube) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    auto it = std::find(game->buildings.begin(), game->buildings.end(), key);
    // The list holds one key per copy without its tile, so it does not matter which of several
    // equal entries goes.
    if (it != game->buildings.end()) game->buildings.erase(it);
    const Config::BuildingRecord* b = Config::building_of(key);
    if (b != nullptr && !b->effects.empty()) hub_.effects().remove_fx(b->effects, cube);
    hub_.building_removed.emit(key);
    _handle_building_change(cube);
    hub_.quests().after_building_change(key);
}

void ProductionSystem::_handle_building_change(const Cube& cube) {
    const GameRecord* game = current_game();
    if (game == nullptr) return;
    // The neighbours' adjacency bonuses depend on this tile; the changed tile itself was just applied.
    for (int radius = 1; radius <= 2; ++radius) {
        for (const Cube& offset : Hex::get_ring(radius)) {
            const Cube at = cube + offset;
            const TileRecord* tile = game->world.find(at);
            if (tile == nullptr || !tile->building) continue;
            const Config::BuildingRecord* b = Config::building_of(*tile->building);
            // This withdraws what is in force on the neighbour before applying what its
            // requirements now allow, so repeated calls do not stack effects.
            if (b != nullptr && !b->effects.empty()) hub_.effects().update_required_fx(b->effects, at);
        }
    }
    _recount_vacant_bonus();
    mark_dirty();
    hub_.tile_building_changed.emit(cube);
    hub_.counts_updated.emit();
    // The by_player argument keeps its default of true, so this pause also sets the game's
    // used_pause.
    if (settings.user.gameplay.pause_construction) hub_.clock().set_paused_hard(true);
}

// Rebuilt from nothing each time, so it can be called at any point; a changed rule value with the
// vacant-bonus reaction calls it too.
void ProductionSystem::_recount_vacant_bonus() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    game->vacant = {};
    for (const auto& [cube, tile] : game->world) {
        if (!tile.building) continue;
        const Config::BuildingRecord* b = Config::building_of(*tile.building);
        if (b == nullptr || b->yield_vacant.empty()) continue;
        // The first terrain always counts, the second only while the building's own
        // "_bonus_terrain" rule value is above 0.
        std::vector<int> counted{b->yield_vacant.front()};
        if (b->yield_vacant.size() > 1 && global_or_zero(data, std::string(b->key) + "_bonus_terrain") > 0)
            counted.push_back(b->yield_vacant[1]);
        // The entry is created even when no neighbour qualifies, leaving an empty list.
        std::vector<Cube>& list = game->vacant[cube];
        for (const Cube& n : Hex::neighbors(cube)) {
            const TileRecord* t = game->world.find(n);
            if (t == nullptr) continue;
            // An explored unique tile counts whatever its terrain and whether or not it can be
            // built on.
            bool explored_unique = t->unique > UNIQUE_NONE && t->state > STATE_UNEXPLORED;
            // Free land counts while it is being built on; it stops counting once the building stands.
            bool free_land = t->state == STATE_BUILDABLE &&
                             std::find(counted.begin(), counted.end(), t->terrain) != counted.end();
            if (explored_unique || free_land) list.push_back(n);
        }
    }
    mark_dirty();
    hub_.vacant_tiles_changed.emit();
}

// A building is disabled when it has adjacency effects and none of them is in force. If entry 0
// needs adjacency and entry 1 does not, {1} in force gives true and {0} gives false.
bool ProductionSystem::is_building_disabled(const Cube& cube) const {
    const GameRecord* game = current_game();
    if (game == nullptr) return false;
    const TileRecord* tile = game->world.find(cube);
    if (tile == nullptr || !tile->building) return false;
    const Config::BuildingRecord* b = Config::building_of(*tile->building);
    if (b == nullptr) return false;
    const std::vector<ConditionalEffect>* list = b->effects.required();
    if (list == nullptr) return false;
    // These are positions in the building's conditional list, as update_required_fx stored them;
    // requirements are not evaluated again here, so the answer is as fresh as that last update.
    const std::vector<int>* in_force = game->global_required.find(cube);
    bool has_adjacency = false;
    for (std::size_t i = 0; i < list->size(); ++i) {
        if (!uses_adjacency((*list)[i].requirements)) continue;
        has_adjacency = true;
        if (in_force && std::find(in_force->begin(), in_force->end(), static_cast<int>(i)) != in_force->end())
            return false;
    }
    return has_adjacency;
}

bool ProductionSystem::has_neighbouring_passable_tile(const Cube& cube) const {
    const GameRecord* game = current_game();
    return game != nullptr && Hex::has_neighbouring_passable_tile(game->world, cube);
}

}  // namespace hx
