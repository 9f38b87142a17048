/*
 * Builds a list of steps through chained calls and plays it from step(), which the owner calls
 * with each frame's time. Every builder that adds a tweener goes through add(), which picks its
 * step and copies the current defaults. step() moves current_ along the list, passes spare time on
 * to the next step and rewinds through restart() between loops. Callbacks may kill the tween while
 * it is being stepped, so killed_ is checked again after they run.
 */
#include "engine/tween.h"

#include <algorithm>

namespace hx::engine {

double Tween::Step::length() const {
    double l = 0;
    for (const auto& t : tweeners) l = std::max(l, t.delay + t.duration);
    return l;
}

Tween& Tween::add(std::function<void(double)> apply, std::function<void()> start, double duration) {
    Tweener tw;
    tw.apply = std::move(apply);
    tw.start = std::move(start);
    tw.duration = std::max(0.0, duration);
    tw.trans = default_trans_;
    tw.ease = default_ease_;
    // The first tweener has no step to join, so it opens one even after parallel(). The join_next_
    // request is used up by this one tweener, while all_parallel_ stays on.
    bool join = (join_next_ || all_parallel_) && !steps_.empty();
    if (!join) steps_.emplace_back();
    steps_.back().tweeners.push_back(std::move(tw));
    join_next_ = false;
    return *this;
}

Tween::Tweener* Tween::last() {
    // A step is never left empty, because add() fills it as soon as it creates it; that makes the
    // inner back() valid.
    return steps_.empty() ? nullptr : &steps_.back().tweeners.back();
}

Tween& Tween::method(std::function<void(double)> fn, double duration) {
    return add(std::move(fn), nullptr, duration);
}

Tween& Tween::interval(double seconds) {
    return add([](double) {}, nullptr, seconds);
}

Tween& Tween::callback(std::function<void()> fn) {
    // Both lambdas share this flag: one sets it when the callback fires, the other clears it as
    // the tweener starts, so the callback runs once in each loop.
    auto fired = std::make_shared<bool>(false);
    add(
        [fn = std::move(fn), fired](double k) {
            if (k >= 1 && !*fired) {
                *fired = true;
                fn();
            }
        },
        [fired] { *fired = false; }, 0);
    return *this;
}

Tween& Tween::parallel() {
    join_next_ = true;
    return *this;
}

Tween& Tween::set_parallel(bool on) {
    all_parallel_ = on;
    return *this;
}

Tween& Tween::chain() {
    all_parallel_ = false;
    join_next_ = false;
    return *this;
}

Tween& Tween::trans(Trans t) {
    if (Tweener* tw = last()) tw->trans = t;
    return *this;
}

Tween& Tween::ease(Ease e) {
    if (Tweener* tw = last()) tw->ease = e;
    return *this;
}

Tween& Tween::delay(double seconds) {
    if (Tweener* tw = last()) tw->delay = std::max(0.0, seconds);
    return *this;
}

Tween& Tween::set_trans(Trans t) {
    default_trans_ = t;
    return *this;
}

Tween& Tween::set_ease(Ease e) {
    default_ease_ = e;
    return *this;
}

Tween& Tween::set_loops(int loops) {
    // A negative count becomes 0, which means endless.
    loops_ = std::max(0, loops);
    return *this;
}

Tween& Tween::set_speed_scale(double speed) {
    speed_ = std::max(0.0, speed);
    return *this;
}

double Tween::duration() const {
    double d = 0;
    for (const auto& s : steps_) d += s.length();
    return d;
}

void Tween::restart() {
    current_ = 0;
    for (auto& s : steps_) {
        s.elapsed = 0;
        // Clearing started makes the start functions run again, so property_to() reads its getter
        // afresh on each loop. The total in elapsed_ is kept.
        for (auto& t : s.tweeners) t.started = t.finished = false;
    }
}

bool Tween::step(double delta) {
    if (killed_ || done_) return false;
    if (paused_) return true;
    delta *= speed_;
    elapsed_ += delta;
    // A loop of zero length would spin for ever within one frame: it runs once per step call.
    bool zero_length = duration() <= 0;
    while (!killed_) {
        if (current_ >= steps_.size()) {
            ++loops_done_;
            // With three loops, loop_finished is emitted with 1 and 2; the end of the third pass
            // emits finished instead.
            if (loops_ == 0 || loops_done_ < loops_) {
                loop_finished.emit(loops_done_);
                restart();
                if (zero_length) return !killed_;
                continue;
            }
            done_ = true;
            finished.emit();
            return false;
        }
        Step& s = steps_[current_];
        s.elapsed += delta;
        bool all_done = true;
        for (std::size_t i = 0; i < s.tweeners.size(); ++i) {
            Tweener& tw = steps_[current_].tweeners[i];
            if (tw.finished) continue;
            double local = steps_[current_].elapsed - tw.delay;
            // A tweener still in its delay keeps the step open without applying anything.
            if (local < 0) {
                all_done = false;
                continue;
            }
            if (!tw.started) {
                tw.started = true;
                if (tw.start) tw.start();
            }
            // A zero duration counts as complete at once, which also avoids dividing by zero.
            double t = tw.duration > 0 ? std::min(1.0, local / tw.duration) : 1.0;
            tw.apply(hx::engine::ease(tw.trans, tw.ease, t));
            if (killed_) return false;
            if (t >= 1)
                steps_[current_].tweeners[i].finished = true;
            else
                all_done = false;
        }
        if (!all_done) return true;
        // What is left of this frame's time carries into the next step.
        delta = std::max(0.0, steps_[current_].elapsed - steps_[current_].length());
        int finished_step = static_cast<int>(current_);
        ++current_;
        step_finished.emit(finished_step);
    }
    return false;
}

}  // namespace hx::engine
