#pragma once
// For callers that block on an answer instead of polling once a frame: the driver's leaderboard
// command, tests. The game never blocks; it polls the transport from its frame loop.
#include <functional>
#include <optional>

#include "core/backend/backend.h"
#include "core/backend/transport.h"

namespace hx {

// Polls the transport until done() holds or max_seconds have passed; returns done().
bool pump_until(Transport& transport, const std::function<bool()>& done, double max_seconds);

struct BoardOutcome {
    bool failed = false;
    BoardList list;
};

// Loads a board (from the cache or the service) and waits for data_loaded or data_failed. None when
// neither came in time, for example while a submission to that board is still unanswered.
std::optional<BoardOutcome> load_board_and_wait(Backend& backend, Transport& transport, Board board,
                                                double max_seconds = 15.0);

// Fetches a row's run and waits for its answer: the run, or the reason of run_failed. None when no
// answer came in time.
struct RunOutcome {
    std::optional<WatchedRun> run;
    std::string failure;
};
std::optional<RunOutcome> load_run_and_wait(Backend& backend, Transport& transport, Board board,
                                            std::int64_t entry, double max_seconds = 15.0);

}  // namespace hx
