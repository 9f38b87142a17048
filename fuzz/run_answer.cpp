// The service's answer for a board row's run, as the watching client reads it: any bytes, for the
// daily or the gauntlet board, are refused with a reason or read into a row of clean text and a run
// of that board's mode within the limits of a run from elsewhere, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/backend/player_name.h"
#include "core/backend/watched_run.h"

namespace {

void require(bool holds) {
    if (!holds) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const hx::Board board = (data[0] & 1) ? hx::Board::GAUNTLET : hx::Board::DAILY;
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::string error;
    std::optional<hx::WatchedRun> w = hx::parse_watched_run(board, body, error);
    if (!w) {
        require(!error.empty());
        return 0;
    }
    require(w->board == board);
    require(w->run.mode == (board == hx::Board::GAUNTLET ? "gauntlet" : "daily"));
    const hx::RunLimits limits;
    require(w->run.frames() <= limits.max_frames);
    require(w->run.commands.size() <= limits.max_commands);
    auto chars = hx::utf8_length(w->name);
    require(chars && *chars <= hx::MAX_PLAYER_NAME_CHARS && hx::clean_player_name(w->name) == w->name);
    require(!w->attempt || (*w->attempt >= 1 && *w->attempt <= 3));
    return 0;
}
