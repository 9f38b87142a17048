#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "core/session.h"
#include "core/temp_dir.h"
#include "engine/app.h"
#include "game/audio/audio_assets.h"
#include "game/audio_test_fixture.h"
#include "game/game_app.h"

namespace hx::game {
namespace {

GameOptions windowed(const std::string& data_dir) {
    GameOptions options;
    options.windowed = true;
    options.data_dir = data_dir;
    options.vsync = false;
    options.width = 640;
    options.height = 360;
    return options;
}

// Nothing that may be slow or fail (the sound device, decoding the sounds) stands before the first
// picture: until its frames are up the rules talk to the silent stand-ins.
TEST(GameAppStart, sound_is_wired_only_a_moment_after_the_picture_is_on_screen) {
    test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(game.start(windowed(dir.path())));
    Logic& logic = game.session().logic;
    Sfx* stand_in_sfx = logic.sfx;
    Music* stand_in_music = logic.music;
    ASSERT_NE(stand_in_sfx, nullptr);
    for (int frame = 0; frame < engine::App::SHOWN_AFTER_FRAMES; ++frame) ASSERT_TRUE(game.frame(1.0 / 60));
    EXPECT_EQ(logic.sfx, stand_in_sfx) << "the picture has only just been shown";
    const auto shown = std::chrono::steady_clock::now();
    while (logic.sfx == stand_in_sfx && std::chrono::steady_clock::now() - shown < std::chrono::seconds(3)) {
        ASSERT_TRUE(game.frame(1.0 / 60));
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - shown).count();
    EXPECT_NE(logic.sfx, stand_in_sfx);
    EXPECT_NE(logic.music, stand_in_music);
    EXPECT_GE(waited, GameApp::SOUND_AFTER_SECONDS);
    Sfx* wired = logic.sfx;
    ASSERT_TRUE(game.frame(1.0 / 60));
    EXPECT_EQ(logic.sfx, wired) << "wired once";
}

// The music is minutes of Ogg Vorbis: the crossfades take the bridge's length from its pages, and
// only the track that plays is decoded.
using AudioAtStart = test::AudioFixture;

TEST_F(AudioAtStart, with_a_device_a_track_is_decoded_only_when_it_plays) {
    auto bridge = audio.load(resolve_audio_asset(assets, "music/bridge.ogg"));
    auto title = audio.load(resolve_audio_asset(assets, "music/title.ogg"));
    ASSERT_NE(bridge, nullptr);
    ASSERT_NE(title, nullptr);
    EXPECT_GT(bridge->length(), 1.0);
    EXPECT_FALSE(bridge->is_decoded()) << "its length needs no decoding";
    EXPECT_FALSE(title->is_decoded());
    engine::Player& player = audio.create_player("Music");
    player.set_sound(title);
    player.play();
    EXPECT_TRUE(title->is_decoded());
    ASSERT_NE(title->chunk(), nullptr);
    EXPECT_NEAR(title->length(),
                static_cast<double>(title->chunk()->alen) / title->frame_bytes() / title->rate(), 1e-9);
    EXPECT_FALSE(bridge->is_decoded());
}

TEST(GameAppStart, without_its_data_the_game_says_where_it_looked_and_does_not_start) {
    test::TempDir dir;
    test::TempDir empty;
    const char* before = std::getenv("HEXSTEAD_ASSETS");
    const std::string saved = before ? before : "";
    ::setenv("HEXSTEAD_ASSETS", empty.path().c_str(), 1);
    testing::internal::CaptureStderr();
    bool started = false;
    {
        GameApp game;
        started = game.start(windowed(dir.path()));
    }
    const std::string said = testing::internal::GetCapturedStderr();
    if (before)
        ::setenv("HEXSTEAD_ASSETS", saved.c_str(), 1);
    else
        ::unsetenv("HEXSTEAD_ASSETS");
    EXPECT_FALSE(started);
    EXPECT_NE(said.find(empty.path()), std::string::npos) << said;
    EXPECT_NE(said.find("i18n/en.po"), std::string::npos) << said;
}

}  // namespace
}  // namespace hx::game
