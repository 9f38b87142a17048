#pragma once
// Versioned schema steps and the runners that apply them. A database records the steps it has had in
// schema_migrations; each missing step runs once, in a transaction of its own, in order. Instances
// starting at once take turns: SQLite through its write lock, PostgreSQL through an advisory lock.
#include <span>
#include <string>

struct sqlite3;
struct pg_conn;

namespace hx::service {

// Versions count up from 1 without gaps; a step, once shipped, never changes: a change is a new step.
struct Migration {
    int version;
    const char* name;
    const char* sql;
};

std::span<const Migration> sqlite_migrations();
std::span<const Migration> postgres_migrations();

// Both refuse a database that has a step newer than `steps` knows: an older service must not write
// to a schema it does not understand. `version` gets the newest step applied.
bool migrate_sqlite(sqlite3* db, std::span<const Migration> steps, int& version, std::string& error);
bool migrate_postgres(pg_conn* db, std::span<const Migration> steps, int& version, std::string& error);

}  // namespace hx::service
