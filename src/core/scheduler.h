#pragma once
// Continuations on the one thread: "run this next frame" and "run this after t real seconds". The
// frame loop calls run_frame once at the start of every frame; callbacks scheduled while it runs wait
// for the next frame, so a callback can safely schedule itself again.
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace hx {

class Scheduler {
public:
    void next_frame(std::function<void()> fn) { pending_.push_back({0.0, true, std::move(fn)}); }
    void after(double seconds, std::function<void()> fn) { pending_.push_back({seconds, false, std::move(fn)}); }

    void run_frame(double real_seconds) {
        // Most frames have nothing waiting: they pay for no lists.
        if (pending_.empty()) return;
        std::vector<Task> due;
        std::vector<Task> later;
        for (auto& t : pending_) {
            if (t.next_frame) {
                due.push_back(std::move(t));
                continue;
            }
            t.seconds -= real_seconds;
            (t.seconds <= 0 ? due : later).push_back(std::move(t));
        }
        pending_ = std::move(later);
        for (auto& t : due) t.fn();
    }

    void clear() { pending_.clear(); }
    std::size_t size() const { return pending_.size(); }

private:
    struct Task {
        double seconds;
        bool next_frame;
        std::function<void()> fn;
    };
    std::vector<Task> pending_;
};

}  // namespace hx
