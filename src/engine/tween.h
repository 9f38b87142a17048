#pragma once
// Property tweens. A tween is a sequence of steps; each step runs its tweeners side by side and ends
// when the longest has. `parallel()` puts the next tweener into the current step. Properties are set
// through typed setters, never by name:
//
//   auto tw = tree.create_tween(icon);
//   tw->property<float>([icon](float v) { icon->set_opacity(v); }, 0.0f, 1.0f, 0.2);
//   tw->parallel().property<Vec2>([icon](Vec2 s) { icon->set_scale(s); }, {1, 0}, {1, 1}, 1.0)
//       .trans(Trans::ELASTIC).ease(Ease::OUT);
//   tw->finished.connect(...).release();
#include <functional>
#include <memory>
#include <vector>

#include "core/signal.h"
#include "engine/easing.h"
#include "engine/geometry.h"

namespace hx::engine {

class Tween {
  public:
    // From a fixed value to another.
    template <class T>
    Tween& property(std::function<void(T)> set, T from, T to, double duration) {
        return add([set = std::move(set), from, to](double k) { set(lerp(from, to, static_cast<float>(k))); },
                   nullptr, duration);
    }
    // From the value the getter gives when the tweener starts.
    template <class T>
    Tween& property_to(std::function<T()> get, std::function<void(T)> set, T to, double duration) {
        auto from = std::make_shared<T>();
        return add(
            [set = std::move(set), from, to](double k) { set(lerp(*from, to, static_cast<float>(k))); },
            [get = std::move(get), from] { *from = get(); }, duration);
    }
    // A plain 0..1 progress, eased, for whatever the caller wants to drive.
    Tween& method(std::function<void(double)> fn, double duration);
    Tween& interval(double seconds);
    Tween& callback(std::function<void()> fn);

    // The next tweener joins the current step instead of starting a new one.
    Tween& parallel();
    // From now on every tweener joins the current step, until chain().
    Tween& set_parallel(bool on = true);
    Tween& chain();
    // Curve and delay of the tweener added last.
    Tween& trans(Trans t);
    Tween& ease(Ease e);
    Tween& delay(double seconds);
    // Defaults of the tweeners added from now on.
    Tween& set_trans(Trans t);
    Tween& set_ease(Ease e);
    // Plays the whole sequence this many times; 0 loops for ever.
    Tween& set_loops(int loops = 0);
    Tween& set_speed_scale(double speed);

    // Advances by real seconds; false once finished or killed.
    bool step(double delta);
    void kill() { killed_ = true; }
    void pause() { paused_ = true; }
    void play() { paused_ = false; }
    bool is_running() const { return !killed_ && !done_ && !paused_; }
    bool is_valid() const { return !killed_ && !done_; }
    double elapsed() const { return elapsed_; }
    // The length of one pass, delays included.
    double duration() const;

    Signal<> finished;
    Signal<int> step_finished;
    Signal<int> loop_finished;

  private:
    struct Tweener {
        std::function<void(double)> apply;  // eased progress
        std::function<void()> start;
        double duration = 0;
        double delay = 0;
        Trans trans = Trans::LINEAR;
        Ease ease = Ease::IN_OUT;
        bool started = false;
        bool finished = false;
    };
    struct Step {
        std::vector<Tweener> tweeners;
        double elapsed = 0;
        double length() const;
    };
    Tween& add(std::function<void(double)> apply, std::function<void()> start, double duration);
    Tweener* last();
    void restart();

    std::vector<Step> steps_;
    std::size_t current_ = 0;
    bool join_next_ = false;
    bool all_parallel_ = false;
    Trans default_trans_ = Trans::LINEAR;
    Ease default_ease_ = Ease::IN_OUT;
    int loops_ = 1;
    int loops_done_ = 0;
    double speed_ = 1;
    double elapsed_ = 0;
    bool killed_ = false;
    bool paused_ = false;
    bool done_ = false;
};

}  // namespace hx::engine
