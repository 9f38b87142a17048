/*
 * Checks how volume travels from decibel settings to the gain of a player and on to the mixer's
 * channel. A player's gain is its own level times that of each bus above it, and a mute forces it
 * to zero while the stored levels stay. The chain test runs with a device and without one, because
 * the arithmetic must not depend on sound output; the last test needs an open device to read the
 * channel volume back.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/temp_dir.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio/bus.h"
#include "engine/audio_test_support.h"

namespace hx::engine {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(AudioBus, decibels_map_to_linear_gain_and_back) {
    struct Case {
        double db;
        double gain;
    };
    const Case cases[] = {
        {0, 1}, {-kInf, 0}, {-200, 0}, {-80, 1e-4}, {-20, 0.1}, {20 * std::log10(0.5), 0.5}, {6, 1.9953}};
    for (const auto& c : cases) {
        EXPECT_NEAR(db_to_gain(c.db), c.gain, 1e-4) << c.db;
        // -200 dB is expected to give a gain of 0, which cannot lead back to -200, so the way back
        // from zero is checked separately below.
        if (c.gain > 0) {
            EXPECT_NEAR(gain_to_db(c.gain), c.db, 1e-3) << c.gain;
        }
    }
    EXPECT_EQ(gain_to_db(0), -kInf);
    EXPECT_EQ(gain_to_db(-1), -kInf);
    EXPECT_EQ(db_to_gain(std::nan("")), 0);
}

class AudioBusChain : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override { test::use_dummy_audio(); }
};

// Levels multiply up the chain to "Master"; a mute anywhere silences without losing the levels.
TEST_P(AudioBusChain, player_gain_is_its_level_times_its_buses_and_mute_keeps_levels) {
    AudioEngine engine(AudioEngine::Options{.open_device = GetParam()});
    if (GetParam()) {
        ASSERT_TRUE(engine.is_open()) << "the dummy driver should open";
    }
    Player& sfx = engine.create_player(AudioEngine::BUS_SFX);
    Player& music = engine.create_player(AudioEngine::BUS_MUSIC);
    // Separate channels let each player have its own volume in the mixer.
    ASSERT_NE(sfx.channel(), music.channel());

    EXPECT_TRUE(engine.set_bus_volume_db("Master", gain_to_db(0.5)));
    EXPECT_TRUE(engine.set_bus_volume_db("SFX", gain_to_db(0.5)));
    sfx.set_volume_db(gain_to_db(0.5));
    // Player, SFX and Master each stand at one half: 0.5 * 0.5 * 0.5 = 0.125. The music player has
    // only Master's half above it.
    EXPECT_NEAR(sfx.gain(), 0.125, 1e-9);
    EXPECT_NEAR(music.gain(), 0.5, 1e-9);

    EXPECT_TRUE(engine.set_bus_mute("Master", true));
    EXPECT_EQ(sfx.gain(), 0);
    EXPECT_EQ(music.gain(), 0);
    EXPECT_NEAR(engine.bus("Master")->volume_db(), gain_to_db(0.5), 1e-9);
    EXPECT_TRUE(engine.set_bus_mute("Master", false));
    EXPECT_NEAR(sfx.gain(), 0.125, 1e-9);

    EXPECT_TRUE(engine.set_bus_mute("Music", true));
    EXPECT_EQ(music.gain(), 0);
    EXPECT_NEAR(sfx.gain(), 0.125, 1e-9);

    // Minus infinity is a valid level and gives a gain of exactly zero without a mute.
    EXPECT_TRUE(engine.set_bus_volume_db("SFX", -kInf));
    EXPECT_EQ(sfx.gain(), 0);

    EXPECT_FALSE(engine.set_bus_volume_db("Voice", 0));
    EXPECT_FALSE(engine.set_bus_mute("Voice", true));
    EXPECT_EQ(engine.bus("Voice"), nullptr);
    // Setting an unknown bus fails, but a player created for one still works and is attached to
    // Master.
    EXPECT_EQ(&engine.create_player("Voice").bus(), engine.bus("Master"));
}

INSTANTIATE_TEST_SUITE_P(Device, AudioBusChain, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "open" : "silent"; });

// The gain must reach the mixer's channel, or the sliders would move nothing.
TEST(AudioBus, mixer_channel_volume_follows_gain) {
    test::use_dummy_audio();
    AudioEngine engine;
    ASSERT_TRUE(engine.is_open());
    Player& p = engine.create_player("SFX");
    // A volume of -1 only asks SDL_mixer for the current value and changes nothing.
    EXPECT_EQ(Mix_Volume(p.channel(), -1), MIX_MAX_VOLUME);
    engine.set_bus_volume_db("Master", gain_to_db(0.5));
    EXPECT_EQ(Mix_Volume(p.channel(), -1), MIX_MAX_VOLUME / 2);
    engine.set_bus_mute("Master", true);
    EXPECT_EQ(Mix_Volume(p.channel(), -1), 0);
    engine.set_bus_mute("Master", false);
    p.set_volume_db(-80);
    // The gain is 0.0001 * 0.5, far below one step of the mixer's whole-number volume, so the
    // channel ends at 0.
    EXPECT_EQ(Mix_Volume(p.channel(), -1), 0);
    p.set_volume_db(0);
    EXPECT_EQ(Mix_Volume(p.channel(), -1), MIX_MAX_VOLUME / 2);
}

}  // namespace
}  // namespace hx::engine
