#pragma once
// Volume fades in decibels on one shared timeline, and continuations that wait for them. A wait
// resumes once every fade running when it was asked for has ended; fades started later do not hold
// it up. Everything advances in update(), on the one thread.
#include <cstdint>
#include <functional>
#include <vector>

namespace hx::engine {

class Player;

enum class FadeCurve {
    LINEAR,
    EASE_IN_QUAD,   // starts slowly
    EASE_OUT_QUAD,  // ends slowly
};

// The curve's progress at t in [0, 1].
double fade_curve(FadeCurve curve, double t);

class FadeTimeline {
  public:
    // Sets the player to from_db at once and moves it to to_db over `seconds`. A new fade of the same
    // player replaces the one under way (which counts as ended).
    void fade(Player& player, double from_db, double to_db, double seconds, FadeCurve curve);
    // Runs fn in a later update(), once the fades on the timeline now have ended.
    void wait(std::function<void()> fn);
    // Runs fn in the update() in which `seconds` more have passed.
    void after(double seconds, std::function<void()> fn);
    // Drops every fade of the player (it keeps its current level).
    void cancel(const Player& player);

    void update(double seconds);
    bool fading() const { return !fades_.empty(); }
    bool fading(const Player& player) const;
    std::size_t pending() const { return waits_.size() + timers_.size(); }

  private:
    struct Fade {
        std::uint64_t id;
        Player* player;
        double from, to, seconds, elapsed;
        FadeCurve curve;
    };
    struct Wait {
        std::vector<std::uint64_t> ids;
        std::function<void()> fn;
    };
    struct Timer {
        double seconds;
        std::function<void()> fn;
    };
    bool running(std::uint64_t id) const;

    std::vector<Fade> fades_;
    std::vector<Wait> waits_;
    std::vector<Timer> timers_;
    std::uint64_t next_id_ = 0;
};

}  // namespace hx::engine
