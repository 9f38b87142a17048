#pragma once
// Plays a recorded run a frame at a time in a fresh headless core: the service's check plays it
// through at once, a watcher's screen as fast as it shows it. The run's requests go to the rules as
// recorded, before the frame they came before; nothing else reaches them.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/backend/transport.h"
#include "core/run/replay.h"
#include "core/run/run_record.h"

namespace hx {

class Session;

class RunPlayer {
  public:
    // `run` outlives the player.
    explicit RunPlayer(const RunRecord& run);
    ~RunPlayer();
    RunPlayer(const RunPlayer&) = delete;
    RunPlayer& operator=(const RunPlayer&) = delete;

    // The replayed game, for views to draw; only the player changes it.
    Session& session();
    const RunRecord& run() const { return run_; }

    // Plays the requests due and then one frame; once the frames are done, the requests after the last
    // frame, and the run has ended (the result is known). False once it has ended.
    bool step();
    bool ended() const { return ended_; }
    // No frame is left (the next step ends the run).
    bool at_end() const { return steps_at_ == run_.steps.size(); }
    std::int64_t frame() const { return frame_; }
    std::int64_t frames() const { return total_frames_; }
    // The real seconds of the next frame as it was played; 0 when none is left.
    double next_step() const;
    // Final once ended(): what the game sent to the leaderboard, or why it did not.
    const ReplayResult& result() const { return result_; }

  private:
    struct Game;
    class Tap;
    bool play_commands_due();
    void skip_empty_steps();

    const RunRecord& run_;
    std::vector<HttpRequest> sent_;
    std::unique_ptr<Game> game_;
    ReplayResult result_;
    std::size_t steps_at_ = 0;
    std::int64_t done_in_step_ = 0;
    std::size_t next_command_ = 0;
    std::int64_t frame_ = 0;
    std::int64_t total_frames_ = 0;
    bool ended_ = false;
};

}  // namespace hx
