// The store of several instances: PostgreSQL through libpq. Each instance holds a few connections
// and keeps nothing of its own: a submission is one statement (its row, and its standing when it is
// new), so two instances storing the same body at once leave one row and both answer alike.
// Every value goes as a bound parameter.
#include <libpq-fe.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <vector>

#include "leaderboard_store.h"
#include "migrations.h"
#include "periods.h"

namespace hx::service {

namespace {

constexpr int CONNECTIONS = 4;

struct Result {
    PGresult* r = nullptr;
    explicit Result(PGresult* p) : r(p) {}
    ~Result() { PQclear(r); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;
    bool tuples() const { return PQresultStatus(r) == PGRES_TUPLES_OK; }
};

// The row, its standing and its run when the row is new, in one statement: its own transaction. The
// count tells a new body from one not taken (a retry, or a copied run: any unique key stops it). Only
// the standing's slot and its conflict rule differ by board.
std::string submit_sql(Board board) {
    const char* slot = board == Board::GAUNTLET ? "id" : "0";
    const char* conflict = board == Board::DAILY ? " ON CONFLICT DO NOTHING"
                           : board == Board::MONTHLY
                               ? " ON CONFLICT (board, period, uuid, slot) DO UPDATE SET submission = "
                                 "excluded.submission, rank_key = excluded.rank_key WHERE excluded.rank_key < "
                                 "standings.rank_key"
                               : "";
    return std::string(
               "WITH ins AS (INSERT INTO submissions (board, period, uuid, name, salt, hash, score, won, hagalaz, "
               "attempt, body_key, received_at, run_digest) VALUES ($1, $2, $3, $4, $5::integer, $6, $7::bigint, "
               "$8::integer, $9::integer, $10::integer, $11, $12::double precision, $14) ON CONFLICT DO NOTHING "
               "RETURNING id), "
               "kept_run AS (INSERT INTO runs (submission, body) SELECT id, $15::text FROM ins WHERE $15::text IS "
               "NOT NULL RETURNING 1), "
               "keep AS (INSERT INTO standings (board, period, uuid, slot, submission, rank_key) SELECT $1, $2, "
               "$3, ") +
           slot + ", id, $13::bigint FROM ins" + conflict + " RETURNING 1) SELECT count(*) FROM ins";
}

constexpr const char* SELECT_BOARD =
    "SELECT s.name, s.score, s.won, coalesce(s.hagalaz, 0), coalesce(s.attempt, 0), coalesce(r.submission, 0) "
    "FROM standings t JOIN submissions s ON s.id = t.submission LEFT JOIN runs r ON r.submission = s.id WHERE "
    "t.board = $1 AND t.period = $2 ORDER BY t.rank_key, t.submission LIMIT $3::integer";

constexpr const char* SELECT_RUN =
    "SELECT s.id, s.name, s.score, s.won, coalesce(s.attempt, 0), r.body FROM runs r JOIN submissions s ON s.id "
    "= r.submission WHERE r.submission = $1::bigint AND s.board = $2";

class PostgresStore final : public LeaderboardStore {
  public:
    explicit PostgresStore(const StoreOptions& options)
        : statement_ms_(
              std::to_string(std::max<long long>(1, std::llround(options.statement_seconds * 1000)))),
          wait_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
              std::chrono::duration<double>(options.statement_seconds))) {}
    ~PostgresStore() override {
        for (PGconn* c : all_) PQfinish(c);
    }

    bool connect(const std::string& uri, std::string& error) {
        for (int i = 0; i < CONNECTIONS; ++i) {
            PGconn* c = PQconnectdb(uri.c_str());
            all_.push_back(c);
            if (PQstatus(c) != CONNECTION_OK) {
                error = c ? PQerrorMessage(c) : "out of memory";
                return false;
            }
            // The server's notices (a table already there) are not the operator's business.
            PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
            free_.push_back(c);
        }
        // The schema's steps may take long on a big table: the bound comes once they are done.
        if (!migrate_postgres(all_.front(), postgres_migrations(), version_, error)) return false;
        for (PGconn* c : all_)
            if (!bound_statements(c)) {
                error = PQerrorMessage(c);
                return false;
            }
        return true;
    }

    Stored submit(const CheckedSubmission& s, double unix_seconds) override {
        const std::string sql = submit_sql(s.board);
        const std::string board = board_info(s.board).cache_key;
        const std::string period = period_for(s.board, unix_seconds);
        const std::string salt = std::to_string(s.salt), score = std::to_string(s.score),
                          won = std::to_string(s.won), key = submission_key(s), rank = std::to_string(rank_key(s));
        const std::string hagalaz = s.hagalaz ? std::to_string(*s.hagalaz) : "";
        const std::string attempt = s.attempt ? std::to_string(*s.attempt) : "";
        char when[64];
        std::snprintf(when, sizeof when, "%.6f", unix_seconds);
        const char* params[] = {board.c_str(),
                                period.c_str(),
                                s.uuid.c_str(),
                                s.name.c_str(),
                                salt.c_str(),
                                s.hash.c_str(),
                                score.c_str(),
                                won.c_str(),
                                s.hagalaz ? hagalaz.c_str() : nullptr,
                                s.attempt ? attempt.c_str() : nullptr,
                                key.c_str(),
                                when,
                                rank.c_str(),
                                s.run_digest.empty() ? nullptr : s.run_digest.c_str(),
                                s.run_text.empty() ? nullptr : s.run_text.c_str()};
        auto r = run(sql.c_str(), 15, params);
        if (!r || PQntuples(r->r) != 1) return Stored::FAILED;
        if (std::atoi(PQgetvalue(r->r, 0, 0)) == 1) return Stored::NEW;
        // Not taken: the same body is a retry (its row is there, committed, once the insert has waited
        // for it); any other body was stopped by its run's digest.
        const char* body[] = {key.c_str()};
        auto held = run("SELECT count(*) FROM submissions WHERE body_key = $1", 1, body);
        if (!held || PQntuples(held->r) != 1) return Stored::FAILED;
        return std::atoi(PQgetvalue(held->r, 0, 0)) > 0 ? Stored::RETRY : Stored::COPIED;
    }

    Found run_of(Board board, std::int64_t entry, StoredRun& out) override {
        const std::string id = std::to_string(entry);
        const char* params[] = {id.c_str(), board_info(board).cache_key};
        auto r = run(SELECT_RUN, 2, params);
        if (!r) return Found::FAILED;
        if (PQntuples(r->r) != 1) return Found::NO;
        out = {std::atoll(PQgetvalue(r->r, 0, 0)), PQgetvalue(r->r, 0, 1), std::atoll(PQgetvalue(r->r, 0, 2)),
               std::atoi(PQgetvalue(r->r, 0, 3)), std::atoi(PQgetvalue(r->r, 0, 4)), PQgetvalue(r->r, 0, 5)};
        return Found::YES;
    }

    std::optional<std::string> board_json(Board board, double unix_seconds) override {
        const std::string key = board_info(board).cache_key;
        const std::string period = period_for(board, unix_seconds);
        const std::string limit = std::to_string(BOARD_LIMIT);
        const char* params[] = {key.c_str(), period.c_str(), limit.c_str()};
        auto r = run(SELECT_BOARD, 3, params);
        if (!r) return std::nullopt;
        std::vector<BoardRow> rows;
        for (int i = 0, n = PQntuples(r->r); i < n; ++i) {
            rows.push_back({PQgetvalue(r->r, i, 0), std::atoll(PQgetvalue(r->r, i, 1)),
                            std::atoi(PQgetvalue(r->r, i, 2)), std::atoi(PQgetvalue(r->r, i, 3)),
                            std::atoi(PQgetvalue(r->r, i, 4)), std::atoll(PQgetvalue(r->r, i, 5))});
        }
        return board_rows_json(board, rows);
    }

    std::optional<Recent> recent_submissions(const std::string& uuid, double since) override {
        char after[64];
        std::snprintf(after, sizeof after, "%.6f", since);
        const char* params[] = {uuid.c_str(), after};
        auto r = run("SELECT count(*), coalesce(min(received_at), 0) FROM submissions WHERE uuid = $1 AND "
                     "received_at > $2::double precision",
                     2, params);
        if (!r || PQntuples(r->r) != 1) return std::nullopt;
        return Recent{std::atoi(PQgetvalue(r->r, 0, 0)), std::atof(PQgetvalue(r->r, 0, 1))};
    }

    int schema_version() override { return version_; }

  private:
    // Runs one statement on a free connection. A connection the server dropped (a restart, a
    // failover) is opened again and the statement tried once more: every statement here is safe to
    // repeat, a submission being recognised by its body.
    std::unique_ptr<Result> run(const char* sql, int count, const char* const* params) {
        PGconn* c = take();
        if (c == nullptr) return nullptr;
        std::unique_ptr<Result> out;
        for (int attempt = 0; attempt < 2 && !out; ++attempt) {
            if (PQstatus(c) != CONNECTION_OK) {
                PQreset(c);
                // A connection opened again is a new session: it takes the bound again.
                if (PQstatus(c) != CONNECTION_OK || !bound_statements(c)) continue;
            }
            auto r = std::make_unique<Result>(PQexecParams(c, sql, count, nullptr, params, nullptr, nullptr, 0));
            if (r->tuples()) {
                out = std::move(r);
            } else if (const char* state = PQresultErrorField(r->r, PG_DIAG_SQLSTATE);
                       state != nullptr && std::string_view(state) == "57014") {
                break;  // out of its time: once more would only double the wait
            }
        }
        give(c);
        return out;
    }

    // The session's statement_timeout, as a bound parameter like every other value.
    bool bound_statements(PGconn* c) {
        const char* params[] = {statement_ms_.c_str()};
        Result r(PQexecParams(c, "SELECT set_config('statement_timeout', $1, false)", 1, nullptr, params,
                              nullptr, nullptr, 0));
        return r.tuples();
    }

    // A free connection; null when none came free within the statement bound.
    PGconn* take() {
        std::unique_lock lock(mutex_);
        if (!freed_.wait_for(lock, wait_, [this] { return !free_.empty(); })) return nullptr;
        PGconn* c = free_.back();
        free_.pop_back();
        return c;
    }
    void give(PGconn* c) {
        {
            std::lock_guard lock(mutex_);
            // The server's notices (a table already there) are not the operator's business.
            PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);
            free_.push_back(c);
        }
        freed_.notify_one();
    }

    const std::string statement_ms_;
    const std::chrono::steady_clock::duration wait_;
    std::mutex mutex_;
    std::condition_variable freed_;
    std::vector<PGconn*> all_;
    std::vector<PGconn*> free_;
    int version_ = 0;
};

}  // namespace

std::unique_ptr<LeaderboardStore> open_postgres_store(const std::string& uri, std::string& error,
                                                      const StoreOptions& options) {
    auto store = std::make_unique<PostgresStore>(options);
    if (!store->connect(uri, error)) return nullptr;
    return store;
}

}  // namespace hx::service
