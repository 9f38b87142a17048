// Production and heart: the yield of every tile, the harvest and the one gate through which heart on
// hand changes (cap and excess).
#include <cmath>
#include <limits>

#include "core/config/achievements.h"
#include "core/config/buildings.h"
#include "core/config/quests.h"
#include "core/data.h"
#include "core/logic/logic.h"
#include "core/settings.h"

namespace hx {

namespace {

double global_or(const Data& data, RuleValue id, double fallback, std::optional<Cube> cube = std::nullopt) {
    std::optional<double> v = data.get_global(id, cube);
    return v ? *v : fallback;
}

// A producer's own values are named by its key ("fisherman", "fisherman_multiplier").
double global_or(const Data& data, const std::string& key, double fallback,
                 std::optional<Cube> cube = std::nullopt) {
    std::optional<double> v = data.get_global_key(key, cube);
    return v ? *v : fallback;
}

// The yield of a producer on its tile before clamping: base and bonus, then the vacant land, and all of
// it multiplied, so a multiplier also doubles what the vacant neighbours bring.
double producer_yield(const Data& data, const GameRecord& game, const Cube& cube,
                      const Config::BuildingRecord& building) {
    const std::string key(building.key);
    double yield = *building.yield + global_or(data, key, 0, cube);
    if (const std::vector<Cube>* vacant = game.vacant.find(cube)) {
        yield += static_cast<double>(vacant->size());
        if (key == "fisherman" && global_or(data, RULE_FISHERMAN_BONUS_QUALITY, 0) > 0) {
            for (const Cube& v : *vacant) {
                const TileRecord* t = game.world.find(v);
                if (t != nullptr && t->quality == QUALITY_HIGH) yield += 1;
            }
        }
    }
    return yield * global_or(data, key + "_multiplier", 1, cube);
}

}  // namespace

void ProductionSystem::calculate_currency_gain() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    game->currency_gain = 0;
    const Config::BuildingRecord* homestead = Config::building_of("homestead");
    const double homestead_base = homestead && homestead->yield ? *homestead->yield : 1;

    for (auto& [cube, tile] : game->world) {
        tile.currency_gain = 0;
        double yield = 0;
        bool is_gothi = false;
        if (cube == Cube{}) {
            yield = homestead_base + global_or(data, RULE_HOMESTEAD, 0);
        } else if (tile.state == STATE_BUILDING && tile.building) {
            const Config::BuildingRecord* b = Config::building_of(*tile.building);
            if (b != nullptr && b->yield) {
                yield = producer_yield(data, *game, cube, *b);
                is_gothi = b->key == "gothi";
                if (is_gothi && yield >= Config::achievement::gothi_yield_heart)
                    data.unlock_achievement(Config::achievement::gothi_yield);
            }
        }
        if (!std::isfinite(yield) || yield < 0) yield = 0;
        tile.currency_gain = yield;
        game->currency_gain += yield;

        bool record_yield =
            (game->quest == QUEST_PRODUCTION && !is_gothi) || (game->quest == QUEST_GOTHI && is_gothi);
        if (record_yield && yield > game->quest_progress) {
            game->quest_progress = yield;
            hub_.quests().on_progress_changed();
        }
    }

    game->currency_gain += global_or(data, RULE_HARVEST_MODIFIER, 0);
    if (game->currency_gain < 0) game->currency_gain = 0;
    if (game->currency_gain > game->stats.yield_record) game->stats.yield_record = game->currency_gain;
    hub_.currency_gain_changed.emit();
    if (game->currency_gain >= Config::achievement::total_yield_heart)
        data.unlock_achievement(Config::achievement::total_yield);
    hub_.homestead().upgrade_trigger();
    hub_.quests().check_rainbow_production();
}

void ProductionSystem::_gain_currency() {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr) return;
    double gained = game->currency_gain;
    // Counted in full, even the part the cap then takes.
    game->stats.heart_gained += gained;
    game->winter.harvest_sum += gained;
    currency_change(gained);
    hub_.currency_harvested.emit();
    hub_.sfx->play("yield");
    if (const Quest* quest = Config::quests.at(game->quest); quest != nullptr && quest->building)
        hub_.quests().add_production_from(*quest->building);
    if (settings.user.gameplay.pause_harvest) hub_.clock().set_paused_hard(true);
}

void ProductionSystem::currency_change(double amount) {
    const auto held_events = hub_.hold_events();
    GameRecord* game = current_game();
    if (game == nullptr || amount == 0 || !std::isfinite(amount)) return;
    double heart = static_cast<double>(game->currency) + amount;
    std::optional<double> cap = data.get_global(RULE_CURRENCY_CAP);
    if (cap && heart > *cap) {
        double excess = heart - *cap;
        hub_.currency_excess_lost.emit(excess);
        if (game->quest == QUEST_EXCESS) {
            game->quest_progress += excess;
            hub_.quest_progress_changed.emit();
            const Quest* quest = Config::quests.at(game->quest);
            if (quest != nullptr && game->quest_progress >= quest->amount) hub_.modes().complete_settlement();
        }
        heart = *cap;
    }
    if (heart < 0) heart = 0;
    // Heart on hand is a whole number; content only moves it by whole amounts.
    constexpr double most = static_cast<double>(std::numeric_limits<int>::max());
    game->currency = static_cast<int>(std::floor(std::min(heart, most)));
    hub_.currency_changed.emit();
}

void ProductionSystem::refresh(const std::function<void()>& recalculate) {
    if (is_dirty_) {
        if (recalculate) recalculate();
        is_dirty_ = false;
    }
    trim_currency_to_cap();
}

void ProductionSystem::trim_currency_to_cap() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    // Runs every frame: remember where the cap sits among the rule values and check the key is still
    // there, rather than hashing its name each time.
    const GlobalChanges& globals = game->globals;
    if (cap_index_ >= globals.size() || globals.at_index(cap_index_).first != "currency_cap") {
        std::optional<std::size_t> i = globals.index_of("currency_cap");
        if (!i) return;
        cap_index_ = *i;
    }
    const double* cap = &globals.at_index(cap_index_).second;
    if (!(game->currency > *cap)) return;
    // A lowered cap takes the heart above it; this is no excess loss and counts nothing.
    game->currency = static_cast<int>(std::floor(*cap));
    hub_.currency_changed.emit();
}

}  // namespace hx
