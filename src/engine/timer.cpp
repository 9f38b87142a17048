#include "engine/timer.h"

namespace hx::engine {

void Timer::start(double seconds) {
    if (seconds > 0) wait_time_ = seconds;
    left_ = wait_time_;
    running_ = true;
}

void Timer::process(double delta) {
    if (!running_ || paused_) return;
    left_ -= delta;
    // Frame times rarely add up exactly: ten frames of 0.1 s are a second.
    if (left_ > 1e-9) return;
    if (one_shot_) {
        running_ = false;
    } else {
        // Keep the rhythm: the overshoot counts against the next round (at most one timeout a frame).
        left_ += wait_time_;
        if (left_ <= 0) left_ = wait_time_;
    }
    timeout.emit();
}

}  // namespace hx::engine
