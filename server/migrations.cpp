#include "migrations.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>

namespace hx::service {

namespace {

// The first step is the schema the service had before it kept versions, written so that it changes
// nothing in a file that already has those tables: such a file takes the later steps like any other.
constexpr Migration SQLITE_STEPS[] = {
    {1, "boards", R"sql(
CREATE TABLE IF NOT EXISTS submissions (
    id INTEGER PRIMARY KEY,
    board TEXT NOT NULL,
    period TEXT NOT NULL,
    uuid TEXT NOT NULL,
    name TEXT NOT NULL,
    salt INTEGER NOT NULL,
    hash TEXT NOT NULL,
    score INTEGER NOT NULL,
    won INTEGER NOT NULL,
    hagalaz INTEGER,
    attempt INTEGER,
    body_key TEXT NOT NULL UNIQUE,
    received_at REAL NOT NULL
);
CREATE TABLE IF NOT EXISTS standings (
    board TEXT NOT NULL,
    period TEXT NOT NULL,
    uuid TEXT NOT NULL,
    slot INTEGER NOT NULL,
    submission INTEGER NOT NULL REFERENCES submissions(id),
    rank_key INTEGER NOT NULL,
    PRIMARY KEY (board, period, uuid, slot)
);
CREATE INDEX IF NOT EXISTS standings_rank ON standings (board, period, rank_key, submission);
)sql"},
    // A player's submissions by time: what an operator asks first about a suspicious row.
    {2, "submissions_by_player", "CREATE INDEX submissions_player ON submissions (uuid, received_at);"},
    // The run of each accepted daily or gauntlet entry, for players to watch. Its digest is unique on
    // a board in a period: a run copied from another player's submission is not taken twice.
    {3, "runs", R"sql(
ALTER TABLE submissions ADD COLUMN run_digest TEXT;
CREATE UNIQUE INDEX submissions_run ON submissions (board, period, run_digest);
CREATE TABLE runs (
    submission INTEGER PRIMARY KEY REFERENCES submissions(id),
    body TEXT NOT NULL
);
)sql"},
};

constexpr Migration POSTGRES_STEPS[] = {
    {1, "boards", R"sql(
CREATE TABLE submissions (
    id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    board TEXT NOT NULL,
    period TEXT NOT NULL,
    uuid TEXT NOT NULL,
    name TEXT NOT NULL,
    salt INTEGER NOT NULL,
    hash TEXT NOT NULL,
    score BIGINT NOT NULL,
    won INTEGER NOT NULL,
    hagalaz INTEGER,
    attempt INTEGER,
    body_key TEXT NOT NULL UNIQUE,
    received_at DOUBLE PRECISION NOT NULL
);
CREATE TABLE standings (
    board TEXT NOT NULL,
    period TEXT NOT NULL,
    uuid TEXT NOT NULL,
    slot BIGINT NOT NULL,
    submission BIGINT NOT NULL REFERENCES submissions(id),
    rank_key BIGINT NOT NULL,
    PRIMARY KEY (board, period, uuid, slot)
);
CREATE INDEX standings_rank ON standings (board, period, rank_key, submission);
)sql"},
    {2, "submissions_by_player", "CREATE INDEX submissions_player ON submissions (uuid, received_at);"},
    {3, "runs", R"sql(
ALTER TABLE submissions ADD COLUMN run_digest TEXT;
CREATE UNIQUE INDEX submissions_run ON submissions (board, period, run_digest);
CREATE TABLE runs (
    submission BIGINT PRIMARY KEY REFERENCES submissions(id),
    body TEXT NOT NULL
);
)sql"},
};

// Any number the instances of this service agree on; other users of the database leave it alone.
constexpr const char* POSTGRES_LOCK_KEY = "7152090417";

double now_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

bool newer_than_known(int found, std::span<const Migration> steps, std::string& error) {
    int known = steps.empty() ? 0 : steps.back().version;
    if (found <= known) return false;
    error = "the database has schema version " + std::to_string(found) + ", newer than this service's " +
            std::to_string(known);
    return true;
}

// What differs between the databases for the runner: how a statement runs, how the newest recorded
// step is read and a step recorded, and the transaction that makes an instance wait its turn.
struct Dialect {
    std::function<bool(const char* sql, std::string& error)> exec;
    std::function<int()> recorded;  // -1 on failure
    std::function<bool(const Migration&)> record;
    std::function<std::string()> last_error;
    const char* record_table;
    const char* begin;
};

// Each missing step in its own transaction, the record read again inside each, so that an instance
// that waited for another's step finds it done.
bool run_steps(const Dialect& d, std::span<const Migration> steps, int& version, std::string& error) {
    if (!d.exec(d.record_table, error)) return false;
    for (const Migration& m : steps) {
        if (!d.exec(d.begin, error)) return false;
        int found = d.recorded();
        bool ok = found >= 0;
        if (!ok) error = d.last_error();
        if (ok && newer_than_known(found, steps, error)) ok = false;
        if (ok && found < m.version) {
            ok = d.exec(m.sql, error);
            if (ok && !d.record(m)) {
                ok = false;
                error = d.last_error();
            }
            if (!ok) error = "migration " + std::to_string(m.version) + " (" + m.name + "): " + error;
        }
        if (!ok) {
            std::string ignored;
            d.exec("ROLLBACK", ignored);
            return false;
        }
        if (!d.exec("COMMIT", error)) return false;
    }
    version = d.recorded();
    if (version < 0) {
        error = d.last_error();
        return false;
    }
    return !newer_than_known(version, steps, error);
}

// --- SQLite ---

bool exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

// The newest version recorded; -1 on failure.
int sqlite_version(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT coalesce(max(version), 0) FROM schema_migrations", -1, &st, nullptr) !=
        SQLITE_OK)
        return -1;
    int v = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
    sqlite3_finalize(st);
    return v;
}

bool sqlite_record(sqlite3* db, const Migration& m) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "INSERT INTO schema_migrations (version, name, applied_at) VALUES (?1, ?2, ?3)",
                           -1, &st, nullptr) != SQLITE_OK)
        return false;
    sqlite3_bind_int(st, 1, m.version);
    sqlite3_bind_text(st, 2, m.name, -1, SQLITE_STATIC);
    sqlite3_bind_double(st, 3, now_seconds());
    bool ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    return ok;
}

// --- PostgreSQL ---

struct PgResult {
    PGresult* r;
    ~PgResult() { PQclear(r); }
    bool ok() const {
        auto s = PQresultStatus(r);
        return s == PGRES_COMMAND_OK || s == PGRES_TUPLES_OK;
    }
};

bool pg_exec(pg_conn* db, const char* sql, std::string& error) {
    PgResult r{PQexec(db, sql)};
    if (r.ok()) return true;
    error = PQerrorMessage(db);
    return false;
}

bool pg_advisory(pg_conn* db, const char* call) {
    const char* key = POSTGRES_LOCK_KEY;
    PgResult r{PQexecParams(db, call, 1, nullptr, &key, nullptr, nullptr, 0)};
    return r.ok();
}

}  // namespace

std::span<const Migration> sqlite_migrations() {
    return SQLITE_STEPS;
}
std::span<const Migration> postgres_migrations() {
    return POSTGRES_STEPS;
}

bool migrate_sqlite(sqlite3* db, std::span<const Migration> steps, int& version, std::string& error) {
    Dialect d{
        [db](const char* sql, std::string& e) { return exec(db, sql, e); },
        [db] { return sqlite_version(db); },
        [db](const Migration& m) { return sqlite_record(db, m); },
        [db] { return std::string(sqlite3_errmsg(db)); },
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "applied_at REAL NOT NULL)",
        // Holds the file's write lock: another instance waits (busy timeout), then finds the step recorded.
        "BEGIN IMMEDIATE",
    };
    return run_steps(d, steps, version, error);
}

bool migrate_postgres(pg_conn* db, std::span<const Migration> steps, int& version, std::string& error) {
    Dialect d{
        [db](const char* sql, std::string& e) { return pg_exec(db, sql, e); },
        [db]() -> int {
            PgResult r{PQexec(db, "SELECT coalesce(max(version), 0) FROM schema_migrations")};
            if (!r.ok() || PQntuples(r.r) != 1) return -1;
            return std::atoi(PQgetvalue(r.r, 0, 0));
        },
        [db](const Migration& m) {
            std::string v = std::to_string(m.version);
            const char* params[] = {v.c_str(), m.name};
            PgResult r{PQexecParams(db, "INSERT INTO schema_migrations (version, name) VALUES ($1::integer, $2)", 2,
                                    nullptr, params, nullptr, nullptr, 0)};
            return r.ok();
        },
        [db] { return std::string(PQerrorMessage(db)); },
        "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
        "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())",
        "BEGIN",
    };
    // A session lock, not a transaction's: CREATE TABLE IF NOT EXISTS of the record itself races
    // between instances that start together.
    if (!pg_advisory(db, "SELECT pg_advisory_lock($1::bigint)")) {
        error = PQerrorMessage(db);
        return false;
    }
    bool ok = run_steps(d, steps, version, error);
    pg_advisory(db, "SELECT pg_advisory_unlock($1::bigint)");
    return ok;
}

}  // namespace hx::service
