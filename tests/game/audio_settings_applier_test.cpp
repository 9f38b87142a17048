/*
 * Checks that stored settings take effect outside the settings object: in the bus volumes, the
 * language of the texts and the full-screen state. A value goes from `Settings` through the
 * applier to the engine's buses, and from there into each player's gain and its mixer channel, so
 * the tests read it at several of these points. Building the settings already applies the current
 * values, which is why each test does that first.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/config/constants.h"
#include "core/io/storage.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/text/translation.h"
#include "engine/audio/audio_engine.h"
#include "game/settings_applier.h"

namespace hx::game {
namespace {

// The engine is declared before the applier and the players because they refer to it. The players
// are references to objects created by the engine, one on each of the two lower buses.
struct SettingsApplierTest : ::testing::Test {
    // Runs inside the initializer of `audio`, so the driver variable is set before the engine
    // opens its device; `SetUp` would be too late. A driver already chosen in the environment is
    // kept.
    static engine::AudioEngine::Options dummy_device() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        return {};
    }
    engine::AudioEngine audio{dummy_device()};
    WindowSettingsApplier applier{audio};
    MemoryStorage storage;
    NullPlatform platform;
    engine::Player& sfx_player = audio.create_player("SFX");
    engine::Player& music_player = audio.create_player("Music");

    // The translation layer is shared by the whole process, so a language left behind would leak
    // into later tests.
    void TearDown() override { translation().set_locale("en"); }
    Settings make_settings() {
        return Settings(storage, platform, applier, [] { return std::string("en"); });
    }
    // A volume of -1 makes SDL_mixer report the channel's volume without changing it.
    int channel_volume(const engine::Player& p) const { return Mix_Volume(p.channel(), -1); }
};

TEST_F(SettingsApplierTest, start_applies_the_default_levels_in_decibels) {
    Settings settings = make_settings();
    EXPECT_NEAR(audio.bus("Master")->volume_db(), 20 * std::log10(0.5), 1e-9);
    EXPECT_NEAR(audio.bus("Music")->volume_db(), 20 * std::log10(0.75), 1e-9);
    EXPECT_NEAR(audio.bus("SFX")->volume_db(), 0, 1e-12);
    EXPECT_NEAR(sfx_player.gain(), 0.5, 1e-9);
    // Levels multiply along the buses: 0.5 for the master times 0.75 for the music.
    EXPECT_NEAR(music_player.gain(), 0.375, 1e-9);
    // Half of the mixer's full volume of 128.
    EXPECT_EQ(channel_volume(sfx_player), 64);
}

TEST_F(SettingsApplierTest, a_level_of_zero_silences_the_bus_and_one_is_zero_decibels) {
    Settings settings = make_settings();
    struct Case {
        const char* key;
        const char* bus;
        double level;
        double db;
    };
    // The decibel value of level 0, since 20 × log10(0) is minus infinity; level 0.1 gives -20.
    const double silent = -std::numeric_limits<double>::infinity();
    for (const Case& c :
         {Case{"volume_sound", "SFX", 0.0, silent}, Case{"volume_sound", "SFX", 1.0, 0.0},
          Case{"volume_music", "Music", 0.0, silent}, Case{"volume_music", "Music", 0.1, -20.0},
          Case{"volume_master", "Master", 1.0, 0.0}, Case{"volume_master", "Master", 0.0, silent}}) {
        ASSERT_TRUE(settings.save("audio", c.key, c.level)) << c.key;
        // Infinite values need an exact comparison, as the difference of two equal infinities is
        // not a number and would fail `EXPECT_NEAR`.
        if (std::isinf(c.db)) {
            EXPECT_EQ(audio.bus(c.bus)->volume_db(), c.db) << c.key << " " << c.level;
        } else {
            EXPECT_NEAR(audio.bus(c.bus)->volume_db(), c.db, 1e-9) << c.key << " " << c.level;
        }
    }
    // Master at 0 now: not a sample gets through, whatever the other buses say.
    EXPECT_EQ(sfx_player.gain(), 0);
    EXPECT_EQ(channel_volume(sfx_player), 0);
    EXPECT_EQ(channel_volume(music_player), 0);
    ASSERT_TRUE(settings.save("audio", "volume_master", 1.0));
    // Every save persists across the cases, so the sound bus is still at 1 and the music bus at
    // 0.1 once the master is back.
    EXPECT_EQ(channel_volume(sfx_player), MIX_MAX_VOLUME);
    EXPECT_NEAR(music_player.gain(), 0.1, 1e-9);
}

TEST_F(SettingsApplierTest, losing_focus_mutes_everything_and_regaining_it_restores_the_levels) {
    Settings settings = make_settings();
    ASSERT_TRUE(settings.save("audio", "volume_sound", 0.8));
    std::string file = settings.file_text();
    settings.set_window_focused(false);
    EXPECT_TRUE(audio.bus("Master")->muted());
    EXPECT_EQ(sfx_player.gain(), 0);
    EXPECT_EQ(music_player.gain(), 0);
    EXPECT_EQ(channel_volume(sfx_player), 0);
    // Muting is a flag beside the volume. The level and the settings file stay as they were, so
    // regaining focus needs no stored copy.
    EXPECT_NEAR(audio.bus("Master")->volume_db(), 20 * std::log10(0.5), 1e-9) << "the stored level stays";
    EXPECT_EQ(settings.user.audio.volume_sound, 0.8);
    EXPECT_EQ(settings.file_text(), file);
    settings.set_window_focused(true);
    EXPECT_FALSE(audio.bus("Master")->muted());
    // 0.8 for the sound bus times the default master level of 0.5.
    EXPECT_NEAR(sfx_player.gain(), 0.4, 1e-9);
}

TEST_F(SettingsApplierTest, the_language_reaches_the_translation_layer) {
    Settings settings = make_settings();
    EXPECT_EQ(translation().locale(), "en");
    for (std::size_t i = 1; i < Config::locales.size(); ++i) {
        // The setting stores an index into the list of locales, while the translation layer is
        // given that entry's key.
        ASSERT_TRUE(settings.save("general", "locale", static_cast<int>(i)));
        EXPECT_EQ(translation().locale(), Config::locales[i].key) << i;
    }
}

TEST_F(SettingsApplierTest, full_screen_reaches_the_window_also_when_it_comes_later) {
    Settings settings = make_settings();
    EXPECT_TRUE(applier.fullscreen()) << "applied at start, before any window";
    std::vector<bool> seen;
    applier.set_fullscreen_handler([&](bool on) { seen.push_back(on); });
    EXPECT_TRUE(settings.handle_action("toggle_fullscreen"));
    EXPECT_TRUE(settings.handle_action("toggle_fullscreen"));
    // The first `true` comes from installing the handler, which is told the current state at once;
    // the two toggles add `false` and `true`.
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(settings.user.video.fullscreen);
}

}  // namespace
}  // namespace hx::game
