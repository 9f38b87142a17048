#pragma once
// Named animations: keyframe tracks that set values through typed setters, and call keys that run
// code at their beat. A player holds them by name, plays one forwards or backwards, queues others
// behind it, and signals the end of each.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/signal.h"
#include "engine/easing.h"
#include "engine/geometry.h"
#include "engine/node.h"

namespace hx::engine {

// The curve from this key to the next one.
template <class T>
struct Key {
    double time = 0;
    T value{};
    Trans trans = Trans::LINEAR;
    Ease ease = Ease::IN_OUT;
};

class Animation {
  public:
    Animation() = default;
    explicit Animation(double length, bool loop = false) : length_(length > 0 ? length : 0), loop_(loop) {}

    double length() const { return length_; }
    void set_length(double seconds) { length_ = seconds > 0 ? seconds : 0; }
    bool loops() const { return loop_; }
    void set_loop(bool loop) { loop_ = loop; }

    // Keys in any order; they are sorted by time.
    template <class T>
    Animation& track(std::function<void(T)> set, std::vector<Key<T>> keys) {
        std::sort(keys.begin(), keys.end(), [](const Key<T>& a, const Key<T>& b) { return a.time < b.time; });
        if (keys.empty()) return *this;
        tracks_.push_back([set = std::move(set), keys = std::move(keys)](double t) { set(sample(keys, t)); });
        return *this;
    }
    // Runs fn whenever playback passes `time`, in either direction.
    Animation& call(double time, std::function<void()> fn);

    // Sets every track to its value at `time`.
    void apply(double time) const;
    // Runs the call keys passed when moving from `from` to `to`: (from, to] forwards, [to, from)
    // backwards; `include_from` adds the starting point itself.
    void fire_calls(double from, double to, bool include_from) const;

    template <class T>
    static T sample(const std::vector<Key<T>>& keys, double t) {
        if (t <= keys.front().time) return keys.front().value;
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const Key<T>& a = keys[i];
            const Key<T>& b = keys[i + 1];
            if (t < b.time) {
                double span = b.time - a.time;
                double k = span > 0 ? ease(a.trans, a.ease, (t - a.time) / span) : 1;
                return lerp(a.value, b.value, static_cast<float>(k));
            }
        }
        return keys.back().value;
    }

  private:
    struct CallKey {
        double time;
        std::function<void()> fn;
    };
    double length_ = 0;
    bool loop_ = false;
    std::vector<std::function<void(double)>> tracks_;
    std::vector<CallKey> calls_;
};

class AnimationPlayer : public Node {
  public:
    AnimationPlayer() { set_process(true); }

    void add_animation(const std::string& name, Animation animation);
    bool has_animation(const std::string& name) const { return animations_.count(name) != 0; }
    void remove_animation(const std::string& name);
    const Animation* animation(const std::string& name) const;

    // Starts the named animation (from its start, or its end when playing backwards). Playing the one
    // already running only changes its speed. An unknown name does nothing.
    void play(const std::string& name, double speed = 1, bool from_end = false);
    void play_backwards(const std::string& name) { play(name, -1, true); }
    // Plays after the current one (and those queued before) has ended.
    void queue(const std::string& name);
    const std::vector<std::string>& queued() const { return queue_; }
    void clear_queue() { queue_.clear(); }
    // Stops where it is; no end is signalled.
    void stop();
    void seek(double time, bool update = true);
    void set_speed_scale(double s) { speed_scale_ = s; }
    double speed_scale() const { return speed_scale_; }

    bool is_playing() const { return playing_; }
    const std::string& current_animation() const { return current_; }
    double position() const { return position_; }
    bool is_playing_backwards() const { return speed_ < 0; }

    Signal<const std::string&> animation_started;
    Signal<const std::string&> animation_finished;

    // Moves playback on by real seconds (the tree calls it every frame).
    void advance(double delta);
    void process(double delta) override { advance(delta); }

  private:
    void start(const std::string& name, double speed, bool from_end);

    std::map<std::string, std::shared_ptr<Animation>> animations_;
    std::vector<std::string> queue_;
    std::shared_ptr<Animation> anim_;  // kept alive through a removal while it plays
    std::string current_;
    double position_ = 0;
    double speed_ = 1;
    double speed_scale_ = 1;
    bool playing_ = false;
    bool fresh_ = false;  // the start point's call keys are still to run
};

}  // namespace hx::engine
