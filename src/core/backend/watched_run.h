#pragma once
// A board row's run as the service serves it: the row's own fields and the run, to be watched.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/backend/boards.h"
#include "core/run/run_record.h"

namespace hx {

struct WatchedRun {
    Board board = Board::DAILY;
    std::int64_t entry = 0;
    std::string name;  // decoded and cleaned, ready to show
    std::int64_t score = 0;
    bool won = false;
    std::optional<int> attempt;
    RunRecord run;
};

// None, with `error` set, unless the body is the service's answer for a run of this board's mode
// within the limits on a run from elsewhere.
std::optional<WatchedRun> parse_watched_run(Board board, std::string_view body, std::string& error);

}  // namespace hx
