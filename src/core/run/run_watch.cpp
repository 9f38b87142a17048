#include "core/run/run_watch.h"

#include <algorithm>

#include "core/session.h"

namespace hx {

RunWatch::RunWatch(WatchedRun watched)
    : watched_(std::move(watched)), player_(std::make_unique<RunPlayer>(watched_.run)) {}

RunWatch::~RunWatch() = default;

void RunWatch::set_speed(int speed) {
    if (std::find(std::begin(WATCH_SPEEDS), std::end(WATCH_SPEEDS), speed) != std::end(WATCH_SPEEDS))
        speed_ = speed;
}

void RunWatch::advance(double real_seconds) {
    if (paused_ || ended() || !(real_seconds > 0)) return;
    owed_ = std::min(owed_ + real_seconds * speed_, MAX_ADVANCE_SECONDS * speed_);
    // A frame is played once the time it took is owed. A change of the replayed game's screen ends
    // the advance: the views of a settlement that is over go before its world does (the next frame).
    while (!ended() && (player_->at_end() || player_->next_step() <= owed_))
        if (!step_once()) break;
}

bool RunWatch::step_once() {
    const std::string screen = player_->session().logic.screen();
    owed_ -= player_->next_step();
    player_->step();
    note_moon();
    return player_->session().logic.screen() == screen;
}

void RunWatch::note_moon() {
    if (const GameRecord* game = player_->session().data.game()) moon_ = game->turn;
}

double RunWatch::progress() const {
    if (ended()) return 1.0;
    const std::int64_t total = player_->frames();
    return total > 0 ? static_cast<double>(player_->frame()) / static_cast<double>(total) : 0.0;
}

bool RunWatch::agrees_with_row() const {
    const ReplayResult& r = result();
    return ended() && r.outcome == ReplayResult::Outcome::SUBMITTED && r.board == watched_.board &&
           r.score == watched_.score && (r.won == 1) == watched_.won;
}

}  // namespace hx
