#pragma once
// The service's storage: every accepted submission is a row; the standings table holds the rows
// that count for each board and period (the first daily per player and day, the best saga total per
// player and month, every gauntlet attempt per player and week), ranked by one key so that a board
// is an index walk. One connection, used under a mutex: requests arrive on the server's threads.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "submission_check.h"

struct sqlite3;
struct sqlite3_stmt;

namespace hx::service {

inline constexpr int BOARD_LIMIT = 100;

class LeaderboardStore {
  public:
    // None when the file cannot be opened or its tables cannot be made.
    static std::unique_ptr<LeaderboardStore> open(const std::string& file, std::string& error);
    ~LeaderboardStore();
    LeaderboardStore(const LeaderboardStore&) = delete;
    LeaderboardStore& operator=(const LeaderboardStore&) = delete;

    enum class Stored { NEW, RETRY, FAILED };
    // Stores a checked submission received at the given time; a body already stored is a retry.
    Stored submit(const CheckedSubmission& s, double unix_seconds);
    // The board of the period holding the given time, best first, as the JSON array text clients read.
    // None on a database failure.
    std::optional<std::string> board_json(Board board, double unix_seconds);

  private:
    explicit LeaderboardStore(sqlite3* db) : db_(db) {}
    bool prepare(std::string& error);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* insert_submission_ = nullptr;
    sqlite3_stmt* keep_first_ = nullptr;
    sqlite3_stmt* keep_best_ = nullptr;
    sqlite3_stmt* keep_every_ = nullptr;
    sqlite3_stmt* select_board_ = nullptr;
};

// Lower ranks first. A lost daily ranks below every won one (among the lost, longer survival first);
// a failed gauntlet attempt (score 0) below every finished one; fewest moons wins.
std::int64_t rank_key(const CheckedSubmission& s);

}  // namespace hx::service
