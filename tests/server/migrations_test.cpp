// The stores' schemas are made and moved on by the service itself, a step at a time, once each.
#include "migrations.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <thread>
#include <vector>

#include "leaderboard_store.h"
#include "support/postgres_server.h"
#include "support/service_process.h"

namespace hx::service {
namespace {

// One database, spoken to directly, as an operator would: on SQLite or on a real PostgreSQL.
struct MigrationFixture : ::testing::TestWithParam<std::string> {
    // Outlives the connection in pg: TearDown closes that first, and the members are destroyed
    // afterwards.
    std::unique_ptr<testing::PostgresServer> postgres;
    std::string where;
    sqlite3* lite = nullptr;
    PGconn* pg = nullptr;

    // Decides which handle SetUp opens. After that the helpers test pg itself, so exactly one of
    // lite and pg is set in a running test.
    bool on_postgres() const { return GetParam() == "postgres"; }

    void SetUp() override {
        std::string error;
        where = testing::scratch_store(GetParam(), postgres, error);
        ASSERT_FALSE(where.empty()) << error;
        if (on_postgres()) {
            pg = PQconnectdb(where.c_str());
            ASSERT_EQ(PQstatus(pg), CONNECTION_OK) << PQerrorMessage(pg);
        } else {
            ASSERT_EQ(sqlite3_open(where.c_str(), &lite), SQLITE_OK);
            // The stores under test open the same file through connections of their own. With this
            // the direct queries wait up to five seconds for a lock instead of failing at once as
            // busy.
            sqlite3_busy_timeout(lite, 5000);
        }
    }
    // Runs even when SetUp failed, hence the null checks. PQconnectdb hands back an object for a
    // failed connection too, and PQfinish must still free it.
    void TearDown() override {
        if (lite) sqlite3_close(lite);
        if (pg) PQfinish(pg);
    }

    // For statements that return no rows: on PostgreSQL a SELECT would report PGRES_TUPLES_OK and
    // fail the expectation.
    void exec(const std::string& sql) {
        if (pg) {
            PGresult* r = PQexec(pg, sql.c_str());
            EXPECT_EQ(PQresultStatus(r), PGRES_COMMAND_OK) << sql << ": " << PQerrorMessage(pg);
            PQclear(r);
        } else {
            EXPECT_EQ(sqlite3_exec(lite, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(lite);
        }
    }
    // The first column of the first row, as a number; -1 when the query fails.
    long long number(const std::string& sql) {
        // A count is never negative, so -1 from a count query means the query itself failed, for
        // instance because the table does not exist. The failing-step test uses this to prove a
        // table absent.
        long long v = -1;
        if (pg) {
            PGresult* r = PQexec(pg, sql.c_str());
            if (PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1) v = std::atoll(PQgetvalue(r, 0, 0));
            PQclear(r);
        } else {
            sqlite3_stmt* st = nullptr;
            if (sqlite3_prepare_v2(lite, sql.c_str(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                v = sqlite3_column_int64(st, 0);
            // Also right after a failed prepare, which leaves st null; finalizing null does
            // nothing. A statement left open would keep sqlite3_close from closing the file.
            sqlite3_finalize(st);
        }
        return v;
    }
    bool migrate(std::span<const Migration> steps, int& version, std::string& error) {
        return pg ? migrate_postgres(pg, steps, version, error) : migrate_sqlite(lite, steps, version, error);
    }
    // Each store has its own list of steps, so expected versions are taken from here and not
    // written as numbers.
    std::span<const Migration> shipped() const { return on_postgres() ? postgres_migrations() : sqlite_migrations(); }
};

// The versions must run 1, 2, 3 and so on without gaps. Therefore the newest version is also the
// number of rows schema_migrations must hold, which the counts below use to detect a step that was
// skipped or recorded twice.
TEST_P(MigrationFixture, every_shipped_step_is_applied_once_in_order_even_when_four_instances_start_together) {
    const int newest = shipped().back().version;
    for (std::size_t i = 0; i < shipped().size(); ++i) EXPECT_EQ(shipped()[i].version, static_cast<int>(i) + 1);

    std::vector<std::unique_ptr<LeaderboardStore>> stores(4);
    std::vector<std::string> errors(4);
    // Each thread writes only to its own element of vectors sized beforehand, so no lock is
    // needed, and the results are read only after every join. The index is captured by value
    // because the loop variable moves on while the threads run.
    std::vector<std::thread> starting;
    for (int i = 0; i < 4; ++i)
        starting.emplace_back([&, i] { stores[i] = LeaderboardStore::open(where, errors[i]); });
    for (auto& t : starting) t.join();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(stores[i]) << errors[i];
        EXPECT_EQ(stores[i]->schema_version(), newest);
    }
    EXPECT_EQ(number("SELECT count(*) FROM schema_migrations"), newest);
    EXPECT_EQ(number("SELECT count(DISTINCT version) FROM schema_migrations"), newest);
    // Opening again changes nothing.
    std::string error;
    ASSERT_TRUE(LeaderboardStore::open(where, error)) << error;
    EXPECT_EQ(number("SELECT count(*) FROM schema_migrations"), newest);
}

// Step 2 creates a table before it fails, so the test shows that a step is undone as a whole,
// while step 1, already complete, stays recorded.
TEST_P(MigrationFixture, a_failing_step_leaves_nothing_behind_and_runs_again_once_fixed) {
    const Migration broken[] = {
        {1, "first", "CREATE TABLE first_table (x INTEGER);"},
        {2, "second", "CREATE TABLE second_table (x INTEGER); INSERT INTO no_such_table VALUES (1);"},
    };
    int version = -1;
    std::string error;
    EXPECT_FALSE(migrate(broken, version, error));
    EXPECT_NE(error.find("migration 2 (second)"), std::string::npos) << error;
    EXPECT_EQ(number("SELECT max(version) FROM schema_migrations"), 1);
    // 0 means that first_table exists and is empty; the -1 expected for second_table means that it
    // does not exist.
    EXPECT_EQ(number("SELECT count(*) FROM first_table"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM second_table"), -1) << "the failed step's table was kept";

    // Step 1 is passed again unchanged. If it were run a second time, its CREATE TABLE would fail
    // on the existing first_table, so success shows that recorded steps are skipped.
    const Migration fixed[] = {broken[0], {2, "second", "CREATE TABLE second_table (x INTEGER);"}};
    ASSERT_TRUE(migrate(fixed, version, error)) << error;
    EXPECT_EQ(version, 2);
    EXPECT_EQ(number("SELECT count(*) FROM second_table"), 0);
    EXPECT_EQ(number("SELECT count(*) FROM schema_migrations"), 2);
}

// The first open builds the schema and its store is destroyed at once; then a row one past the
// newest known version is added by hand. The error must name the version found in the database.
TEST_P(MigrationFixture, a_database_moved_on_by_a_newer_service_is_refused) {
    std::string error;
    ASSERT_TRUE(LeaderboardStore::open(where, error)) << error;
    const int newest = shipped().back().version;
    // applied_at is filled in each database's own way, with now() on PostgreSQL and a plain number
    // on SQLite.
    exec("INSERT INTO schema_migrations (version, name, applied_at) VALUES (" + std::to_string(newest + 1) +
         ", 'from the future', " + (on_postgres() ? "now()" : "0") + ")");
    EXPECT_FALSE(LeaderboardStore::open(where, error));
    EXPECT_NE(error.find("schema version " + std::to_string(newest + 1)), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(Stores, MigrationFixture, ::testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

// A file written by the service before it kept schema versions: its tables exactly as they were.
TEST(SqliteMigration, a_file_from_before_schema_versions_keeps_its_boards_and_takes_the_new_steps) {
    std::string file = (testing::fresh_temp_dir("old-file") / "boards.db").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The INSERTs name no columns, so their values depend on the column order written here. The
    // one submission has score 300 and hagalaz 2, and its standing points to it by id 1. There is
    // no schema_migrations table, so the store has to work its steps onto tables that already
    // exist.
    const char* old_schema = R"sql(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS submissions (
    id INTEGER PRIMARY KEY, board TEXT NOT NULL, period TEXT NOT NULL, uuid TEXT NOT NULL,
    name TEXT NOT NULL, salt INTEGER NOT NULL, hash TEXT NOT NULL, score INTEGER NOT NULL,
    won INTEGER NOT NULL, hagalaz INTEGER, attempt INTEGER, body_key TEXT NOT NULL UNIQUE,
    received_at REAL NOT NULL);
CREATE TABLE IF NOT EXISTS standings (
    board TEXT NOT NULL, period TEXT NOT NULL, uuid TEXT NOT NULL, slot INTEGER NOT NULL,
    submission INTEGER NOT NULL REFERENCES submissions(id), rank_key INTEGER NOT NULL,
    PRIMARY KEY (board, period, uuid, slot));
CREATE INDEX IF NOT EXISTS standings_rank ON standings (board, period, rank_key, submission);
INSERT INTO submissions VALUES (1, 'monthly', '2026-12', '00000000-0000-4000-8000-000000000001', 'Old',
    1234, 'aa', 300, 1, 2, NULL, 'k1', 1798606801.0);
INSERT INTO standings VALUES ('monthly', '2026-12', '00000000-0000-4000-8000-000000000001', 0, 1, 300);
)sql";
    ASSERT_EQ(sqlite3_exec(db, old_schema, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    // Closed before the store opens the file, so that the last connection moves the write-ahead
    // log into the main file and no handle of the test's own is left on it.
    sqlite3_close(db);

    std::string error;
    auto store = LeaderboardStore::open(file, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->schema_version(), sqlite_migrations().back().version);
    // One day later is still December 2026, the period of the old row. The text must match
    // exactly, so the row may gain no "entry" key: it never had a run.
    EXPECT_EQ(store->board_json(Board::MONTHLY, 1798606801.0 + 86400),
              R"([{"name":"Old","score":300,"hagalaz":2}])");
}

}  // namespace
}  // namespace hx::service
