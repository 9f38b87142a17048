/*
 * Steps player volumes along timed curves and holds callbacks back until chosen fades or delays
 * have ended. Apart from the starting level that fade() sets at once, requests are only recorded;
 * update() does the work in a fixed order: fades, timers, waits, then the callbacks that came due.
 * Waits remember fades by id, so a cancelled or replaced fade releases them too. Players are held
 * by raw pointer, so one that is still fading must be cancelled before it is destroyed.
 */
#include "engine/audio/fade_timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/player.h"

namespace hx::engine {

double fade_curve(FadeCurve curve, double t) {
    t = std::clamp(t, 0.0, 1.0);
    switch (curve) {
        case FadeCurve::EASE_IN_QUAD:
            return t * t;
        case FadeCurve::EASE_OUT_QUAD:
            return t * (2.0 - t);
        case FadeCurve::LINEAR:
            break;
    }
    return t;
}

void FadeTimeline::fade(Player& player, double from_db, double to_db, double seconds, FadeCurve curve) {
    cancel(player);
    // An infinite or NaN length could never be reached by the elapsed time, so it becomes zero:
    // from_db holds until the next update() sets to_db.
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    fades_.push_back({++next_id_, &player, from_db, to_db, seconds, 0.0, curve});
    player.set_volume_db(from_db);
}

void FadeTimeline::wait(std::function<void()> fn) {
    Wait w;
    // With no fades running the list stays empty, and the next update() runs fn.
    for (const auto& f : fades_) w.ids.push_back(f.id);
    w.fn = std::move(fn);
    waits_.push_back(std::move(w));
}

void FadeTimeline::after(double seconds, std::function<void()> fn) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    timers_.push_back({seconds, std::move(fn)});
}

void FadeTimeline::cancel(const Player& player) {
    std::erase_if(fades_, [&](const Fade& f) { return f.player == &player; });
}

bool FadeTimeline::fading(const Player& player) const {
    return std::any_of(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.player == &player; });
}

bool FadeTimeline::running(std::uint64_t id) const {
    return std::any_of(fades_.begin(), fades_.end(), [&](const Fade& f) { return f.id == id; });
}

void FadeTimeline::update(double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
    for (auto& f : fades_) {
        f.elapsed += seconds;
        // The zero case avoids 0/0. From -20 to 0 dB over 2 s, linear, 0.5 s gives t = 0.25 and
        // -15 dB.
        double t = f.seconds <= 0 ? 1.0 : std::min(1.0, f.elapsed / f.seconds);
        f.player->set_volume_db(t >= 1.0 ? f.to : f.from + (f.to - f.from) * fade_curve(f.curve, t));
    }
    // Ended fades go before the waits are checked, so a wait resumes in the same update() that
    // finishes its last fade.
    std::erase_if(fades_, [](const Fade& f) { return f.elapsed >= f.seconds; });

    // Collect first, run after: a callback may start fades, waits and timers of its own, which belong
    // to the next update.
    std::vector<std::function<void()>> due;
    std::vector<Timer> later;
    for (auto& t : timers_) {
        t.seconds -= seconds;
        // The tolerance absorbs rounding: ten steps of 0.1 taken from 1.0 leave about 1.4e-16,
        // which would otherwise cost another update().
        if (t.seconds <= 1e-9)
            due.push_back(std::move(t.fn));
        else
            later.push_back(std::move(t));
    }
    timers_ = std::move(later);
    std::vector<Wait> waiting;
    for (auto& w : waits_) {
        if (std::none_of(w.ids.begin(), w.ids.end(), [&](std::uint64_t id) { return running(id); }))
            due.push_back(std::move(w.fn));
        else
            waiting.push_back(std::move(w));
    }
    waits_ = std::move(waiting);
    // An empty function is skipped because calling it would throw.
    for (auto& fn : due)
        if (fn) fn();
}

}  // namespace hx::engine
