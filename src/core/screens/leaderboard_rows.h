#pragma once
// The column of leaderboard rows that the daily, gauntlet and monthly screens show, and its spinner
// and refresh button: filled from a list that arrived, left at its defaults where the list is short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/backend/boards.h"
#include "core/signal.h"

namespace hx {

class Backend;

inline constexpr std::size_t LEADERBOARD_ROWS = 10;
inline constexpr const char* LEADERBOARD_BLANK = "\u2013";

struct LeaderboardRow {
    int number = 1;
    std::string player = LEADERBOARD_BLANK;
    std::string score = LEADERBOARD_BLANK;
    int hagalaz = -1;  // hidden at -1
    int attempt = -1;  // "%d/3", hidden at -1
    std::int64_t entry = 0;  // the service's id of the row's run, 0 when it keeps none: nothing to watch
    friend bool operator==(const LeaderboardRow&, const LeaderboardRow&) = default;
};

class LeaderboardColumn {
  public:
    // Rows numbered 1 down the column. With a backend, loads the board at once; `react_to_failure`
    // false keeps the spinner on a failure (the monthly board).
    LeaderboardColumn(Backend* backend, Board board, bool react_to_failure = true);

    const std::vector<LeaderboardRow>& rows() const { return rows_; }
    bool spinner() const { return spinner_; }
    bool refresh_shown() const { return refresh_shown_; }
    // The refresh button after a failed load (or a failed score to this board, which it sends again).
    bool refresh();
    // Loads the board again from blank rows, as when the column was made (a new day's board).
    void reload();

    // How a board's entry fills its row.
    static void fill(Board board, const BoardEntry& entry, LeaderboardRow& row);

  private:
    void load();
    void clear_rows();
    void on_loaded(const BoardList& list);
    void on_failed();

    Backend* backend_;
    Board board_;
    bool react_to_failure_;
    std::vector<LeaderboardRow> rows_;
    bool spinner_ = true;
    bool refresh_shown_ = false;
    Connection loaded_;
    Connection failed_;
};

}  // namespace hx
