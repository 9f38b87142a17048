/*
 * Plays animations made of tracks, which are functions of time, and call keys, which fire as
 * playback crosses their times. AnimationPlayer::advance moves the position by the scaled delta,
 * fires the crossed keys first and applies the tracks after. A key may stop or replace the running
 * animation in the middle of a step, so advance compares anim_ with its own copy before it writes
 * the position.
 */
#include "engine/animation.h"

#include <algorithm>
#include <cmath>

namespace hx::engine {

Animation& Animation::call(double time, std::function<void()> fn) {
    // The time is clamped to the length held at this moment: with a length of 2, a key at 3 fires
    // at 2. Keys at equal times keep the order they were added in.
    calls_.push_back({std::clamp(time, 0.0, length_ > 0 ? length_ : time), std::move(fn)});
    std::stable_sort(calls_.begin(), calls_.end(),
                     [](const CallKey& a, const CallKey& b) { return a.time < b.time; });
    return *this;
}

void Animation::apply(double time) const {
    for (const auto& t : tracks_) t(time);
}

// The start of a step is exclusive and its end inclusive, so a key at 0.5 fires in the step from 0
// to 0.5 and not again from 0.5 to 1. include_from admits a key exactly at the start.
void Animation::fire_calls(double from, double to, bool include_from) const {
    // A copy: a call key may replace the animation that holds it.
    auto calls = calls_;
    if (to >= from) {
        for (const auto& c : calls)
            if ((c.time > from || (include_from && c.time == from)) && c.time <= to) c.fn();
    } else {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if ((it->time < from || (include_from && it->time == from)) && it->time >= to) it->fn();
    }
}

void AnimationPlayer::add_animation(const std::string& name, Animation animation) {
    // A running animation of the same name plays on, since anim_ shares ownership of the old
    // object.
    animations_[name] = std::make_shared<Animation>(std::move(animation));
}

void AnimationPlayer::remove_animation(const std::string& name) {
    animations_.erase(name);
    std::erase(queue_, name);
}

const Animation* AnimationPlayer::animation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second.get();
}

void AnimationPlayer::start(const std::string& name, double speed, bool from_end) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    anim_ = it->second;
    current_ = name;
    speed_ = speed == 0 ? 1 : speed;
    position_ = from_end ? anim_->length() : 0;
    playing_ = true;
    fresh_ = true;
    anim_->apply(position_);
    animation_started.emit(name);
}

void AnimationPlayer::play(const std::string& name, double speed, bool from_end) {
    if (playing_ && name == current_ && (speed < 0) == (speed_ < 0)) {
        speed_ = speed == 0 ? speed_ : speed;
        return;
    }
    start(name, speed, from_end);
}

void AnimationPlayer::queue(const std::string& name) {
    if (!has_animation(name)) return;
    if (!playing_) {
        play(name);
        return;
    }
    queue_.push_back(name);
}

void AnimationPlayer::stop() {
    playing_ = false;
    queue_.clear();
}

void AnimationPlayer::seek(double time, bool update) {
    if (!anim_) return;
    position_ = std::clamp(time, 0.0, anim_->length());
    if (update) anim_->apply(position_);
}

void AnimationPlayer::advance(double delta) {
    if (!playing_ || !anim_) return;
    auto anim = anim_;
    double length = anim->length();
    double from = position_;
    double to = from + delta * speed_ * speed_scale_;
    bool include_from = fresh_;
    fresh_ = false;
    if (anim->loops() && length > 0) {
        // Run the calls up to the end, wrap, and go on from the other end.
        while (to > length || to < 0) {
            double edge = to > length ? length : 0;
            anim->fire_calls(from, edge, include_from);
            include_from = true;
            from = edge == length ? 0 : length;
            to += edge == length ? -length : length;
            if (anim_ != anim || !playing_) return;
        }
        anim->fire_calls(from, to, include_from);
        if (anim_ != anim || !playing_) return;
        position_ = to;
        anim->apply(position_);
        return;
    }
    bool ended = speed_ >= 0 ? to >= length : to <= 0;
    to = std::clamp(to, 0.0, length);
    anim->fire_calls(from, to, include_from);
    // A call key that started another animation or stopped this one has the last word.
    if (anim_ != anim || !playing_) return;
    position_ = to;
    anim->apply(position_);
    if (!ended) return;
    // Cleared before the signal so that a handler can start another animation, in which case the
    // queue is left waiting.
    playing_ = false;
    std::string finished = current_;
    animation_finished.emit(finished);
    if (!playing_ && !queue_.empty()) {
        std::string next = queue_.front();
        queue_.erase(queue_.begin());
        start(next, 1, false);
    }
}

}  // namespace hx::engine
