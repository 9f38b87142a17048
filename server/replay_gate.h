#pragma once
// Playing a run again is CPU work: an instance plays at most `slots` runs at once and lets at most
// `queue` more wait, each for at most `max_wait` seconds. A submission beyond that is turned away at
// once (the service answers 503 with Retry-After), so a flood of heavy runs is answered inside the
// client's time-out instead of piling up behind the replays.
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace hx::service {

class ReplayGate {
  public:
    ReplayGate(int slots, int queue, double max_wait);
    ReplayGate(const ReplayGate&) = delete;
    ReplayGate& operator=(const ReplayGate&) = delete;

    // Holds a slot while it lives.
    class Pass {
      public:
        Pass() = default;
        Pass(Pass&& other) noexcept;
        Pass& operator=(Pass&& other) noexcept;
        ~Pass();
        explicit operator bool() const { return gate_ != nullptr; }

      private:
        friend class ReplayGate;
        Pass(ReplayGate* gate, std::chrono::steady_clock::time_point since) : gate_(gate), since_(since) {}
        ReplayGate* gate_ = nullptr;
        std::chrono::steady_clock::time_point since_;
    };

    // A slot, at once or after waiting; an empty pass when the queue is full or the wait ran out.
    Pass enter();
    // Whole seconds after which a turned-away submission may well find a slot: the time the runs
    // now waiting take to play, at least 1.
    int retry_after() const;

    int running() const;
    int waiting() const;

  private:
    void leave(std::chrono::steady_clock::time_point since);

    const int slots_;
    const int queue_;
    const std::chrono::steady_clock::duration max_wait_;
    mutable std::mutex mutex_;
    std::condition_variable freed_;
    int running_ = 0;
    int waiting_ = 0;
    double mean_seconds_ = 0.05;  // a replay's time, smoothed over the last few dozen
};

}  // namespace hx::service
