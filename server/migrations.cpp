#include "migrations.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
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

}  // namespace

std::span<const Migration> sqlite_migrations() {
    return SQLITE_STEPS;
}
std::span<const Migration> postgres_migrations() {
    return POSTGRES_STEPS;
}

bool migrate_sqlite(sqlite3* db, std::span<const Migration> steps, int& version, std::string& error) {
    if (!exec(db,
              "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
              "applied_at REAL NOT NULL)",
              error))
        return false;
    for (const Migration& m : steps) {
        // BEGIN IMMEDIATE holds the file's write lock: another instance waits (busy timeout), then
        // finds the step recorded.
        if (!exec(db, "BEGIN IMMEDIATE", error)) return false;
        int found = sqlite_version(db);
        bool ok = found >= 0;
        if (!ok) error = sqlite3_errmsg(db);
        if (ok && newer_than_known(found, steps, error)) ok = false;
        if (ok && found < m.version) {
            ok = exec(db, m.sql, error);
            if (ok && !sqlite_record(db, m)) {
                ok = false;
                error = sqlite3_errmsg(db);
            }
            if (!ok) error = "migration " + std::to_string(m.version) + " (" + m.name + "): " + error;
        }
        if (!ok) {
            std::string ignored;
            exec(db, "ROLLBACK", ignored);
            return false;
        }
        if (!exec(db, "COMMIT", error)) return false;
    }
    version = sqlite_version(db);
    if (version < 0) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return !newer_than_known(version, steps, error);
}

bool migrate_postgres(pg_conn* db, std::span<const Migration> steps, int& version, std::string& error) {
    // A session lock, not a transaction's: CREATE TABLE IF NOT EXISTS of the record itself races
    // between instances that start together.
    {
        const char* key = POSTGRES_LOCK_KEY;
        PgResult r{PQexecParams(db, "SELECT pg_advisory_lock($1::bigint)", 1, nullptr, &key, nullptr, nullptr, 0)};
        if (!r.ok()) {
            error = PQerrorMessage(db);
            return false;
        }
    }
    auto unlock = [&] {
        const char* key = POSTGRES_LOCK_KEY;
        PgResult r{PQexecParams(db, "SELECT pg_advisory_unlock($1::bigint)", 1, nullptr, &key, nullptr, nullptr, 0)};
    };
    auto fail = [&](const std::string& why) {
        error = why;
        std::string ignored;
        if (PQtransactionStatus(db) != PQTRANS_IDLE) pg_exec(db, "ROLLBACK", ignored);
        unlock();
        return false;
    };
    std::string why;
    if (!pg_exec(db,
                 "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                 "applied_at TIMESTAMPTZ NOT NULL DEFAULT now())",
                 why))
        return fail(why);
    auto current = [&]() -> int {
        PgResult r{PQexec(db, "SELECT coalesce(max(version), 0) FROM schema_migrations")};
        if (!r.ok() || PQntuples(r.r) != 1) return -1;
        return std::atoi(PQgetvalue(r.r, 0, 0));
    };
    int found = current();
    if (found < 0) return fail(PQerrorMessage(db));
    if (newer_than_known(found, steps, why)) return fail(why);
    for (const Migration& m : steps) {
        if (m.version <= found) continue;
        std::string v = std::to_string(m.version);
        const char* params[] = {v.c_str(), m.name};
        bool ok = pg_exec(db, "BEGIN", why) && pg_exec(db, m.sql, why);
        if (ok) {
            PgResult r{PQexecParams(db, "INSERT INTO schema_migrations (version, name) VALUES ($1::integer, $2)", 2,
                                    nullptr, params, nullptr, nullptr, 0)};
            ok = r.ok();
            if (!ok) why = PQerrorMessage(db);
        }
        ok = ok && pg_exec(db, "COMMIT", why);
        if (!ok) return fail("migration " + v + " (" + m.name + "): " + why);
    }
    version = current();
    unlock();
    if (version < 0) {
        error = PQerrorMessage(db);
        return false;
    }
    return true;
}

}  // namespace hx::service
