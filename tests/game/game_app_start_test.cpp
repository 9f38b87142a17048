#include <gtest/gtest.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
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
// picture: until its frames are up the rules talk to the silent stand-ins, and the sound comes a
// moment later, counted in frames so a loaded machine cannot move it.
TEST(GameAppStart, sound_is_wired_only_a_moment_after_the_picture_is_on_screen) {
    test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(game.start(windowed(dir.path())));
    Logic& logic = game.session().logic;
    Sfx* stand_in_sfx = logic.sfx;
    Music* stand_in_music = logic.music;
    ASSERT_NE(stand_in_sfx, nullptr);
    bool shown = false;
    auto watch = game.app().picture_shown.connect([&] { shown = true; });
    int frames = 0;
    while (!shown && frames < 10) {
        ASSERT_TRUE(game.frame(1.0 / 60));
        ++frames;
        EXPECT_EQ(logic.sfx, stand_in_sfx) << "frame " << frames << ", the picture is not up before it";
    }
    ASSERT_TRUE(shown);
    EXPECT_EQ(frames, engine::App::SHOWN_AFTER_FRAMES);
    // The moment, in frames of a 60 Hz screen; one more for the rounding of the sum.
    const int moment = static_cast<int>(std::lround(GameApp::SOUND_AFTER_SECONDS * 60));
    int after = 0;
    while (logic.sfx == stand_in_sfx && after <= moment + 1) {
        ASSERT_TRUE(game.frame(1.0 / 60));
        ++after;
    }
    EXPECT_NE(logic.sfx, stand_in_sfx);
    EXPECT_NE(logic.music, stand_in_music);
    EXPECT_GE(after, moment) << "the picture stands a moment before the sound starts";
    EXPECT_LE(after, moment + 1);
    Sfx* wired = logic.sfx;
    Music* wired_music = logic.music;
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(game.frame(1.0 / 60));
    EXPECT_EQ(logic.sfx, wired) << "wired once";
    EXPECT_EQ(logic.music, wired_music);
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
    // Decoded off the frame: the frames go on until the samples are in.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (player.waiting_for_samples() && std::chrono::steady_clock::now() < until) {
        audio.update(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(player.waiting_for_samples());
    EXPECT_TRUE(title->is_decoded());
    ASSERT_NE(title->chunk(), nullptr);
    EXPECT_NEAR(title->length(),
                static_cast<double>(title->chunk()->alen) / title->frame_bytes() / title->rate(), 1e-9);
    EXPECT_FALSE(bridge->is_decoded());
}

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
// A block of its own, written to so that the compiler keeps it.
volatile char* take(std::size_t bytes) {
    auto* p = static_cast<volatile char*>(std::malloc(bytes));
    if (p != nullptr) {
        p[0] = 1;
        p[bytes - 1] = 1;
    }
    return p;
}

// Music and pictures of megabytes come and go all hour: each must go back to the system when freed,
// even after a larger one was freed before it (which would move glibc's own threshold past it).
TEST(GameAppStart, large_blocks_are_mapped_on_their_own_after_a_larger_one_was_freed) {
    test::TempDir dir;
    GameApp game;
    ASSERT_TRUE(game.start(windowed(dir.path())));
    // Larger than all the heap holds free, so that no hole of earlier tests can take it.
    const std::size_t block = std::max<std::size_t>(GameApp::LARGE_BLOCK_BYTES * 2,
                                                    mallinfo2().fordblks + GameApp::LARGE_BLOCK_BYTES);
    // glibc moves its threshold only past freed blocks of up to 32 MB.
    if (block * 2 > (32u << 20))
        GTEST_SKIP() << "the heap holds too much free memory here; run the test alone";
    std::free(const_cast<char*>(take(block * 2)));
    const std::size_t mapped = mallinfo2().hblks;
    volatile char* track = take(block);
    EXPECT_EQ(mallinfo2().hblks, mapped + 1) << "a block of " << block << " bytes comes from the heap";
    std::free(const_cast<char*>(track));
    EXPECT_EQ(mallinfo2().hblks, mapped);
}
#endif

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
