/*
 * Decides whether a set of optional conditions holds for the current settlement, profile and tile,
 * and can also report which conditions are still missing. Small tests over the game record answer
 * one question each; `meets_requirements` and `unmet` share most of them, so a changed test moves
 * both the verdict and the report. The verdict stops at the first failed condition, while the
 * report goes through its smaller set of conditions to the end. Nothing here changes the game or
 * the profile.
 */
#include "core/logic/requirements.h"

#include <algorithm>

#include "core/data.h"
#include "core/hex.h"
#include "core/logic/logic.h"

namespace hx {

namespace requirement_tests {

bool building_finished(const GameRecord& game, const std::string& key) {
    return std::find(game.buildings.begin(), game.buildings.end(), key) != game.buildings.end();
}

// One match is enough, and an empty key list never matches. Only the building key is read, not the
// tile's state, whereas `adjacent_to_other_than` also wants STATE_BUILDING.
bool adjacent_holds_any(const GameRecord& game, const Cube& cube, const std::vector<std::string>& keys) {
    for (const TileRecord* t : Hex::get_neighbors(game.world, cube)) {
        if (!t->building) continue;
        if (std::find(keys.begin(), keys.end(), *t->building) != keys.end()) return true;
    }
    return false;
}

bool adjacent_to_other_than(const GameRecord& game, const Cube& cube, const std::string& key) {
    for (const TileRecord* t : Hex::get_neighbors(game.world, cube))
        if (t->state == STATE_BUILDING && t->building && *t->building != key) return true;
    return false;
}

// A missing rule value counts as level 0, so a required level of 0 holds from the start and level
// 1 does not.
bool homestead_reached(const GameRecord& game, int level) {
    const double* current = find_rule(game.globals, RULE_HOMESTEAD_UPGRADE);
    return (current ? *current : 0.0) >= level;
}

bool tile_quality_is(const GameRecord& game, const Cube& cube, int quality) {
    const TileRecord* t = game.world.find(cube);
    return t != nullptr && t->quality == quality;
}

// A null `r` gives an empty report. Conditions such as season, turns or heart are not reported, so
// an empty result does not prove that `meets_requirements` would agree.
Unmet unmet(const Requirements* r, const GameRecord& game, const Cube& cube) {
    Unmet out;
    if (!r) return out;
    const TileRecord* tile = game.world.find(cube);
    int quality = tile ? tile->quality : QUALITY_NORMAL;
    // Set only when high quality is asked for and the tile lacks it; a tile missing from the world
    // counts as normal. Another quality that fails to match leaves this false.
    out.high_quality = r->quality && *r->quality != quality && *r->quality == QUALITY_HIGH;
    if (r->building)
        for (const auto& key : *r->building)
            if (!building_finished(game, key)) out.buildings.push_back(key);
    // Any one neighbour would do, so the whole list is handed out, unlike the finished buildings
    // above, where only the missing keys are listed.
    if (r->building_adjacent && !adjacent_holds_any(game, cube, *r->building_adjacent))
        out.adjacent_any = *r->building_adjacent;
    if (r->adjacent_to_other_than && !adjacent_to_other_than(game, cube, *r->adjacent_to_other_than))
        out.adjacent_other_than = *r->adjacent_to_other_than;
    if (r->homestead_upgrade && !homestead_reached(game, *r->homestead_upgrade))
        out.homestead_level = *r->homestead_upgrade;
    return out;
}

}  // namespace requirement_tests

namespace {

bool holds_artifact(const GameRecord& game, const std::string& name) {
    return game.artifacts.contains(name);
}

}  // namespace

bool EffectsSystem::meets_requirements(const Requirements& r, std::optional<Cube> cube) const {
    namespace rt = requirement_tests;
    const GameRecord* game = current_game();
    const ProfileRecord& profile = data.profile;
    // The keys that read the settlement fail without one; the profile keys work on any screen.
    auto needs_game = [&] { return game != nullptr; };
    auto needs_tile = [&] { return game != nullptr && cube.has_value(); };

    // Without a game there are no artifacts to block on, so this condition passes instead of
    // failing.
    if (r.blocklist && game)
        for (const auto& name : *r.blocklist)
            if (holds_artifact(*game, name)) return false;
    if (r.has_flag) {
        std::optional<double> v = data.get_global_key(*r.has_flag, cube);
        if (!v || *v == 0) return false;
    }
    if (r.clan_purchase) {
        const auto& held = profile.clans_unlocked;
        if (std::find(held.begin(), held.end(), *r.clan_purchase) == held.end()) return false;
    }
    if (r.homestead_upgrade && !(needs_game() && rt::homestead_reached(*game, *r.homestead_upgrade)))
        return false;
    // Copies count separately: three houses make three.
    if (r.building_count &&
        !(needs_game() && static_cast<long long>(game->buildings.size()) >= *r.building_count))
        return false;
    if (r.building) {
        if (!needs_game()) return false;
        for (const auto& key : *r.building)
            if (!rt::building_finished(*game, key)) return false;
    }
    if (r.building_adjacent && !(needs_tile() && rt::adjacent_holds_any(*game, *cube, *r.building_adjacent)))
        return false;
    if (r.adjacent_to_other_than &&
        !(needs_tile() && rt::adjacent_to_other_than(*game, *cube, *r.adjacent_to_other_than)))
        return false;
    if (r.artifact) {
        if (!needs_game()) return false;
        for (const auto& name : *r.artifact)
            if (!holds_artifact(*game, name)) return false;
    }
    if (r.hagalaz_beaten && profile.saga.hagalaz < *r.hagalaz_beaten) return false;
    if (r.saga_wins && profile.saga.wins < *r.saga_wins) return false;
    if (r.settlement_wins && profile.settlement.wins < *r.settlement_wins) return false;
    if (r.quality && !(needs_tile() && rt::tile_quality_is(*game, *cube, *r.quality))) return false;
    if (r.season) {
        if (!needs_game()) return false;
        if (std::find(r.season->begin(), r.season->end(), game->season) == r.season->end()) return false;
    }
    // These four bounds are exclusive: with `currency_min` at 10, a heart of 10 fails and 11
    // passes.
    if (r.currency_min && !(needs_game() && game->currency > *r.currency_min)) return false;
    if (r.currency_max && !(needs_game() && game->currency < *r.currency_max)) return false;
    if (r.turns_min && !(needs_game() && game->turn > *r.turns_min)) return false;
    if (r.turns_max && !(needs_game() && game->turn < *r.turns_max)) return false;
    return true;
}

}  // namespace hx
