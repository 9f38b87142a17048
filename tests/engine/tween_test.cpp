/*
 * Feeds hand-picked numbers of seconds to easing curves, tweens, keyframe animations and timers,
 * then compares values, signal counts and call order with results worked out by hand. Some tweens
 * and players are moved directly with step or advance; the others belong to a SceneTree and move
 * when the test calls process. Values come out through lambdas that write to locals or nodes by
 * pointer or reference, so those targets must be alive whenever time is advanced.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation.h"
#include "engine/control.h"
#include "engine/easing.h"
#include "engine/scene_tree.h"
#include "engine/timer.h"

namespace hx::engine {
namespace {

TEST(Easing, every_curve_runs_from_zero_to_one_and_the_directions_mirror) {
    const Trans all[] = {Trans::LINEAR, Trans::SINE, Trans::QUAD, Trans::CUBIC,   Trans::QUART, Trans::QUINT,
                         Trans::EXPO,   Trans::CIRC, Trans::BACK, Trans::ELASTIC, Trans::BOUNCE};
    for (Trans t : all) {
        for (Ease e : {Ease::IN, Ease::OUT, Ease::IN_OUT, Ease::OUT_IN}) {
            EXPECT_DOUBLE_EQ(ease(t, e, 0), 0);
            EXPECT_DOUBLE_EQ(ease(t, e, 1), 1);
            EXPECT_DOUBLE_EQ(ease(t, e, -3), 0);  // clamped
        }
        // Easing out is easing in turned half round: out(t) = 1 - in(1 - t), hence the pair 0.3
        // and 0.7. Only IN_OUT is tied to the midpoint here.
        EXPECT_NEAR(ease(t, Ease::OUT, 0.3), 1 - ease(t, Ease::IN, 0.7), 1e-12);
        EXPECT_NEAR(ease(t, Ease::IN_OUT, 0.5), 0.5, 1e-12);
    }
}

TEST(Easing, named_curves_have_their_shape) {
    struct Case {
        Trans t;
        Ease e;
        double at, expected;
    };
    // Expected values follow from the formulas: quad in at 0.5 is 0.5 squared, and quad out is 1 -
    // 0.25. An in-out curve squeezes the in curve into its first half, so cubic at 0.25 gives half
    // of 0.5 cubed, 0.0625. Sine gives (1 - cos(45°)) / 2.
    const Case cases[] = {
        {Trans::LINEAR, Ease::IN, 0.25, 0.25},      {Trans::QUAD, Ease::IN, 0.5, 0.25},
        {Trans::QUAD, Ease::OUT, 0.5, 0.75},        {Trans::CUBIC, Ease::IN, 0.5, 0.125},
        {Trans::CUBIC, Ease::OUT, 0.5, 0.875},      {Trans::SINE, Ease::IN_OUT, 0.25, 0.1464466094},
        {Trans::CUBIC, Ease::IN_OUT, 0.25, 0.0625},
    };
    for (const auto& c : cases) EXPECT_NEAR(ease(c.t, c.e, c.at), c.expected, 1e-9);
    // Back dips below zero when easing in; elastic overshoots one when easing out.
    EXPECT_LT(ease(Trans::BACK, Ease::IN, 0.2), 0);
    EXPECT_GT(ease(Trans::ELASTIC, Ease::OUT, 0.1), 1);
}

TEST(Tween, a_sequence_runs_step_after_step_and_finishes_once) {
    SceneTree tree;
    float a = -1, b = -1;
    std::vector<std::string> log;
    auto tw = tree.create_tween();
    tw->property<float>([&](float v) { a = v; }, 0, 10, 1.0);
    tw->property<float>([&](float v) { b = v; }, 0, 100, 0.5).trans(Trans::QUAD).ease(Ease::IN);
    tw->callback([&] { log.push_back("callback"); });
    auto c = tw->finished.connect([&] { log.push_back("finished"); });
    tree.process(0.5);
    EXPECT_FLOAT_EQ(a, 5);
    EXPECT_FLOAT_EQ(b, -1);  // the second step has not started
    tree.process(0.75);      // 0.25 s into the second step: the overflow carries over
    EXPECT_FLOAT_EQ(a, 10);
    EXPECT_FLOAT_EQ(b, 25);  // quad in at half time
    EXPECT_TRUE(log.empty());
    tree.process(0.25);
    EXPECT_FLOAT_EQ(b, 100);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "finished"}));
    // More time after the end must not emit finished again, and the tree must have let go of the
    // tween although the test still holds it.
    tree.process(1);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(tree.tween_count(), 0u);
}

TEST(Tween, parallel_tweeners_share_a_step_and_delays_hold_them_back) {
    Tween tw;
    Vec2 scale;
    float opacity = 0;
    int ends = 0;
    tw.property<Vec2>([&](Vec2 v) { scale = v; }, {1, 0}, {1, 1}, 1.0);
    // The delay counts from the start of the shared step: at 0.2 s the fade has run 0.1 of its 0.2
    // s, so opacity is 0.5 while scale.y is 0.2.
    tw.parallel().property<float>([&](float v) { opacity = v; }, 0, 1, 0.2).delay(0.1);
    auto c = tw.finished.connect([&] { ++ends; });
    EXPECT_TRUE(tw.step(0.05));
    EXPECT_FLOAT_EQ(opacity, 0);
    EXPECT_TRUE(tw.step(0.15));
    EXPECT_NEAR(opacity, 0.5f, 1e-5);
    EXPECT_NEAR(scale.y, 0.2f, 1e-5);
    EXPECT_TRUE(tw.step(0.6));
    EXPECT_FLOAT_EQ(opacity, 1);
    // The step that reaches the end returns false. The length is that of the longest tweener, 1.0,
    // not the sum with the parallel one's 0.1 + 0.2.
    EXPECT_FALSE(tw.step(0.2));
    EXPECT_FLOAT_EQ(scale.y, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_DOUBLE_EQ(tw.duration(), 1.0);
}

TEST(Tween, property_to_starts_from_the_value_when_its_step_begins) {
    float v = 3;
    Tween tw;
    tw.interval(0.5);
    tw.property_to<float>([&] { return v; }, [&](float x) { v = x; }, 5, 1.0);
    tw.step(0.25);
    v = 1;  // changed before the step begins: the tween starts from here
    // The interval uses 0.25 s of this and leaves 0.5 s for the tween, halfway from 1 to 5, which
    // is 3. A start value read at creation would give 4.
    tw.step(0.75);
    EXPECT_FLOAT_EQ(v, 3);
}

TEST(Tween, killed_and_node_bound_tweens_stop_without_finishing) {
    SceneTree tree;
    auto* icon = tree.root()->make_child<Control>();
    int finished = 0;
    // Binding the tween to the icon ties their lifetimes. The lambda holds a raw pointer, so a
    // step after the icon is freed would write to a dead node.
    auto tw = tree.create_tween(icon);
    tw->property<float>([icon](float o) { icon->set_opacity(o); }, 0, 1, 1.0);
    auto c = tw->finished.connect([&] { ++finished; });
    tree.process(0.5);
    icon->queue_free();
    tree.process(0.1);  // freed at the end of this frame, the tween is not stepped into it
    tree.process(1);
    EXPECT_EQ(finished, 0);
    EXPECT_FALSE(tw->is_valid());

    // An unbound tween that is killed must also leave the tree's list, though its interval never
    // ran out.
    auto other = tree.create_tween();
    other->interval(1);
    other->kill();
    tree.process(2);
    EXPECT_EQ(tree.tween_count(), 0u);
}

TEST(Tween, loops_repeat_the_sequence) {
    Tween tw;
    int calls = 0, loops = 0;
    tw.interval(0.1).callback([&] { ++calls; });
    tw.set_loops(3);
    auto c = tw.loop_finished.connect([&](int) { ++loops; });
    // Three rounds use up three of the ten steps and the rest change nothing. loop_finished comes
    // twice for three rounds, so it cannot be used to count the last one.
    for (int i = 0; i < 10; ++i) tw.step(0.1);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(loops, 2);
    EXPECT_FALSE(tw.is_valid());
}

// The value runs from 0 to 1 in one second, so it equals the position in either direction. Both
// pointers are kept by the lambdas and must stay valid while the animation plays.
Animation fade(float* value, std::vector<std::string>* beats) {
    Animation a(1.0);
    a.track<float>([value](float v) { *value = v; }, {{0, 0.0f}, {1, 1.0f}});
    a.call(0.5, [beats] { beats->push_back("beat"); });
    a.call(1.0, [beats] { beats->push_back("end key"); });
    return a;
}

TEST(Animation, plays_forwards_and_backwards_runs_its_keys_and_signals_its_end) {
    float v = -1;
    std::vector<std::string> log;
    AnimationPlayer p;
    p.add_animation("enter", fade(&v, &log));
    auto c = p.animation_finished.connect([&](const std::string& n) { log.push_back("finished " + n); });
    p.play("enter");
    // play applies the first frame at once, before any advance, so the old value of -1 is never
    // left showing.
    EXPECT_FLOAT_EQ(v, 0);
    p.advance(0.4);
    EXPECT_NEAR(v, 0.4f, 1e-6);
    EXPECT_TRUE(log.empty());
    // This goes past the end, 0.4 + 0.7 = 1.1, so the value stops at 1. Both keys crossed in this
    // one advance run in time order, ahead of the finished signal.
    p.advance(0.7);
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"beat", "end key", "finished enter"}));
    EXPECT_FALSE(p.is_playing());

    log.clear();
    p.play_backwards("enter");
    EXPECT_FLOAT_EQ(v, 1);
    EXPECT_TRUE(p.is_playing_backwards());
    p.advance(0.25);
    EXPECT_NEAR(v, 0.75f, 1e-6);
    p.advance(1);
    EXPECT_FLOAT_EQ(v, 0);
    // Backwards, the start point's key runs first and the keys come in reverse order.
    EXPECT_EQ(log, (std::vector<std::string>{"end key", "beat", "finished enter"}));
}

TEST(Animation, queued_animations_follow_and_unknown_names_do_nothing) {
    float v = 0, w = 0;
    std::vector<std::string> log, finished;
    AnimationPlayer p;
    p.add_animation("a", fade(&v, &log));
    p.add_animation("b", fade(&w, &log));
    auto c = p.animation_finished.connect([&](const std::string& n) { finished.push_back(n); });
    p.play("nothing");
    EXPECT_FALSE(p.is_playing());
    p.queue("a");  // nothing playing: starts at once
    p.queue("b");
    EXPECT_EQ(p.current_animation(), "a");
    // Exactly the length of "a", so "b" becomes current with its full second still to play.
    p.advance(1.0);
    EXPECT_EQ(p.current_animation(), "b");
    p.advance(1.0);
    EXPECT_EQ(finished, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(w, 1);
}

TEST(Animation, a_looping_animation_never_ends_and_runs_its_keys_every_round) {
    float v = 0;
    std::vector<std::string> log;
    AnimationPlayer p;
    Animation a = fade(&v, &log);
    a.set_loop(true);
    p.add_animation("bob", std::move(a));
    int ends = 0;
    auto c = p.animation_finished.connect([&](const std::string&) { ++ends; });
    p.play("bob");
    // One advance crosses two round ends: the beats at 0.5 and 1.5 both run, and the position
    // wraps to 0.25.
    p.advance(2.25);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(p.is_playing());
    EXPECT_NEAR(p.position(), 0.25, 1e-9);
    EXPECT_EQ(std::count(log.begin(), log.end(), "beat"), 2);
}

TEST(Animation, the_tree_drives_players_and_a_finished_handler_may_play_again) {
    SceneTree tree;
    float v = 0;
    std::vector<std::string> log;
    auto* p = tree.root()->make_child<AnimationPlayer>();
    p->add_animation("show", fade(&v, &log));
    int plays = 0;
    // The handler starts a new playback from inside the signal. The player must keep that playback
    // when the emit returns instead of marking itself stopped. The counter ends the chain after
    // the second run.
    auto c = p->animation_finished.connect([&](const std::string&) {
        if (++plays < 2) p->play_backwards("show");
    });
    p->play("show");
    tree.process(1.0);
    EXPECT_TRUE(p->is_playing());
    tree.process(1.0);
    EXPECT_EQ(plays, 2);
    EXPECT_FLOAT_EQ(v, 0);
}

TEST(Timer, repeats_or_fires_once_and_tree_timers_fire_once) {
    SceneTree tree;
    auto* t = tree.root()->make_child<Timer>();
    int fired = 0;
    auto c = t->timeout.connect([&] { ++fired; });
    t->start(0.5);
    for (int i = 0; i < 10; ++i) tree.process(0.1);
    EXPECT_EQ(fired, 2);
    // One shot stops the timer after its first timeout, where the same ten frames gave two before.
    t->set_one_shot(true);
    t->start();
    for (int i = 0; i < 10; ++i) tree.process(0.1);
    EXPECT_EQ(fired, 3);
    EXPECT_TRUE(t->is_stopped());

    auto once = tree.create_timer(0.25);
    int once_fired = 0;
    auto c2 = once->timeout.connect([&] { ++once_fired; });
    // Half a second is twice the 0.25 s wait, so a repeating timer would have had time for a
    // second timeout.
    for (int i = 0; i < 5; ++i) tree.process(0.1);
    EXPECT_EQ(once_fired, 1);
}

}  // namespace
}  // namespace hx::engine
