#pragma once
// The service's storage: every accepted submission is a row; the standings table holds the rows
// that count for each board and period (the first daily per player and day, the best saga total per
// player and month, every gauntlet attempt per player and week), ranked by one key so that a board
// is an index walk.
//
// Two stores answer alike: SQLite, one file for one machine (the default), and PostgreSQL, shared by
// several instances side by side. Everything that changes an answer lives in the database: the rows,
// and the identity of a body (a retry on any instance is recognised by its content). Periods come from
// the clock, which every instance reads the same way. Both create and migrate their own schema.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "submission_check.h"

namespace hx::service {

inline constexpr int BOARD_LIMIT = 100;

struct StoreOptions {
    // The longest a statement may run or wait for the database (PostgreSQL's statement_timeout,
    // SQLite's busy timeout), and a request may wait for the instance's connections, before it fails
    // as a database failure. A statement here takes milliseconds; one that takes seconds would
    // outlast the client's 10 s.
    double statement_seconds = 2.0;
};

class LeaderboardStore {
  public:
    // `where`: a postgresql:// or postgres:// URI (libpq's own form), else the path of an SQLite file,
    // created when missing. The schema is brought to the newest version on the way. None when the
    // database cannot be reached, cannot be migrated, or was migrated by a newer service.
    static std::unique_ptr<LeaderboardStore> open(const std::string& where, std::string& error,
                                                  const StoreOptions& options = {});
    virtual ~LeaderboardStore() = default;

    // COPIED: the run was already taken on this board in this period, from another body: a run is
    // one player's, once.
    enum class Stored { NEW, RETRY, COPIED, FAILED };
    // Stores a checked submission received at the given time, and its run when it has one to keep; a
    // body already stored is a retry.
    virtual Stored submit(const CheckedSubmission& s, double unix_seconds) = 0;
    // The board of the period holding the given time, best first, as the JSON array text clients read.
    // None on a database failure.
    virtual std::optional<std::string> board_json(Board board, double unix_seconds) = 0;
    // The run kept with one entry of a board, with what its row shows.
    struct StoredRun {
        std::int64_t entry = 0;
        std::string name;
        std::int64_t score = 0;
        int won = 0;
        int attempt = 0;
        std::string body;  // the run's text
    };
    enum class Found { YES, NO, FAILED };
    virtual Found run_of(Board board, std::int64_t entry, StoredRun& out) = 0;
    // The submissions stored for one player since a time: how many, and when the oldest came. Shared by
    // every instance, so a player's limit holds however the requests are spread. None on a failure.
    struct Recent {
        int count = 0;
        double oldest = 0;
    };
    virtual std::optional<Recent> recent_submissions(const std::string& uuid, double since) = 0;
    // The newest migration applied to the database.
    virtual int schema_version() = 0;
};

// Lower ranks first. A lost daily ranks below every won one (among the lost, longer survival first);
// a failed gauntlet attempt (score 0) below every finished one; fewest moons wins.
std::int64_t rank_key(const CheckedSubmission& s);

// A board row as both stores read it back.
struct BoardRow {
    std::string name;
    std::int64_t score = 0;
    int won = 0;
    int hagalaz = 0;
    int attempt = 0;
    std::int64_t entry = 0;  // the submission's id when its run is kept, else 0
};
// The JSON array clients read, each row with the fields of its board; a row whose run is kept also
// names its entry, the key to ask for that run.
std::string board_rows_json(Board board, const std::vector<BoardRow>& rows);
// The answer to a request for a run: the row's fields and the run itself.
std::string stored_run_json(Board board, const LeaderboardStore::StoredRun& run);

std::unique_ptr<LeaderboardStore> open_sqlite_store(const std::string& file, std::string& error,
                                                    const StoreOptions& options = {});
std::unique_ptr<LeaderboardStore> open_postgres_store(const std::string& uri, std::string& error,
                                                      const StoreOptions& options = {});

}  // namespace hx::service
