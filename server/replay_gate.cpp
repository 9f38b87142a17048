/*
 * Limits how many callers work at once by counting runners and waiters under one mutex. enter()
 * counts a caller in and hands back a Pass; destroying or overwriting the Pass calls leave(),
 * which frees the slot, feeds the running time into a mean and wakes one waiter. retry_after()
 * turns that mean and the two counts into a delay. The gate must outlive its passes, since a full
 * one keeps a plain pointer to it.
 */
#include "replay_gate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace hx::service {

using Steady = std::chrono::steady_clock;

ReplayGate::ReplayGate(int slots, int queue, double max_wait)
    : slots_(std::max(1, slots)),
      queue_(std::max(0, queue)),
      max_wait_(std::chrono::duration_cast<Steady::duration>(
          std::chrono::duration<double>(std::max(0.0, max_wait)))) {}

ReplayGate::Pass::Pass(Pass&& other) noexcept
    : gate_(std::exchange(other.gate_, nullptr)), since_(other.since_) {}

ReplayGate::Pass& ReplayGate::Pass::operator=(Pass&& other) noexcept {
    if (this != &other) {
        if (gate_) gate_->leave(since_);
        gate_ = std::exchange(other.gate_, nullptr);
        since_ = other.since_;
    }
    return *this;
}

ReplayGate::Pass::~Pass() {
    if (gate_) gate_->leave(since_);
}

ReplayGate::Pass ReplayGate::enter() {
    std::unique_lock lock(mutex_);
    if (running_ >= slots_) {
        if (waiting_ >= queue_) return {};
        ++waiting_;
        // A newcomer may take the slot before a woken waiter gets the lock, so the predicate
        // checks again.
        bool freed = freed_.wait_for(lock, max_wait_, [this] { return running_ < slots_; });
        --waiting_;
        if (!freed) return {};
    }
    ++running_;
    return Pass(this, Steady::now());
}

void ReplayGate::leave(Steady::time_point since) {
    {
        std::lock_guard lock(mutex_);
        --running_;
        double took = std::chrono::duration<double>(Steady::now() - since).count();
        mean_seconds_ += (took - mean_seconds_) / 32;
    }
    freed_.notify_one();
}

int ReplayGate::retry_after() const {
    std::lock_guard lock(mutex_);
    // With 8 waiting, 4 running, a mean of 1.5 s and 4 slots this is 12 * 1.5 / 4 = 4.5, answered
    // as 5.
    double ahead = static_cast<double>(waiting_ + running_) * mean_seconds_ / slots_;
    return static_cast<int>(std::max(1.0, std::ceil(ahead)));
}

int ReplayGate::running() const {
    std::lock_guard lock(mutex_);
    return running_;
}

int ReplayGate::waiting() const {
    std::lock_guard lock(mutex_);
    return waiting_;
}

}  // namespace hx::service
