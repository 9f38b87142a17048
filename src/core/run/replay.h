#pragma once
// Plays a recorded run again in a fresh core, headless, on a data directory held in memory, and tells
// what the game would have sent to the leaderboard at its end. What a run may cost is bounded: its
// frames and commands by the run's reader, its time here.
#include <cstdint>
#include <optional>
#include <string>

#include "core/backend/boards.h"
#include "core/run/run_record.h"

namespace hx {

struct ReplayBudget {
    double max_seconds = 2.0;
};

struct ReplayResult {
    enum class Outcome {
        SUBMITTED,    // the run ended with a result for the board
        UNFINISHED,   // the run ran out without a result
        REFUSED,      // a command of the run was refused: it is not a run of this game
        OVER_BUDGET,  // the replay took longer than allowed
    };
    Outcome outcome = Outcome::UNFINISHED;
    std::string error;
    // With SUBMITTED: the result as the game submitted it.
    std::optional<Board> board;
    std::int64_t score = 0;  // the daily's moons, the gauntlet attempt's moons in all
    int won = 0;
    std::optional<int> attempt;  // the gauntlet attempt's number this week
    std::string uuid;            // the player the run's profile names
    std::int64_t frames = 0;
    std::int64_t commands = 0;
};

ReplayResult replay_run(const RunRecord& run, const ReplayBudget& budget = {});

}  // namespace hx
