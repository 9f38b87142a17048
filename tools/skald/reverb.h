#pragma once
// A room: an eight-line feedback delay network with damped lines and a short pre-delay. Fed mono,
// it answers in stereo from decorrelated taps.
#include <array>
#include <vector>

#include "beds.h"

namespace skald {

class Reverb {
  public:
    // `size` scales the room (1 is a longhouse hall), `decay` is its T60 in seconds, `damp` the
    // frequency above which the walls swallow the sound.
    Reverb(double size, double decay, double damp);
    // One sample in, one pair out.
    void run(double in, double& l, double& r);

  private:
    static constexpr int N = 8;
    std::array<std::vector<double>, N> lines_;
    std::array<std::size_t, N> pos_{};
    std::array<double, N> gain_{}, lp_{}, lp_a_{};
    std::vector<double> pre_;
    std::size_t pre_pos_ = 0;
};

// Runs `send` through the room as a loop when `cyclic`: the room is first filled with the last
// seconds of the loop, so its tail at the end flows into the start.
Stereo reverberate(const std::vector<double>& send, double size, double decay, double damp, bool cyclic);

}  // namespace skald
