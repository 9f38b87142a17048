#pragma once
// A daily settlement or gauntlet attempt as it was played: where it began, every request with the
// frame it came before, and the frame steps themselves. The game is deterministic, so the run plays
// the same game again anywhere (the leaderboard service does, to know a score is real). The text
// form is described in docs/run_format.md.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/settings.h"

namespace hx {

inline constexpr int RUN_VERSION = 1;
inline constexpr const char* RUN_FORMAT = "hexstead-run";

// `count` frames in a row, each of `dt` real seconds.
struct RunSteps {
    std::int64_t count = 0;
    double dt = 0;
    friend bool operator==(const RunSteps&, const RunSteps&) = default;
};

// A request in the driver's own words (`{"op": "explore", "cube": [1, -1, 0]}`), made after `frame`
// frames had run; `dt` is the step of the frame before it (0 before the first).
struct RunCommand {
    std::int64_t frame = 0;
    double dt = 0;
    nlohmann::ordered_json op;
    friend bool operator==(const RunCommand&, const RunCommand&) = default;
};

struct RunRecord {
    int version = RUN_VERSION;
    std::string mode;           // "daily" or "gauntlet"
    double now = 0;             // Unix seconds, UTC, when the run began: its day and week
    GameplaySettings gameplay;  // the speed and the pauses chosen when it began
    int tutorial = 0;           // the profile's tutorial step when it began
    // The profile when it began, in the save notation (null: a fresh one): what it holds already decides
    // which notices of achievements and unlocks open, and they pause the game.
    nlohmann::ordered_json profile;
    std::vector<RunCommand> commands;
    std::vector<RunSteps> steps;  // equal neighbouring steps are one entry
    // The settings the rules saw at the last frame recorded; not written (a continued run notes them again).
    GameplaySettings last_gameplay;
    friend bool operator==(const RunRecord&, const RunRecord&) = default;

    std::int64_t frames() const;
    void add_frame(double dt);
    void add_command(nlohmann::ordered_json op);
};

// A change of the speed or the pauses, as the run notes it before the frame that first sees it.
nlohmann::ordered_json gameplay_op(const GameplaySettings& gameplay);

// What a run from elsewhere may hold at most; beyond it the run is refused unread.
struct RunLimits {
    std::size_t max_bytes = 4u << 20;
    std::size_t max_commands = 100000;
    std::int64_t max_frames = 20000000;  // far past a 30-year run at 60 frames a second
    std::size_t max_op_bytes = 512;
};

std::string write_run(const RunRecord& run);
nlohmann::ordered_json run_json(const RunRecord& run);
// Nullopt with `error` set when the text is not a run of a version we read, or breaks a limit.
std::optional<RunRecord> read_run(std::string_view text, std::string& error, const RunLimits& limits = {});
std::optional<RunRecord> read_run_json(const nlohmann::ordered_json& json, std::string& error,
                                       const RunLimits& limits = {});

}  // namespace hx
