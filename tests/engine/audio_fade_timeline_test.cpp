/*
 * Checks the timeline that fades players, resumes waiting callbacks and fires timers, all moved
 * forward by the engine's update calls. No device is opened and time passes only through the
 * seconds handed to update, so each level and callback can be predicted. A wait belongs to the
 * fades running when it is made, and a callback may queue further fades and waits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_engine.h"
#include "engine/audio/fade_timeline.h"

namespace hx::engine {
namespace {

// The engine is declared first because the timeline and both players are references obtained from
// it.
class AudioFadeTimeline : public ::testing::Test {
  protected:
    AudioEngine engine{AudioEngine::Options{.open_device = false}};
    FadeTimeline& timeline = engine.timeline();
    Player& a = engine.create_player("Music");
    Player& b = engine.create_player("Music");
};

TEST(AudioFadeCurve, quadratic_curves_start_or_end_slowly) {
    struct Case {
        FadeCurve curve;
        double t, progress;
    };
    const Case cases[] = {
        {FadeCurve::LINEAR, 0.5, 0.5},         {FadeCurve::EASE_IN_QUAD, 0.5, 0.25},
        {FadeCurve::EASE_OUT_QUAD, 0.5, 0.75}, {FadeCurve::EASE_IN_QUAD, 1.0, 1.0},
        {FadeCurve::EASE_OUT_QUAD, 0.0, 0.0},  {FadeCurve::LINEAR, 2.0, 1.0},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(fade_curve(c.curve, c.t), c.progress) << c.t;
}

TEST_F(AudioFadeTimeline, fades_move_the_level_in_decibels_along_the_curve) {
    timeline.fade(a, 0, -80, 2.0, FadeCurve::EASE_IN_QUAD);
    timeline.fade(b, -80, 0, 2.0, FadeCurve::EASE_OUT_QUAD);
    EXPECT_EQ(a.volume_db(), 0);
    EXPECT_EQ(b.volume_db(), -80);
    engine.update(1.0);
    // Halfway through, ease-in has covered a quarter of the 80 dB, 0 - 20, and ease-out three
    // quarters, -80 + 60, so both meet at -20.
    EXPECT_DOUBLE_EQ(a.volume_db(), -20);
    EXPECT_DOUBLE_EQ(b.volume_db(), -20);
    // This runs to 2.5 s, past the end at 2 s, and the levels must stop exactly at their targets.
    engine.update(1.5);
    EXPECT_EQ(a.volume_db(), -80);
    EXPECT_EQ(b.volume_db(), 0);
    EXPECT_FALSE(timeline.fading());
}

TEST_F(AudioFadeTimeline, a_wait_resumes_when_the_fades_then_running_end_not_later_ones) {
    std::vector<std::string> log;
    timeline.fade(a, 0, -80, 1.0, FadeCurve::LINEAR);
    timeline.wait([&] { log.push_back("first"); });
    engine.update(0.5);
    timeline.fade(b, -80, 0, 3.0, FadeCurve::LINEAR);  // started after the first wait
    timeline.wait([&] { log.push_back("second"); });
    // At 1.1 s the first fade is over, while the second has run 0.6 of its 3 seconds and ends only
    // in the last update.
    engine.update(0.6);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    engine.update(2.0);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    engine.update(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(AudioFadeTimeline, waits_chain_as_continuations_and_an_empty_timeline_resumes_next_update) {
    std::vector<std::string> log;
    timeline.wait([&] {
        log.push_back("idle");
        timeline.fade(a, 0, -80, 1.0, FadeCurve::LINEAR);
        timeline.wait([&] { log.push_back("faded"); });
    });
    EXPECT_TRUE(log.empty()) << "never inside the call that asked";
    // An update of zero seconds is enough to resume a wait that has no fade to wait for.
    engine.update(0);
    EXPECT_EQ(log, std::vector<std::string>{"idle"});
    engine.update(1.0);
    EXPECT_EQ(log, (std::vector<std::string>{"idle", "faded"}));
}

TEST_F(AudioFadeTimeline, a_new_fade_of_a_player_replaces_its_old_one) {
    int resumed = 0;
    timeline.fade(a, 0, -80, 10.0, FadeCurve::LINEAR);
    timeline.wait([&] { ++resumed; });
    engine.update(1.0);
    // The level had reached -8 by now, but a new fade starts from the value it is given, so
    // halfway through it stands at -40. Replacing the old fade also counts as its end for the
    // wait, which resumes while the new one is still running.
    timeline.fade(a, -80, 0, 1.0, FadeCurve::LINEAR);
    engine.update(0.5);
    EXPECT_EQ(resumed, 1);
    EXPECT_DOUBLE_EQ(a.volume_db(), -40);
    engine.update(0.5);
    EXPECT_EQ(a.volume_db(), 0);
    timeline.fade(b, 0, -80, 1.0, FadeCurve::LINEAR);
    timeline.cancel(b);
    EXPECT_FALSE(timeline.fading(b));
}

TEST_F(AudioFadeTimeline, timers_run_once_their_time_has_passed) {
    int fired = 0;
    timeline.after(0.5, [&] { ++fired; });
    timeline.after(0, [&] { fired += 10; });
    // The zero timer fires at the first update, not inside after(). The other is due at exactly
    // 0.25 + 0.25 = 0.5, and reaching the time is enough to fire it.
    engine.update(0.25);
    EXPECT_EQ(fired, 10);
    engine.update(0.25);
    EXPECT_EQ(fired, 11);
    EXPECT_EQ(timeline.pending(), 0u);
}

}  // namespace
}  // namespace hx::engine
