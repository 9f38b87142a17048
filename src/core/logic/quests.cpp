// The settlement's goal: how each quest kind's progress counter moves, and the completion when it
// reaches the quest's target. Other rules call these at the moments the counters depend on.
#include "core/config/quests.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/data.h"
#include "core/hex.h"
#include "core/logic/logic.h"

namespace hx {

void QuestSystem::on_progress_changed() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    hub_.quest_progress_changed.emit();
    const Quest* quest = Config::quests.at(game->quest);
    // Asked again on every later update; ending the settlement happens once (complete_settlement).
    if (quest != nullptr && game->quest_progress >= quest->amount) hub_.modes().complete_settlement();
}

void QuestSystem::count_houses() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    game->quest_progress =
        static_cast<double>(std::count(game->buildings.begin(), game->buildings.end(), "house"));
    on_progress_changed();
}

void QuestSystem::check_uniques() {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    int count = 0;
    for (const auto& [cube, tile] : game->world) {
        // The landmark and the curiosities, explored or not; event tiles are no uniques here.
        if (tile.unique != UNIQUE_LANDMARK && tile.unique < 0) continue;
        for (const TileRecord* n : Hex::get_neighbors(game->world, cube))
            if (n->state == STATE_BUILDING && n->building) ++count;
    }
    game->quest_progress = count;
    on_progress_changed();
}

void QuestSystem::check_rainbow_production() {
    GameRecord* game = current_game();
    if (game == nullptr || game->quest != QUEST_ALL_PRODUCTION) return;
    const Quest* quest = Config::quests.at(game->quest);
    if (quest == nullptr) return;
    static constexpr std::array<std::string_view, 5> kinds{"fisherman", "woodcutter", "hunter", "peat_farm",
                                                           "pasture"};
    std::array<double, 5> best{};
    for (const auto& [cube, tile] : game->world) {
        if (!tile.building) continue;
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (*tile.building == kinds[k]) best[k] = std::max(best[k], tile.currency_gain);
    }
    // The one amount is both the yield each kind needs and how many kinds are needed.
    game->quest_progress = static_cast<double>(
        std::count_if(best.begin(), best.end(), [&](double b) { return b >= quest->amount; }));
    on_progress_changed();
}

void QuestSystem::add_production_from(const std::string& building) {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    double sum = 0;
    for (const auto& [cube, tile] : game->world)
        if (tile.building && *tile.building == building) sum += tile.currency_gain;
    game->quest_progress += sum;
    on_progress_changed();
}

void QuestSystem::on_tile_explore(const Cube& cube) {
    GameRecord* game = current_game();
    if (game == nullptr || game->quest != QUEST_SEA) return;
    const TileRecord* tile = game->world.find(cube);
    if (tile == nullptr || tile->terrain != TERRAIN_SEA) return;
    game->quest_progress += 1;
    on_progress_changed();
}

void QuestSystem::after_building_change(const std::string& key) {
    GameRecord* game = current_game();
    if (game == nullptr) return;
    if (game->quest == QUEST_HOUSES && key == "house") {
        count_houses();
    } else if (game->quest == QUEST_UNIQUES) {
        check_uniques();
    }
}

}  // namespace hx
