/*
 * Plays effects through a pool of eight players, a separate loop player and a real mixer, and
 * reads back which player holds which sound. Two times run independently here: clock.msec moves
 * only when a test sets it and decides whether a repeat is dropped, while run() advances the
 * mixer, which carries delays and playing positions. A test that needs both must move both. Counts
 * come from the pool's turn, which wraps to zero after eight starts.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/clock.h"
#include "core/rng.h"
#include "game/audio/sfx.h"
#include "game/audio/sound_table.h"
#include "game/audio_test_fixture.h"

namespace hx::game {
namespace {

// The clock stands before sfx because members are built in order and sfx takes it in its
// constructor. The audio engine and the assets path belong to the base, so they exist before sfx
// and outlive it.
struct SfxTest : test::AudioFixture {
    FixedClock clock;
    SFX sfx{audio, clock, assets};

    // How many effects have started so far, read from the pool's turn (fewer than eight per test).
    int started() const { return sfx.next_player(); }
};

TEST_F(SfxTest, every_key_of_the_table_has_its_sounds_loaded) {
    for (const auto& entry : sound_table()) {
        auto sounds = sfx.sounds_of(entry.key);
        ASSERT_EQ(sounds.size(), entry.files.size()) << entry.key;
        for (const auto& s : sounds) {
            ASSERT_NE(s, nullptr) << entry.key;
            EXPECT_GT(s->length(), 0.05) << entry.key;
        }
    }
    EXPECT_EQ(sfx.sounds_of("TERRAIN_GRASSLAND").size(), 2u);
    EXPECT_EQ(sfx.sounds_of("click").size(), 4u);
    // The elements are compared as pointers, so both keys must hand out the same loaded sounds,
    // not just equal copies.
    EXPECT_EQ(sfx.sounds_of("unlock_various"), sfx.sounds_of("artifact_gained"));
    EXPECT_TRUE(sfx.sounds_of("no_such_sound").empty());
}

TEST_F(SfxTest, a_looping_sound_repeats_beside_the_pool_until_switched_off) {
    sfx.set_looping("winter_roll", true);
    ASSERT_TRUE(sfx.loop_player().is_playing());
    EXPECT_EQ(sfx.loop_player().sound(), sfx.sounds_of("winter_roll")[0]);
    // Nine effects take the whole pool round; the loop keeps playing on its own player.
    for (const char* k : {"yield", "raze", "event", "curse", "landmark", "blessing", "disabled",
                          "winter_bell", "tile_appear"})
        sfx.play(k);
    // Two and a half lengths carry the mixer past the sound's end twice; a sound played once would
    // have stopped by now.
    run(sfx.sounds_of("winter_roll")[0]->length() * 2.5);
    EXPECT_TRUE(sfx.loop_player().is_playing());
    // Switching another key off leaves it; its own key stops it; an unknown key starts nothing.
    sfx.set_looping("yield", false);
    EXPECT_TRUE(sfx.loop_player().is_playing());
    sfx.set_looping("winter_roll", false);
    EXPECT_FALSE(sfx.loop_player().is_playing());
    sfx.set_looping("no_such_sound", true);
    EXPECT_FALSE(sfx.loop_player().is_playing());
}

TEST_F(SfxTest, nine_effects_in_one_frame_the_ninth_cuts_off_the_first_on_player_zero) {
    clock.msec = 5000;
    const std::vector<std::string> keys{"yield",    "raze",     "event",       "curse",      "landmark",
                                        "blessing", "disabled", "winter_bell", "tile_appear"};
    // The clock stands at 5000 for all nine, but their keys differ, so none counts as a repeat.
    // Nine starts leave the turn at 9 mod 8 = 1.
    for (const auto& k : keys) sfx.play(k);
    EXPECT_EQ(sfx.next_player(), 1);
    EXPECT_EQ(sfx.player(0).sound(), sfx.sounds_of("tile_appear")[0]);
    EXPECT_EQ(sfx.player(0).position(), 0);
    for (int i = 0; i < SFX::POOL_SIZE; ++i) {
        EXPECT_TRUE(sfx.player(i).is_playing()) << i;
        if (i > 0) {
            EXPECT_EQ(sfx.player(i).sound(), sfx.sounds_of(keys[static_cast<std::size_t>(i)])[0]) << i;
        }
        EXPECT_EQ(&sfx.player(i).bus(), audio.bus("SFX"));
    }
    // The turn goes on round the pool, cutting the oldest each time.
    run(0.05);
    sfx.play("mastery_0");
    EXPECT_EQ(sfx.player(1).sound(), sfx.sounds_of("mastery_0")[0]);
    // The mixer ran for 0.05 seconds since the nine were started, so a position of zero shows that
    // this player began anew.
    EXPECT_EQ(sfx.player(1).position(), 0);
}

TEST_F(SfxTest, a_repeat_of_one_key_within_100_ms_is_dropped) {
    struct Case {
        std::uint64_t gap;
        int plays;
    };
    // The gap must exceed 100: at 10100 the difference is exactly 100 and the click is dropped, at
    // 10101 it plays. A new SFX for each case starts the turn at zero with no earlier click noted.
    for (const Case c : {Case{50, 1}, Case{100, 1}, Case{101, 2}, Case{150, 2}}) {
        FixedClock clk;
        SFX s{audio, clk, assets};
        clk.msec = 10000;
        s.play("click");
        clk.msec += c.gap;
        s.play("click");
        EXPECT_EQ(s.next_player(), c.plays) << "gap " << c.gap;
    }
    // Other keys are not held up, and the first sound of a run plays even at start.
    sfx.play("yield");
    sfx.play("raze");
    sfx.play("yield");
    EXPECT_EQ(started(), 2);
}

TEST_F(SfxTest, delayed_requests_are_tested_on_arrival_and_timed_when_they_start) {
    clock.msec = 1000;
    sfx.play("saga_successful", 0.5);
    clock.msec = 1050;
    // Only 50 ms after the first request, yet accepted: nothing has started, so no start time
    // stands against it.
    sfx.play("saga_successful", 0.5);
    EXPECT_EQ(started(), 0) << "nothing before the delay";
    run(0.4);
    EXPECT_EQ(started(), 0);
    // Set before the mixer runs, because the start is stamped with the clock's time at that
    // moment. The mixer then reaches 0.4 + 0.2 = 0.6 seconds, past the 0.5 delay.
    clock.msec = 1550;
    run(0.2);
    EXPECT_EQ(started(), 2) << "both passed the test when they came";
    clock.msec = 1600;
    sfx.play("saga_successful");
    EXPECT_EQ(started(), 2) << "the start was noted at 1550";
    // 1651 - 1550 = 101, just over the limit, whereas 1600 was only 50 after the noted start.
    clock.msec = 1651;
    sfx.play("saga_successful");
    EXPECT_EQ(started(), 3);
}

TEST_F(SfxTest, variants_are_drawn_from_the_process_wide_source_single_sounds_draw_nothing) {
    process_rng().seed(12345);
    // A second generator with the same seed foretells each draw, so one extra or missing draw in
    // play() would put the two out of step.
    Rng expected(12345);
    const auto clicks = sfx.sounds_of("click");
    std::set<const engine::Sound*> heard;
    for (int i = 0; i < 7; ++i) {
        // Steps of 200 ms keep the clicks clear of the repeat limit.
        clock.msec = 1000 + 200 * static_cast<std::uint64_t>(i);
        sfx.play("click");
        std::size_t want = *expected.array_random_index(clicks.size());
        const auto& p = sfx.player((i) % SFX::POOL_SIZE);
        EXPECT_EQ(p.sound(), clicks[want]) << i;
        heard.insert(p.sound().get());
    }
    EXPECT_GT(heard.size(), 1u) << "seven clicks, a single variant: the draw is not used";
    std::int64_t before = process_rng().get_state();
    clock.msec = 9000;
    sfx.play("yield");
    sfx.play("no_such_sound");
    EXPECT_EQ(process_rng().get_state(), before);
    // Seven clicks and one yield make eight, which wraps the turn to 0; a player taken by the
    // unknown key would make it 1.
    EXPECT_EQ(started(), 0) << "eight plays in all, the unknown key took no player";
}

TEST_F(SfxTest, no_delayed_sound_plays_after_the_sfx_is_gone) {
    {
        // Destroyed at the end of this block with its request still waiting. The run below passes
        // the 0.2 second mark on the same audio engine, where a callback left behind would touch a
        // dead object.
        SFX gone{audio, clock, assets};
        clock.msec = 500;
        gone.play("yield", 0.2);
    }
    EXPECT_NO_FATAL_FAILURE(run(0.5));
}

}  // namespace
}  // namespace hx::game
