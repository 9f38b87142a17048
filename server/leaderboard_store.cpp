/*
 * Holds what the SQLite and PostgreSQL stores share, so that both rank and answer alike. rank_key
 * turns a checked submission into the number the standings are sorted by, the two JSON functions
 * turn rows read back into the text clients get, and open picks the store from the form of its
 * argument.
 */
#include "leaderboard_store.h"

#include <nlohmann/json.hpp>

namespace hx::service {

namespace {
// Above any winning key while scores stay within 0 to MAX_SCORE, so lost runs sort behind won
// ones.
constexpr std::int64_t LOST_OFFSET = 2 * MAX_SCORE + 2;
}

std::int64_t rank_key(const CheckedSubmission& s) {
    switch (s.board) {
        case Board::DAILY:
            // Among lost runs the score is turned round: 40 gives a key 30 lower than 10 does and
            // so ranks ahead.
            return s.won ? s.score : LOST_OFFSET + (MAX_SCORE - s.score);
        case Board::MONTHLY:
            return s.score;
        case Board::GAUNTLET:
            return s.score > 0 ? s.score : LOST_OFFSET;
    }
    return LOST_OFFSET;
}

std::string board_rows_json(Board board, const std::vector<BoardRow>& rows) {
    auto list = nlohmann::ordered_json::array();
    for (const BoardRow& row : rows) {
        nlohmann::ordered_json e;
        e["name"] = row.name;
        switch (board) {
            case Board::DAILY:
                e["won"] = row.won;
                e["score"] = row.score;
                break;
            case Board::MONTHLY:
                e["score"] = row.score;
                e["hagalaz"] = row.hagalaz;
                break;
            case Board::GAUNTLET:
                e["attempt"] = row.attempt;
                e["score"] = row.score;
                break;
        }
        if (row.entry > 0 && board != Board::MONTHLY) e["entry"] = row.entry;
        list.push_back(std::move(e));
    }
    // Invalid UTF-8, in a name for instance, is replaced; by default dump would throw.
    return list.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string stored_run_json(Board board, const LeaderboardStore::StoredRun& run) {
    nlohmann::ordered_json head;
    head["entry"] = run.entry;
    head["name"] = run.name;
    head["score"] = run.score;
    head["won"] = run.won;
    if (board == Board::GAUNTLET) head["attempt"] = run.attempt;
    // The run is kept as the text it was written as: it goes out as it is, not read and written again.
    std::string text = head.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    // Reopens the object by removing its closing brace, so the run can be joined on as its last
    // field. run.body must itself be valid JSON.
    text.pop_back();
    return text + ",\"run\":" + run.body + "}";
}

std::unique_ptr<LeaderboardStore> LeaderboardStore::open(const std::string& where, std::string& error,
                                                         const StoreOptions& options) {
    if (where.rfind("postgresql://", 0) == 0 || where.rfind("postgres://", 0) == 0)
        return open_postgres_store(where, error, options);
    return open_sqlite_store(where, error, options);
}

}  // namespace hx::service
