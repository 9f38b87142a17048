#pragma once
// The three leaderboards, their paths on the service and the lists it answers with.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

enum class Board { DAILY, MONTHLY, GAUNTLET };

struct BoardInfo {
    Board board;
    const char* cache_key;
    const char* load_path;
    const char* submit_path;
    // Where the run of one of the board's rows is served; empty for a board without runs.
    const char* run_path;
};

inline constexpr BoardInfo BOARDS[] = {
    {Board::DAILY, "daily", "/getDailyLeaderboard_v2", "/saveDaily_v2", "/getDailyRun"},
    {Board::MONTHLY, "monthly", "/getMonthlyLeaderboard_v2", "/saveMonthly_v2", ""},
    {Board::GAUNTLET, "gauntlet", "/getGauntletLeaderboard", "/saveGauntlet", "/getGauntletRun"},
};

const BoardInfo& board_info(Board board);
std::optional<Board> board_from_key(std::string_view cache_key);

// The screens never show more rows than this; a longer answer is cut.
inline constexpr std::size_t MAX_BOARD_ENTRIES = 100;

// One row as the screens read it. A key the answer lacks, or gives with the wrong type, is none.
struct BoardEntry {
    std::string name;  // decoded and cleaned, ready to show
    std::optional<bool> won;
    std::optional<std::int64_t> score;
    std::optional<int> hagalaz;
    std::optional<int> attempt;
    // The service's id of a row whose run it keeps (a daily or gauntlet row); none: nothing to watch.
    std::optional<std::int64_t> entry;
    friend bool operator==(const BoardEntry&, const BoardEntry&) = default;
};

using BoardList = std::vector<BoardEntry>;

// None unless the body is a JSON array. Entries that are not objects are skipped.
std::optional<BoardList> parse_board_list(std::string_view body);

// The list as the driver prints it: the keys each entry had, the name decoded.
nlohmann::ordered_json board_list_json(const BoardList& list);

}  // namespace hx
