// What an explored tile was hiding: an event drawn from the seeded source, a curiosity or the region's
// landmark. The draws come after world generation's for the same exploration (tile_explored runs
// first), so a daily played the same way meets the same events.
#include <nlohmann/json.hpp>

#include "core/config/achievements.h"
#include "core/config/curiosities.h"
#include "core/config/events.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/settings.h"
#include "core/util.h"

namespace hx {

namespace {

using Json = Logic::Json;

struct EventLedger {
    const char* name;
    int type;
    const char* icon;
};
constexpr EventLedger blessings{"T_BLESSINGS", FX_TYPE_POSITIVE, "assets/icons_artifact/encounter.png"};
constexpr EventLedger curses{"T_CURSES", FX_TYPE_NEGATIVE, "assets/icons_artifact/challenge.png"};

// The ledger artifact of blessings or curses, made with one empty rule-value change on first use.
Artifact& ledger(GameRecord& game, const EventLedger& which) {
    if (Artifact* held = game.artifacts.find(which.name)) {
        if (!held->effects) held->effects = EffectRecord{};
        if (held->effects->globals() == nullptr) held->effects->kinds.set(FX_UPDATE_GLOBAL, GlobalChanges{});
        return *held;
    }
    Artifact a;
    a.type = which.type;
    a.name = which.name;
    a.icon = which.icon;
    a.effects = fx::record({{FX_UPDATE_GLOBAL, fx::globals({})}});
    return game.artifacts.set(which.name, std::move(a));
}

}  // namespace

std::string EffectsSystem::roll_event() {
    if (current_game() == nullptr) return {};
    double curse_chance = data.get_global(RULE_NEGATIVE_EVENTS).value_or(0.0);
    int trigger = data.rng.roll_chance(curse_chance) ? EVENT_RANDOM : EVENT_EXPLORATION;

    std::vector<const std::string*> candidates;
    for (const auto& [key, event] : Config::events) {
        if (!event.trigger || *event.trigger != trigger) continue;
        if (event.requirements && !meets_requirements(*event.requirements)) continue;
        candidates.push_back(&key);
    }
    // The content always offers a candidate of each kind; without one nothing is drawn.
    std::optional<std::size_t> pick = data.rng.array_random_index(candidates.size());
    return pick ? *candidates[*pick] : std::string();
}

void EffectsSystem::handle_event(const std::string& key) {
    const auto held_events = hub_.hold_events();
    const Event* event = Config::events.find(key);
    GameRecord* game = current_game();
    if (event == nullptr || game == nullptr) return;
    if (event->effects) {
        add_fx(*event->effects);
        // Burning is not recorded; a change of rule values goes into the ledger the panel reads back.
        if (const GlobalChanges* changes = event->effects->globals()) {
            const EventLedger& which =
                (event->trigger && *event->trigger == EVENT_RANDOM) ? curses : blessings;
            Artifact& a = ledger(*game, which);
            Util::additive_merge(*a.effects->globals(), *changes);
            hub_.artifact_gained.emit(a.name);
        }
    }
    if (settings.user.gameplay.pause_event) hub_.clock().set_paused_hard(true);
}

void EffectsSystem::_resolve_tile_discovery(const Cube& cube) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    const TileRecord* tile = game->world.find(cube);
    if (tile == nullptr) return;
    const int unique = tile->unique;

    if (unique == UNIQUE_LANDMARK) {
        const Config::RegionRecord* region = Config::region_of(game->region);
        if (region != nullptr) add_fx(region->landmark.effects);
        game->landmark.found = true;
        hub_.open_overlay("landmark");
        data.unlock_achievement(Config::achievement::landmark_explored);
        return;
    }

    if (unique == UNIQUE_EVENT) {
        std::string key = roll_event();
        if (key.empty()) return;
        handle_event(key);
        hub_.open_overlay("event", Json::array({key}));
        return;
    }

    if (unique >= 0) {
        const Curiosity* curiosity = Config::curiosities.at(unique);
        if (curiosity == nullptr) return;
        add_fx(curiosity->effects);
        // The capacity rides on top of the curiosity's own effect and is recorded nowhere.
        double capacity = data.get_global(RULE_CURIOSITY_CAPACITY).value_or(0.0);
        if (capacity > 0) {
            game->globals["currency_cap"] += capacity;
            hub_.currency_cap_changed.emit();
        }
        hub_.open_overlay("curiosity", Json::array({unique}));
    }
}

}  // namespace hx
