// The store of one machine: one SQLite file in WAL mode, one connection used under a mutex (requests
// arrive on the server's threads). Several instances may share the file on one machine: every write
// is a BEGIN IMMEDIATE transaction and waits its turn.
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

#include "leaderboard_store.h"
#include "migrations.h"
#include "periods.h"

namespace hx::service {

namespace {

// Puts a shared prepared statement back to its unused state on every way out of a scope; a select
// left on a row would keep its read transaction open. Declare it after the lock from hold():
// locals are destroyed in reverse order, so the reset still happens while the connection is held.
struct Reset {
    sqlite3_stmt* st;
    ~Reset() {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    }
};

bool step_done(sqlite3_stmt* st) {
    Reset r{st};
    return sqlite3_step(st) == SQLITE_DONE;
}

void bind_text(sqlite3_stmt* st, int i, const std::string& s) {
    sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void bind_optional(sqlite3_stmt* st, int i, const std::optional<int>& v) {
    if (v)
        sqlite3_bind_int(st, i, *v);
    else
        sqlite3_bind_null(st, i);
}

// SQL NULL becomes an empty string. The text is fetched before its byte count because the fetch
// may convert the value and change its length.
std::string column_text(sqlite3_stmt* st, int i) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(st, i))) : std::string();
}

class SqliteStore final : public LeaderboardStore {
  public:
    explicit SqliteStore(sqlite3* db) : db_(db) {}
    // Statements go first because sqlite3_close refuses a connection that still has some.
    // Finalizing a null pointer does nothing, so a store whose prepare stopped halfway can be
    // destroyed too.
    ~SqliteStore() override {
        for (sqlite3_stmt* st : {begin_, commit_, rollback_, insert_submission_, keep_first_, keep_best_,
                                 keep_every_, select_board_, select_recent_, select_body_, insert_run_,
                                 select_run_})
            sqlite3_finalize(st);
        if (db_) sqlite3_close(db_);
    }
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    bool prepare(std::string& error);
    Stored submit(const CheckedSubmission& s, double unix_seconds) override;
    std::optional<std::string> board_json(Board board, double unix_seconds) override;
    std::optional<Recent> recent_submissions(const std::string& uuid, double since) override;
    Found run_of(Board board, std::int64_t entry, StoredRun& out) override;
    int schema_version() override { return version_; }

    int version_ = 0;

    // After the schema's steps, which may wait long for instances starting together: from then on a
    // request waits at most this long for the file's lock and for the connection.
    void bound_waits(double seconds) {
        wait_ = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    }

  private:
    // The connection, or nothing once the wait ran out: a request behind a stalled file fails in
    // time instead of queueing behind every other one's busy wait.
    std::unique_lock<std::timed_mutex> hold() {
        // Time spent on the mutex is taken off the file's share: with a bound of 5 s and 2 s spent
        // here, the busy timeout becomes 3000 ms.
        const auto start = std::chrono::steady_clock::now();
        std::unique_lock<std::timed_mutex> lock(mutex_, std::defer_lock);
        if (!lock.try_lock_for(wait_)) return {};
        // What is left of the bound is the statement's: waiting for the connection and then for the
        // file together take no longer than the bound.
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            wait_ - (std::chrono::steady_clock::now() - start));
        // At least 1 ms, since zero or less would switch SQLite's busy handler off.
        sqlite3_busy_timeout(db_, static_cast<int>(std::max<long long>(1, left.count())));
        return lock;
    }

    std::timed_mutex mutex_;
    std::chrono::steady_clock::duration wait_ = std::chrono::seconds(5);
    sqlite3* db_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* insert_submission_ = nullptr;
    sqlite3_stmt* keep_first_ = nullptr;
    sqlite3_stmt* keep_best_ = nullptr;
    sqlite3_stmt* keep_every_ = nullptr;
    sqlite3_stmt* select_board_ = nullptr;
    sqlite3_stmt* select_recent_ = nullptr;
    sqlite3_stmt* select_body_ = nullptr;
    sqlite3_stmt* insert_run_ = nullptr;
    sqlite3_stmt* select_run_ = nullptr;
};

// Compiles the SQL once for the store's lifetime. The tables must exist already, so the migrations
// run first; on failure the statements compiled so far are left to the destructor.
bool SqliteStore::prepare(std::string& error) {
    struct Statement {
        sqlite3_stmt** slot;
        const char* sql;
    };
    // The three keep statements differ in what a player's second result in a period does.
    // keep_first_ uses slot 0 and ignores it. keep_best_ uses slot 0 and replaces the row only for
    // a lower rank_key: after 40, a 35 takes over and a later 40 changes nothing. keep_every_ uses
    // the submission id as the slot, so each result gets its own row. select_board_ sorts by
    // ascending rank_key, ties by the lower submission id, and gives 0 as the entry of a row
    // without a stored run.
    const Statement statements[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&insert_submission_,
         "INSERT OR IGNORE INTO submissions (board, period, uuid, name, salt, hash, score, won, hagalaz, "
         "attempt, body_key, received_at, run_digest) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, "
         "?13)"},
        {&keep_first_,
         "INSERT OR IGNORE INTO standings (board, period, uuid, slot, submission, rank_key) "
         "VALUES (?1, ?2, ?3, 0, ?4, ?5)"},
        {&keep_best_,
         "INSERT INTO standings (board, period, uuid, slot, submission, rank_key) VALUES (?1, ?2, ?3, 0, ?4, "
         "?5) ON CONFLICT (board, period, uuid, slot) DO UPDATE SET submission = excluded.submission, "
         "rank_key = excluded.rank_key WHERE excluded.rank_key < standings.rank_key"},
        {&keep_every_,
         "INSERT INTO standings (board, period, uuid, slot, submission, rank_key) VALUES (?1, ?2, ?3, ?4, "
         "?4, ?5)"},
        {&select_board_,
         "SELECT s.name, s.score, s.won, s.hagalaz, s.attempt, coalesce(r.submission, 0) FROM standings t JOIN "
         "submissions s ON s.id = t.submission LEFT JOIN runs r ON r.submission = s.id WHERE t.board = ?1 AND "
         "t.period = ?2 ORDER BY t.rank_key, t.submission LIMIT ?3"},
        {&select_recent_,
         "SELECT count(*), coalesce(min(received_at), 0) FROM submissions WHERE uuid = ?1 AND received_at > ?2"},
        {&select_body_, "SELECT 1 FROM submissions WHERE body_key = ?1"},
        {&insert_run_, "INSERT INTO runs (submission, body) VALUES (?1, ?2)"},
        {&select_run_,
         "SELECT s.id, s.name, s.score, s.won, coalesce(s.attempt, 0), r.body FROM runs r JOIN submissions s ON "
         "s.id = r.submission WHERE r.submission = ?1 AND s.board = ?2"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.slot, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Stores the submission, its run and its place on the board in one transaction, so a failure on
// the way leaves none of them. NEW and RETRY both mean the submission is held; COPIED means
// nothing was stored.
LeaderboardStore::Stored SqliteStore::submit(const CheckedSubmission& s, double unix_seconds) {
    auto lock = hold();
    if (!lock) return Stored::FAILED;
    const std::string board = board_info(s.board).cache_key;
    const std::string period = period_for(s.board, unix_seconds);
    // IMMEDIATE takes the write lock up front, so no other writer gets between the insert and the
    // duplicate check after it. If it fails there is no transaction to roll back.
    if (!step_done(begin_)) return Stored::FAILED;
    auto fail = [&] {
        step_done(rollback_);
        return Stored::FAILED;
    };

    const std::string key = submission_key(s);
    sqlite3_stmt* ins = insert_submission_;
    {
        Reset r{ins};
        bind_text(ins, 1, board);
        bind_text(ins, 2, period);
        bind_text(ins, 3, s.uuid);
        bind_text(ins, 4, s.name);
        sqlite3_bind_int(ins, 5, s.salt);
        bind_text(ins, 6, s.hash);
        sqlite3_bind_int64(ins, 7, s.score);
        sqlite3_bind_int(ins, 8, s.won);
        bind_optional(ins, 9, s.hagalaz);
        bind_optional(ins, 10, s.attempt);
        bind_text(ins, 11, key);
        sqlite3_bind_double(ins, 12, unix_seconds);
        // NULL and not an empty string: SQLite counts NULLs as distinct in a unique index, so
        // submissions without a run don't pass for copies of one another.
        if (s.run_digest.empty())
            sqlite3_bind_null(ins, 13);
        else
            bind_text(ins, 13, s.run_digest);
        if (sqlite3_step(ins) != SQLITE_DONE) return fail();
    }
    if (sqlite3_changes(db_) == 0) {
        // The same body again is the player's retry of a submission we already hold; another body
        // with a run already taken here carries a copy of someone's run.
        Reset r{select_body_};
        bind_text(select_body_, 1, key);
        int rc = sqlite3_step(select_body_);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) return fail();
        Stored answer = rc == SQLITE_ROW ? Stored::RETRY : Stored::COPIED;
        // Nothing was written, but the transaction must still end, or the next BEGIN on this
        // connection would fail.
        return step_done(commit_) ? answer : fail();
    }
    // Read before the run is inserted, since a later insert can replace the connection's last id.
    sqlite3_int64 id = sqlite3_last_insert_rowid(db_);
    if (!s.run_text.empty()) {
        Reset r{insert_run_};
        sqlite3_bind_int64(insert_run_, 1, id);
        bind_text(insert_run_, 2, s.run_text);
        if (sqlite3_step(insert_run_) != SQLITE_DONE) return fail();
    }

    // A result that does not change the standings still steps to DONE, so the submission stays
    // stored and counts towards the hourly limit.
    sqlite3_stmt* keep = s.board == Board::DAILY     ? keep_first_
                         : s.board == Board::MONTHLY ? keep_best_
                                                     : keep_every_;
    {
        Reset r{keep};
        bind_text(keep, 1, board);
        bind_text(keep, 2, period);
        bind_text(keep, 3, s.uuid);
        sqlite3_bind_int64(keep, 4, id);
        sqlite3_bind_int64(keep, 5, rank_key(s));
        if (sqlite3_step(keep) != SQLITE_DONE) return fail();
    }
    // A COMMIT that fails can leave the transaction open, so it goes through the rollback as well.
    return step_done(commit_) ? Stored::NEW : fail();
}

std::optional<std::string> SqliteStore::board_json(Board board, double unix_seconds) {
    auto lock = hold();
    if (!lock) return std::nullopt;
    sqlite3_stmt* st = select_board_;
    Reset r{st};
    bind_text(st, 1, board_info(board).cache_key);
    bind_text(st, 2, period_for(board, unix_seconds));
    sqlite3_bind_int(st, 3, BOARD_LIMIT);
    std::vector<BoardRow> rows;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        rows.push_back({column_text(st, 0), sqlite3_column_int64(st, 1), sqlite3_column_int(st, 2),
                        sqlite3_column_int(st, 3), sqlite3_column_int(st, 4), sqlite3_column_int64(st, 5)});
    }
    // An error partway drops the rows read so far, so the caller gets the whole answer or nothing;
    // a board without rows is a normal, empty list.
    if (rc != SQLITE_DONE) return std::nullopt;
    return board_rows_json(board, rows);
}

std::optional<LeaderboardStore::Recent> SqliteStore::recent_submissions(const std::string& uuid, double since) {
    auto lock = hold();
    if (!lock) return std::nullopt;
    sqlite3_stmt* st = select_recent_;
    Reset r{st};
    bind_text(st, 1, uuid);
    sqlite3_bind_double(st, 2, since);
    // An aggregate without GROUP BY gives exactly one row, so a player with no submissions reads
    // as count 0 and oldest 0. A submission received exactly at since is not counted.
    if (sqlite3_step(st) != SQLITE_ROW) return std::nullopt;
    return Recent{sqlite3_column_int(st, 0), sqlite3_column_double(st, 1)};
}

LeaderboardStore::Found SqliteStore::run_of(Board board, std::int64_t entry, StoredRun& out) {
    std::lock_guard lock(mutex_);
    sqlite3_stmt* st = select_run_;
    Reset r{st};
    sqlite3_bind_int64(st, 1, entry);
    bind_text(st, 2, board_info(board).cache_key);
    int rc = sqlite3_step(st);
    // No row covers three cases: an unknown id, a submission kept without a run, and an entry of
    // another board.
    if (rc == SQLITE_DONE) return Found::NO;
    if (rc != SQLITE_ROW) return Found::FAILED;
    out = {sqlite3_column_int64(st, 0), column_text(st, 1), sqlite3_column_int64(st, 2), sqlite3_column_int(st, 3),
           sqlite3_column_int(st, 4), column_text(st, 5)};
    return Found::YES;
}

}  // namespace

std::unique_ptr<LeaderboardStore> open_sqlite_store(const std::string& file, std::string& error,
                                                    const StoreOptions& options) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own locking of the connection, so calls on it rely on mutex_.
    int rc = sqlite3_open_v2(file.c_str(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Takes the handle even when opening failed, because SQLite usually returns one that still has
    // to be closed; from here each early return closes it.
    auto store = std::make_unique<SqliteStore>(db);
    if (rc != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open database";
        return nullptr;
    }
    sqlite3_busy_timeout(db, 5000);
    // WAL lets readers go on while one instance writes; it is a property of the file, set outside
    // any transaction. Switching a new file to WAL needs it alone and does not wait for the busy
    // timeout, so instances starting together on one file try again for a while.
    const char* setup = "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON;";
    for (int attempt = 0;; ++attempt) {
        char* message = nullptr;
        rc = sqlite3_exec(db, setup, nullptr, nullptr, &message);
        if (rc == SQLITE_OK) break;
        error = message ? message : "cannot set up the database";
        sqlite3_free(message);
        // Other errors end at once. Busy gets 500 pauses of 10 ms, about 5 s of sleep, before the
        // 501st failure gives up.
        if (rc != SQLITE_BUSY || attempt == 500) return nullptr;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The order matters: prepare's SQL names tables that the migrations have to bring up to date,
    // and both steps run under the 5 s timeout set above, before the configured bound applies.
    if (!migrate_sqlite(db, sqlite_migrations(), store->version_, error)) return nullptr;
    if (!store->prepare(error)) return nullptr;
    store->bound_waits(options.statement_seconds);
    return store;
}

}  // namespace hx::service
