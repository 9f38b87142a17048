// The effects engine: applying and withdrawing effect records, the conditional effects held per tile,
// artifacts, and the reactions to changed rule values.
#include <algorithm>
#include <cmath>

#include "core/config/buildings.h"
#include "core/data.h"
#include "core/hex.h"
#include "core/logic/logic.h"

namespace hx {

namespace {

// The tiles a local effect reaches: its own tile for an empty path, otherwise the matches of the last
// step of the path walked from the tile (earlier steps move to their first match, in direction order).
std::vector<Cube> local_targets(const GameRecord& game, const Cube& origin,
                                const std::vector<std::string>& path) {
    if (path.empty()) return {origin};
    std::vector<Cube> targets;
    Cube current = origin;
    for (std::size_t step = 0; step < path.size(); ++step) {
        bool last = step + 1 == path.size();
        for (const Cube& n : Hex::neighbors(current)) {
            const TileRecord* t = game.world.find(n);
            if (t == nullptr || !t->building || *t->building != path[step]) continue;
            if (last) {
                targets.push_back(n);
            } else {
                current = n;
                break;
            }
        }
    }
    return targets;
}

bool holds_every_key(const LocalEntry& entry, const GlobalChanges& change) {
    for (const auto& [key, amount] : change)
        if (!entry.values.contains(key)) return false;
    return true;
}

}  // namespace

void EffectsSystem::add_fx(const EffectRecord& fx_in, std::optional<Cube> cube) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    // The record may live inside the game (an artifact's effects) and the game may grow while it is
    // applied, so the engine works on its own copy.
    const EffectRecord fx = fx_in;
    for (const auto& [kind, payload] : fx.kinds) {
        switch (kind) {
            case FX_CURRENCY_CHANGE: {
                const double* amount = std::get_if<double>(&payload);
                if (amount == nullptr || !std::isfinite(*amount)) break;
                if (*amount > 0)
                    game->stats.heart_gained += *amount;
                else
                    game->stats.heart_lost += -*amount;
                hub_.production().currency_change(*amount);
                break;
            }
            case FX_ADD_ARTIFACT: {
                const Box<Artifact>* boxed = std::get_if<Box<Artifact>>(&payload);
                if (boxed == nullptr) break;
                Artifact copy = **boxed;
                add_artifact(copy);
                // A saga artifact follows the run into its later settlements, in the modes that have them.
                if (copy.type == FX_TYPE_SAGA && data.saga && data.saga->type &&
                    (*data.saga->type == GAME_TYPE_SAGA || *data.saga->type == GAME_TYPE_GAUNTLET))
                    data.saga->artifacts.set(copy.name, copy);
                break;
            }
            case FX_UPDATE_GLOBAL: {
                const GlobalChanges* changes = std::get_if<GlobalChanges>(&payload);
                if (changes != nullptr) _change_globals(*changes, +1);
                break;
            }
            case FX_UPDATE_REQUIRED:
                if (cube) update_required_fx(fx, *cube);
                break;
            case FX_UPDATE_LOCAL: {
                const LocalUpdate* local = std::get_if<LocalUpdate>(&payload);
                // A local effect reaches tiles from its own tile; without one there is nowhere to walk from.
                if (local == nullptr || !cube) break;
                for (const Cube& target : local_targets(*game, *cube, local->target))
                    game->locals[target].push_back(LocalEntry{cube, local->change});
                hub_.production().mark_dirty();
                break;
            }
            case FX_DESTROY_RANDOM_BUILDINGS: {
                const double* count = std::get_if<double>(&payload);
                if (count == nullptr || !std::isfinite(*count) || *count < 1) break;
                std::vector<Cube> candidates;
                for (const auto& [c, tile] : game->world) {
                    if (!tile.building || tile.active_status() != nullptr) continue;
                    const Config::BuildingRecord* b = Config::building_of(*tile.building);
                    if (b != nullptr && Config::has_tag(*b, TAG_FIREPROOF)) continue;
                    candidates.push_back(c);
                }
                int n = static_cast<int>(std::min<double>(*count, static_cast<double>(candidates.size())));
                for (const Cube& c : data.rng.array_random_n(candidates, n)) hub_.building_burned.emit(c);
                break;
            }
            default:
                break;
        }
    }
}

void EffectsSystem::_change_globals(const GlobalChanges& changes, double sign) {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    for (const auto& [key, amount] : changes) {
        // Looked up each time: a reaction may add rule values to the table.
        double* value = game->globals.find(key);
        // Content only names rule values of the globals table; anything else is not one.
        if (value == nullptr || !std::isfinite(amount)) continue;
        *value += sign * amount;
        _on_global_change(key);
    }
}

void EffectsSystem::remove_fx(const EffectRecord& fx_in, std::optional<Cube> cube) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    const EffectRecord fx = fx_in;
    for (const auto& [kind, payload] : fx.kinds) {
        switch (kind) {
            case FX_UPDATE_GLOBAL: {
                const GlobalChanges* changes = std::get_if<GlobalChanges>(&payload);
                if (changes != nullptr) _change_globals(*changes, -1);
                break;
            }
            case FX_UPDATE_REQUIRED:
                if (cube) remove_required_fx(fx, *cube);
                break;
            case FX_UPDATE_LOCAL: {
                const LocalUpdate* local = std::get_if<LocalUpdate>(&payload);
                if (local == nullptr) break;
                // The path is not walked again: the tiles around may have changed since.
                bool removed = false;
                for (auto& [target, entries] : game->locals) {
                    auto gone = std::remove_if(entries.begin(), entries.end(), [&](const LocalEntry& e) {
                        return e.source == cube && holds_every_key(e, local->change);
                    });
                    if (gone != entries.end()) {
                        entries.erase(gone, entries.end());
                        removed = true;
                    }
                }
                if (removed) hub_.production().mark_dirty();
                break;
            }
            default:
                // Heart, artifacts and fires are not undone.
                break;
        }
    }
}

void EffectsSystem::update_required_fx(const EffectRecord& fx, const Cube& cube) {
    const std::vector<ConditionalEffect>* list = fx.required();
    GameRecord* game = current_game();
    if (list == nullptr || game == nullptr) return;
    // A copy: the record may belong to the game, and the list is walked while effects change the game.
    const std::vector<ConditionalEffect> entries = *list;
    remove_required_fx(fx, cube);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!meets_requirements(entries[i].requirements, cube)) continue;
        game->global_required[cube].push_back(static_cast<int>(i));
        add_fx(entries[i].effects, cube);
    }
}

void EffectsSystem::remove_required_fx(const EffectRecord& fx, const Cube& cube) {
    const std::vector<ConditionalEffect>* list = fx.required();
    GameRecord* game = current_game();
    if (list == nullptr || game == nullptr) return;
    const std::vector<ConditionalEffect> entries = *list;
    std::vector<int>* in_force = game->global_required.find(cube);
    if (in_force == nullptr) return;
    // Taken one at a time: each withdrawal may run rule-value reactions that read the list.
    while (true) {
        in_force = game->global_required.find(cube);
        if (in_force == nullptr || in_force->empty()) return;
        int index = in_force->front();
        in_force->erase(in_force->begin());
        if (index >= 0 && static_cast<std::size_t>(index) < entries.size())
            remove_fx(entries[static_cast<std::size_t>(index)].effects, cube);
    }
}

void EffectsSystem::add_artifact(const Artifact& artifact_in) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr || game->artifacts.contains(artifact_in.name)) return;
    const Artifact artifact = artifact_in;
    game->artifacts.set(artifact.name, artifact);
    if (artifact.effects) add_fx(*artifact.effects);
    hub_.artifact_gained.emit(artifact.name);
    hub_.sfx->play("artifact_gained");
}

void EffectsSystem::remove_artifact(const std::string& name_in) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    const Artifact* held = game->artifacts.find(name_in);
    if (held == nullptr) return;
    const Artifact artifact = *held;
    if (artifact.effects) remove_fx(*artifact.effects);
    hub_.artifact_lost.emit(artifact.name);
    hub_.sfx->play("artifact_lost");
    game->artifacts.erase(artifact.name);
}

void EffectsSystem::_on_global_change(const std::string& key) {
    const std::optional<RuleValue> id = Config::rule_value_of(key);
    if (!id) return;
    switch (Config::reaction_of(*id)) {
        case Config::REACTION_CURRENCY_CAP:
            hub_.currency_cap_changed.emit();
            break;
        case Config::REACTION_WINTER_TOLL:
            hub_.winter()._update_winter_loss(false);
            break;
        case Config::REACTION_VEGVISIRS:
            hub_.vegvisirs_changed.emit();
            break;
        case Config::REACTION_EXPLORATION_COST:
            hub_.exploration_cost_changed.emit();
            break;
        case Config::REACTION_WORKERS:
            hub_.workers_updated.emit();
            break;
        case Config::REACTION_PRODUCTION:
            hub_.production().mark_dirty();
            break;
        case Config::REACTION_VACANT_BONUS:
            hub_.production()._recount_vacant_bonus();
            hub_.production().mark_dirty();
            break;
        case Config::REACTION_NONE:
            break;
    }
}

}  // namespace hx
