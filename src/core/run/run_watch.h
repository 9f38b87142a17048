#pragma once
// A board row's run on a watcher's screen: played again in a headless core of its own at 1x, 4x or
// 16x the pace it was played at, or held. The watcher's own session is never touched: the run's
// requests go to the run's core only, and nothing the watcher does reaches it but the pace.
#include <cstdint>
#include <memory>

#include "core/backend/watched_run.h"
#include "core/run/run_player.h"

namespace hx {

inline constexpr int WATCH_SPEEDS[] = {1, 4, 16};

class RunWatch {
  public:
    // Longest stretch of real time one advance plays (at 1x): a stalled frame of the window does not
    // make the run leap.
    static constexpr double MAX_ADVANCE_SECONDS = 0.25;

    explicit RunWatch(WatchedRun watched);
    ~RunWatch();
    RunWatch(const RunWatch&) = delete;
    RunWatch& operator=(const RunWatch&) = delete;

    // Plays the run's own frames that `real_seconds` of the watcher's time hold at the chosen speed
    // (at 4x, four seconds of the run a second); what is left over waits for the next call. Nothing
    // while held or after the end.
    void advance(double real_seconds);

    int speed() const { return speed_; }
    // One of WATCH_SPEEDS; anything else is ignored.
    void set_speed(int speed);
    bool paused() const { return paused_; }
    void set_paused(bool paused) { paused_ = paused; }
    void toggle_pause() { paused_ = !paused_; }

    bool ended() const { return player_->ended(); }
    // Moons of the settlement on the map so far, kept once it is over; the year they make.
    int moon() const { return moon_; }
    int year() const { return moon_ / 12 + 1; }
    std::int64_t frame() const { return player_->frame(); }
    std::int64_t frames() const { return player_->frames(); }
    // Share of the run's frames played, 0 to 1.
    double progress() const;
    // Once ended: what the replayed game sent, and whether it is what the row says.
    const ReplayResult& result() const { return player_->result(); }
    bool agrees_with_row() const;

    const WatchedRun& watched() const { return watched_; }
    Session& session() { return player_->session(); }

  private:
    void note_moon();
    bool step_once();

    WatchedRun watched_;
    std::unique_ptr<RunPlayer> player_;  // plays watched_.run, which it refers to
    int speed_ = 1;
    bool paused_ = false;
    double owed_ = 0;  // the run's seconds due but not yet played
    int moon_ = 0;
};

}  // namespace hx
