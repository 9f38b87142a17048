/*
 * Picks the game type that belongs to a board and returns its recorded run as JSON; the monthly
 * board gives null.
 */
#include "core/run/recorded_run.h"

#include "core/data.h"

namespace hx {

nlohmann::ordered_json recorded_run(const Data& data, Board board) {
    const int type = board == Board::DAILY ? GAME_TYPE_DAILY : GAME_TYPE_GAUNTLET;
    if (board == Board::MONTHLY) return nullptr;
    const RunRecord* run = data.run_of(type);
    return run != nullptr ? run_json(*run) : nlohmann::ordered_json();
}

}  // namespace hx
