#pragma once
// The single tests behind requirement records, shared by the rules (EffectsSystem::meets_requirements) and the
// requirement hint of the effect text, so that a hint never disagrees with what the rules decide.
#include <optional>
#include <string>
#include <vector>

#include "core/model/cube.h"
#include "core/model/records.h"

namespace hx::requirement_tests {

// `building`: the key is among the finished buildings (the homestead is not one).
bool building_finished(const GameRecord& game, const std::string& key);
// `building_adjacent`: an existing neighbour of the tile holds one of the keys.
bool adjacent_holds_any(const GameRecord& game, const Cube& cube, const std::vector<std::string>& keys);
// `adjacent_to_other_than`: an existing neighbour stands finished with a building other than the key;
// the homestead counts.
bool adjacent_to_other_than(const GameRecord& game, const Cube& cube, const std::string& key);
// `homestead_upgrade`: the homestead has reached the level.
bool homestead_reached(const GameRecord& game, int level);
// `quality`: the tile exists and has exactly that quality.
bool tile_quality_is(const GameRecord& game, const Cube& cube, int quality);

// What the requirement hint lists as missing for the tile, in its order, before it is put in words.
struct Unmet {
    bool high_quality = false;
    std::vector<std::string> buildings;     // required kinds not yet finished
    std::vector<std::string> adjacent_any;  // one of these is wanted next to the tile
    std::optional<std::string> adjacent_other_than;
    std::optional<int> homestead_level;
    bool empty() const {
        return !high_quality && buildings.empty() && adjacent_any.empty() && !adjacent_other_than &&
               !homestead_level;
    }
};
Unmet unmet(const Requirements* r, const GameRecord& game, const Cube& cube);

}  // namespace hx::requirement_tests
