/*
 * Keeps a fixed set of numbered rows in step with one backend board. The constructor subscribes to
 * the backend's signals and then requests the board; the answer comes back through on_loaded(),
 * which rebuilds the rows, or on_failed(), which trades the spinner for the refresh button.
 * Without a backend the rows stay blank and nothing is requested.
 */
#include "core/screens/leaderboard_rows.h"

#include "core/backend/backend.h"

namespace hx {

LeaderboardColumn::LeaderboardColumn(Backend* backend, Board board, bool react_to_failure)
    : backend_(backend), board_(board), react_to_failure_(react_to_failure) {
    clear_rows();
    if (backend_ == nullptr) return;
    // Connected before load(), so an answer given during the request itself is not missed.
    loaded_ = backend_->data_loaded.connect([this](const BoardList& list) { on_loaded(list); });
    if (react_to_failure_) failed_ = backend_->data_failed.connect([this] { on_failed(); });
    load();
}

void LeaderboardColumn::clear_rows() {
    rows_.assign(LEADERBOARD_ROWS, LeaderboardRow{});
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i].number = static_cast<int>(i) + 1;
}

void LeaderboardColumn::reload() {
    clear_rows();
    spinner_ = true;
    refresh_shown_ = false;
    load();
}

void LeaderboardColumn::load() {
    if (backend_ != nullptr) backend_->get(board_);
}

void LeaderboardColumn::fill(Board board, const BoardEntry& e, LeaderboardRow& row) {
    row.player = e.name;
    // Monthly rows keep entry at 0, so they offer no run to watch.
    if (board != Board::MONTHLY) row.entry = e.entry.value_or(0);
    switch (board) {
        case Board::DAILY:
            // A lost run shows the player with no score.
            if (e.won.value_or(false) && e.score) row.score = std::to_string(*e.score);
            break;
        case Board::GAUNTLET:
            if (e.attempt) row.attempt = *e.attempt;
            if (e.score) row.score = std::to_string(*e.score);
            break;
        case Board::MONTHLY:
            if (e.score) row.score = std::to_string(*e.score);
            if (e.hagalaz) row.hagalaz = *e.hagalaz;
            break;
    }
}

void LeaderboardColumn::on_loaded(const BoardList& list) {
    spinner_ = false;
    refresh_shown_ = false;
    // Runs over the rows, not the list: with 3 entries rows 4 to 10 go back to blanks, and entries
    // past the tenth are dropped.
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        LeaderboardRow fresh;
        fresh.number = static_cast<int>(i) + 1;
        if (i < list.size()) fill(board_, list[i], fresh);
        rows_[i] = std::move(fresh);
    }
}

void LeaderboardColumn::on_failed() {
    spinner_ = false;
    refresh_shown_ = true;
}

bool LeaderboardColumn::refresh() {
    // Cleared again below, so a second press during the new load does nothing.
    if (!refresh_shown_) return false;
    spinner_ = true;
    refresh_shown_ = false;
    // A board held for a score that could not be sent loads from that score's answer: the score is
    // sent again, where a plain load would wait for an answer that never comes.
    if (backend_ != nullptr && backend_->wait_marker() == board_ && backend_->unsent())
        backend_->send_data();
    else
        load();
    return true;
}

}  // namespace hx
