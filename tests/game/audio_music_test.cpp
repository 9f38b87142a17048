/*
 * Follows the music through screen changes, the seasons of a settlement and the lifetime of its
 * decoded tracks. Most tests change the screen or call a fade on the music, step simulated time
 * with `run`, and then read the players' volume, position and playing state. `SetUp` has to hand
 * the music to the logic before the first screen change, because the title music starts from that
 * change. Decoding happens on a worker in real time, so the tests about it wait on the wall clock
 * rather than on frames. The last tests build their own engine, to outlive it or to check how the
 * whole sound system is wired into the logic.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>

#include "core/audio.h"
#include "core/clock.h"
#include "core/config/terrain.h"
#include "core/data.h"
#include "core/io/storage.h"
#include "core/logic/logic.h"
#include "core/platform.h"
#include "core/settings.h"
#include "game/audio/audio_assets.h"
#include "game/audio/game_audio.h"
#include "game/audio/music.h"
#include "game/audio/sound_table.h"
#include "game/audio_test_fixture.h"

namespace hx::game {
namespace {

using Slot = Music::Slot;

// Members are built in the order written and destroyed in reverse. The settings need the storage,
// platform and applier, the logic needs the data and settings, and the music needs the logic, so
// moving a member up can hand out a reference to something not yet built.
struct MusicTest : test::AudioFixture {
    MemoryStorage storage;
    NullPlatform platform;
    NullSettingsApplier applier;
    FixedClock clock;
    Settings settings{storage, platform, applier, [] { return std::string("en"); }};
    Data data{storage, platform, clock};
    Logic logic{data, settings, clock};
    Music music{audio, logic, assets};

    void SetUp() override {
        test::AudioFixture::SetUp();
        clock.unix = 1767096000.0;
        clock.local_seconds = 3600;
        // Must come before the screen change: the logic reaches the music through this pointer,
        // and the change to the menu is what starts the title.
        logic.music = &music;
        logic.change_screen("menu");
    }
    const engine::Player& p(Slot s) const { return music.player(s); }
    double cf() const { return music.crossfade_time(); }

    // A fresh settlement in region `region`, its season track playing at full volume.
    void enter_settlement(int region = 1) {
        data.create_saga(GAME_TYPE_SINGLE);
        data.game()->region = region;
        logic.change_screen("game");
        // The settlement's track begins when the title has faded out, so the extra 0.05 s steps
        // just past that point. The season track is then at full volume and less than 0.1 s in.
        run(Music::TITLE_FADE + 0.05);
    }
};

TEST_F(MusicTest, starts_with_the_title_and_takes_the_crossfade_from_the_bridge) {
    EXPECT_EQ(music.title_track(), "title");
    EXPECT_TRUE(p(Music::TITLE_PLAYER).is_playing());
    EXPECT_EQ(p(Music::TITLE_PLAYER).volume_db(), 0);
    // The bridge fades in over its first half and out over its second, so one crossfade lasts half
    // its length: 10 s gives 5 s.
    EXPECT_NEAR(cf(), p(Music::BRIDGE_PLAYER).length() / 2, 1e-9);
    EXPECT_NEAR(cf(), 5.0, 1e-3) << "the bridge is ten seconds long";
    for (Slot s : {Music::BRIDGE_PLAYER, Music::TOLL_PLAYER, Music::NOISE_PLAYER, Music::SUMMER_PLAYER,
                   Music::WINTER_PLAYER})
        EXPECT_FALSE(p(s).is_playing()) << s;
    // The cast walks all six slots by number, the title, bridge, toll, noise, summer and winter
    // players.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(&music.player(static_cast<Slot>(i)).bus(), audio.bus("Music"));
    EXPECT_EQ(music.remembered_position(SUMMER), 0);
    EXPECT_EQ(music.remembered_position(WINTER), 0);
}

TEST_F(MusicTest, choice_screens_keep_the_title_music_and_the_saga_map_fades_to_its_own) {
    run(1.0);
    for (const char* screen : {"clan", "region", "difficulty", "menu"}) logic.change_screen(screen);
    run(0.5);
    // 1.0 s before the four screen changes plus 0.5 s after them; a restart on any of them would
    // leave the position at 0.5 or less.
    EXPECT_NEAR(p(Music::TITLE_PLAYER).position(), 1.5, 0.02) << "never restarted";
    EXPECT_EQ(p(Music::TITLE_PLAYER).volume_db(), 0);

    logic.change_screen("saga");
    run(Music::TITLE_FADE / 2);
    // The fade is linear in decibels, from 0 down to -80, so half the time gives -40.
    EXPECT_NEAR(p(Music::TITLE_PLAYER).volume_db(), -40, 1.5) << "a linear fade";
    // The reported track changes only when the fade has ended and the new track takes over the
    // same player, not when the screen changes.
    EXPECT_EQ(music.title_track(), "title");
    run(Music::TITLE_FADE / 2 + 0.05);
    EXPECT_EQ(music.title_track(), "saga");
    EXPECT_EQ(p(Music::TITLE_PLAYER).volume_db(), 0);
    EXPECT_LT(p(Music::TITLE_PLAYER).position(), 0.1);
    EXPECT_NE(p(Music::TITLE_PLAYER).sound(), nullptr);
}

TEST_F(MusicTest, a_quick_menu_saga_menu_ends_on_the_title_music) {
    logic.change_screen("saga");
    run(0.2);
    logic.change_screen("menu");
    // Long enough to show that the abandoned change to the saga track does not come through later
    // and that the lowered volume is back at 0 dB.
    run(2.0);
    EXPECT_EQ(music.title_track(), "title");
    EXPECT_TRUE(p(Music::TITLE_PLAYER).is_playing());
    EXPECT_EQ(p(Music::TITLE_PLAYER).volume_db(), 0);
}

TEST_F(MusicTest, a_settlement_plays_its_region_and_season_and_the_menu_brings_the_title_back) {
    const auto* region = Config::region_of(2);
    ASSERT_NE(region, nullptr);
    enter_settlement(2);
    EXPECT_EQ(music.title_track(), "");
    EXPECT_FALSE(p(Music::TITLE_PLAYER).is_playing());
    ASSERT_NE(p(Music::SUMMER_PLAYER).sound(), nullptr);
    // Only the stem of the configured name is looked for, so the folder and the extension of the
    // resolved file do not matter.
    EXPECT_NE(
        p(Music::SUMMER_PLAYER).sound()->path().find(std::filesystem::path(region->music).stem().string()),
        std::string::npos);
    EXPECT_TRUE(p(Music::SUMMER_PLAYER).is_playing());
    EXPECT_EQ(p(Music::SUMMER_PLAYER).volume_db(), 0);
    EXPECT_LT(p(Music::SUMMER_PLAYER).position(), 0.1);

    music.fade_to_winter();
    run(cf() / 2);  // the player leaves halfway into the bridge
    logic.change_screen("menu");
    // No frame has run since the screen change: the settlement's players stop within the call
    // itself instead of fading.
    EXPECT_FALSE(p(Music::SUMMER_PLAYER).is_playing());
    EXPECT_FALSE(p(Music::WINTER_PLAYER).is_playing());
    EXPECT_FALSE(p(Music::BRIDGE_PLAYER).is_playing());
    // The title player was silent in the settlement: no fade to wait for.
    EXPECT_EQ(music.title_track(), "title");
    EXPECT_TRUE(p(Music::TITLE_PLAYER).is_playing());
    EXPECT_EQ(p(Music::TITLE_PLAYER).volume_db(), 0);
    EXPECT_EQ(p(Music::TITLE_PLAYER).position(), 0) << "the title from its start";
    // Two crossfade lengths cover everything that was left of the interrupted one, including the
    // moment when winter would have started.
    run(cf() * 2);
    EXPECT_FALSE(p(Music::WINTER_PLAYER).is_playing()) << "the interrupted crossfade starts nothing";
    EXPECT_EQ(p(Music::TITLE_PLAYER).volume_db(), 0);
}

TEST_F(MusicTest, a_settlement_loaded_in_winter_starts_the_winter_track) {
    data.create_saga(GAME_TYPE_SINGLE);
    data.game()->region = 0;
    // Set before the screen change, since entering the settlement picks the track from the season
    // at that moment.
    data.game()->season = WINTER;
    logic.change_screen("game");
    run(Music::TITLE_FADE + 0.05);
    EXPECT_TRUE(p(Music::WINTER_PLAYER).is_playing());
    EXPECT_FALSE(p(Music::SUMMER_PLAYER).is_playing());
}

// The year's four crossfades, step by step, with the curves in decibels.
TEST_F(MusicTest, the_year_crossfades_through_bridge_toll_and_noise_back_to_summer) {
    enter_settlement();
    run(1.0);
    // Summer keeps playing while it fades, so the position remembered when it stops is this one
    // plus a whole crossfade, about 5 s later.
    double summer_at = p(Music::SUMMER_PLAYER).position();

    music.fade_to_winter();
    EXPECT_TRUE(p(Music::BRIDGE_PLAYER).is_playing());
    EXPECT_EQ(p(Music::BRIDGE_PLAYER).volume_db(), -80);
    run(cf() / 2);
    // The curves are not linear: a linear fade would be at -40 here. A quadratic one gives 80 ×
    // 0.5² = 20 dB below full, for the falling and the rising player alike.
    EXPECT_NEAR(p(Music::SUMMER_PLAYER).volume_db(), -20, 1.5) << "fading out starts slowly";
    EXPECT_NEAR(p(Music::BRIDGE_PLAYER).volume_db(), -20, 1.5) << "fading in ends slowly";
    EXPECT_FALSE(p(Music::WINTER_PLAYER).is_playing());
    // Steps just past the end of the first half, where summer stops, its position is stored and
    // winter starts. Winter has only begun to rise, hence below -60, while the bridge has barely
    // left its peak.
    run(cf() / 2 + 0.02);
    EXPECT_FALSE(p(Music::SUMMER_PLAYER).is_playing());
    EXPECT_NEAR(music.remembered_position(SUMMER), summer_at + cf(), 0.05);
    EXPECT_TRUE(p(Music::WINTER_PLAYER).is_playing());
    EXPECT_LT(p(Music::WINTER_PLAYER).volume_db(), -60);
    EXPECT_NEAR(p(Music::BRIDGE_PLAYER).volume_db(), 0, 0.5);
    run(cf() / 2);
    EXPECT_NEAR(p(Music::BRIDGE_PLAYER).volume_db(), -20, 1.5);
    EXPECT_NEAR(p(Music::WINTER_PLAYER).volume_db(), -20, 1.5);
    run(cf() / 2 + 0.02);
    EXPECT_FALSE(p(Music::BRIDGE_PLAYER).is_playing());
    EXPECT_EQ(p(Music::WINTER_PLAYER).volume_db(), 0);

    run(1.0);
    music.fade_to_toll();
    EXPECT_TRUE(p(Music::TOLL_PLAYER).is_playing());
    // No frame runs between the call and this reading, so it is still winter's position at the
    // start of the fade.
    double winter_at = p(Music::WINTER_PLAYER).position();
    run(Music::TOLL_FADE + 0.02);
    EXPECT_FALSE(p(Music::WINTER_PLAYER).is_playing());
    EXPECT_NEAR(music.remembered_position(WINTER), winter_at + Music::TOLL_FADE, 0.05);
    EXPECT_EQ(p(Music::TOLL_PLAYER).volume_db(), 0);

    run(0.6);
    double toll_at = p(Music::TOLL_PLAYER).position();
    music.fade_to_noise();
    // The noise takes over the toll's position instead of starting at 0, which keeps the two
    // aligned while both are heard.
    EXPECT_NEAR(p(Music::NOISE_PLAYER).position(), toll_at, 1e-9) << "the two run in step";
    run(Music::NOISE_FADE + 0.02);
    EXPECT_FALSE(p(Music::TOLL_PLAYER).is_playing());
    EXPECT_EQ(p(Music::NOISE_PLAYER).volume_db(), 0);

    music.fade_to_summer();
    // Summer picks up where the fade to winter cut it off, and does so at once, before any frame.
    EXPECT_NEAR(p(Music::SUMMER_PLAYER).position(), music.remembered_position(SUMMER), 1e-9);
    // The way back to summer takes half a crossfade, 2.5 s with the ten-second bridge, and uses no
    // bridge.
    run(cf() / 2 + 0.02);
    EXPECT_FALSE(p(Music::NOISE_PLAYER).is_playing());
    EXPECT_TRUE(p(Music::SUMMER_PLAYER).is_playing());
    EXPECT_EQ(p(Music::SUMMER_PLAYER).volume_db(), 0);
}

TEST_F(MusicTest, the_rules_year_drives_the_crossfades) {
    enter_settlement();
    data.game()->turn = 5;
    // The fade is not called here: ending the turn changes the season, and the rules start the
    // bridge through the logic's music pointer.
    logic.winter().end_turn();  // moon 6: winter
    ASSERT_EQ(data.game()->season, WINTER);
    EXPECT_TRUE(p(Music::BRIDGE_PLAYER).is_playing());
    run(cf() * 2 + 0.05);
    EXPECT_TRUE(p(Music::WINTER_PLAYER).is_playing());
    data.game()->turn = 11;
    logic.winter().end_turn();  // moon 0: the toll is due
    EXPECT_TRUE(p(Music::TOLL_PLAYER).is_playing());
    run(Music::TOLL_FADE + 0.05);
    EXPECT_FALSE(p(Music::WINTER_PLAYER).is_playing());
    logic.winter().handle_winter();  // paid: back to summer
    EXPECT_TRUE(p(Music::SUMMER_PLAYER).is_playing());
    // This time the fade to summer starts from the toll, because the noise was never played; the
    // toll has to be faded out just as the noise is elsewhere.
    run(cf() / 2 + 0.05);
    EXPECT_FALSE(p(Music::TOLL_PLAYER).is_playing())
        << "a winter settled without a roll leaves no toll music";
    EXPECT_EQ(p(Music::SUMMER_PLAYER).volume_db(), 0);
}

TEST_F(MusicTest, remembered_positions_carry_over_to_the_next_settlement) {
    enter_settlement(0);
    run(1.0);
    music.fade_to_winter();
    // One crossfade takes summer into the bridge and the second takes the bridge into winter,
    // which already plays during the second.
    run(cf() * 2 + 0.05);
    run(1.5);
    music.fade_to_toll();
    run(Music::TOLL_FADE + 0.05);
    double summer = music.remembered_position(SUMMER);
    double winter = music.remembered_position(WINTER);
    // Summer has played about 1 s alone and 5 s under the bridge, some 6 s in all, so the limit
    // leaves ample room. Winter has about 5 s under the bridge, 1.5 s alone and the toll fade.
    EXPECT_GT(summer, 2.5);
    EXPECT_GT(winter, 2.0);

    logic.change_screen("menu");
    run(1.0);
    // A different region from the first settlement's: positions are remembered by season, not by
    // track, so they carry over to another region's music.
    enter_settlement(3);
    EXPECT_LT(p(Music::SUMMER_PLAYER).position(), 0.1) << "a new settlement starts its season track afresh";
    EXPECT_EQ(music.remembered_position(SUMMER), summer);
    music.fade_to_winter();
    // Winter starts when the first crossfade ends, so 0.02 s later it has hardly moved from the
    // remembered position.
    run(cf() + 0.02);
    EXPECT_NEAR(p(Music::WINTER_PLAYER).position(), winter, 0.05)
        << "winter resumes where the last one was cut";
}

TEST_F(MusicTest, leaving_after_the_roll_stops_the_noise_too) {
    enter_settlement();
    music.fade_to_winter();
    run(cf() * 2 + 0.05);
    music.fade_to_toll();
    run(Music::TOLL_FADE + 0.05);
    music.fade_to_noise();
    run(Music::NOISE_FADE + 0.05);
    ASSERT_TRUE(p(Music::NOISE_PLAYER).is_playing());
    logic.change_screen("menu");
    EXPECT_FALSE(p(Music::NOISE_PLAYER).is_playing());
    EXPECT_FALSE(p(Music::TOLL_PLAYER).is_playing());
}

// Each region's track is tens of megabytes decoded: a run that settles every region twice must
// hold no more sounds on the title screen than it did before the first settlement.
TEST_F(MusicTest, a_regions_track_goes_with_its_settlement) {
    run(0.5);
    // The baseline that each return to a title screen is compared with, so it must be taken before
    // any region's track is loaded.
    const std::size_t on_title = audio.live_sounds();
    // Twelve rounds visit regions 0 to 5 twice, leaving by the saga map on even rounds and by the
    // menu on odd ones.
    for (int i = 0; i < 12; ++i) {
        enter_settlement(i % 6);
        std::shared_ptr<const engine::Sound> track = p(Music::SUMMER_PLAYER).sound();
        ASSERT_NE(track, nullptr) << "region " << i % 6;
        EXPECT_NE(track->chunk(), nullptr) << "decoded to be heard";
        // Watches the sound without owning it. The strong pointer has to be reset before leaving,
        // or the test itself would keep the track alive and the check below would fail.
        std::weak_ptr<const engine::Sound> watched = track;
        track.reset();
        logic.change_screen(i % 2 ? "menu" : "saga");
        run(Music::TITLE_FADE + 0.05);
        EXPECT_TRUE(watched.expired()) << "region " << i % 6 << " still held after its settlement";
        EXPECT_EQ(audio.live_sounds(), on_title) << "after settlement " << i + 1;
    }
    logic.change_screen("menu");
    run(Music::TITLE_FADE + 0.05);
    EXPECT_EQ(audio.live_sounds(), on_title);
}

// Real time without frames, as a loaded machine may give the decoding worker, until `done` holds or
// ten seconds went by.
bool within_real_time(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Asked once more after the loop, so a condition that came true during the last sleep still
    // counts.
    return done();
}

// A track is a quarter of a second of decoding: the one that follows a fade is decoded during it,
// off the frames, so it is heard from its first note when it starts.
TEST_F(MusicTest, the_track_after_a_fade_is_decoded_during_it_and_heard_from_its_start) {
    const struct {
        const char* screen;
        Slot player;
        std::string_view track;  // empty: the region's
    } cases[] = {
        {"saga", Music::TITLE_PLAYER, MUSIC_SAGA},
        {"game", Music::SUMMER_PLAYER, {}},
    };
    for (const auto& c : cases) {
        logic.change_screen("menu");
        run(Music::TITLE_FADE + 0.05);
        // Each poll also runs one frame, so simulated time moves while the worker gets real time.
        // The title has to be audible before the case begins, or there would be no fade to decode
        // under.
        ASSERT_TRUE(within_real_time([&] {
            run(1.0 / 60);
            return !p(Music::TITLE_PLAYER).waiting_for_samples();
        }));
        run(0.5);
        data.create_saga(GAME_TYPE_SINGLE);
        data.game()->region = 3;
        logic.change_screen(c.screen);
        // The summer player already holds the region's sound while the title is fading. For the
        // saga track the test loads the same path and later expects the very same object in the
        // player, so repeated loads must share a sound.
        auto track = c.track.empty() ? p(Music::SUMMER_PLAYER).sound()
                                     : audio.load(resolve_audio_asset(assets, c.track));
        ASSERT_NE(track, nullptr) << c.screen;
        // Only real time passes here and no frame is run, so the fade stands still. The decoding
        // must therefore have been started by the screen change, not by the first play.
        EXPECT_TRUE(within_real_time([&] { return track->ready(); }))
            << c.screen << ": decoded before it plays, while the frames go on";
        run(Music::TITLE_FADE + 0.05);
        EXPECT_EQ(p(c.player).sound(), track) << c.screen;
        EXPECT_TRUE(p(c.player).is_playing()) << c.screen;
        EXPECT_FALSE(p(c.player).waiting_for_samples()) << c.screen << ": heard from its first note";
        EXPECT_LT(p(c.player).position(), 0.1) << c.screen;
    }
}

// An engine that goes while a track decodes on its worker waits for it before the mixer closes.
TEST(MusicTrackLifetime, an_engine_going_while_a_track_decodes_waits_for_it) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Declared outside the block so that the sound outlives the engine and can be questioned after
    // the engine is destroyed.
    std::shared_ptr<const engine::Sound> track;
    {
        engine::AudioEngine audio;
        ASSERT_TRUE(audio.is_open());
        track = audio.load(test::built_audio_assets() / "music" / "title.ogg");
        ASSERT_NE(track, nullptr);
        // Starts the decoding, and the engine is destroyed right after, most likely with the
        // worker still busy. The destructor has to wait for it.
        audio.prepare(track);
    }
    EXPECT_TRUE(track->ready()) << "settled before the mixer closed";
}

// A track first played after the mixer is gone (its holder outlived the engine) stays silent.
TEST(MusicTrackLifetime, a_track_decoded_after_its_engine_is_gone_is_silent) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::shared_ptr<const engine::Sound> track;
    {
        engine::AudioEngine audio;
        ASSERT_TRUE(audio.is_open());
        track = audio.load(test::built_audio_assets() / "music" / "bridge.ogg");
        ASSERT_NE(track, nullptr);
        ASSERT_FALSE(track->is_decoded()) << "an Ogg track is decoded on its first play";
    }
    // The length is known without decoding, so it can be read with the engine gone; the samples
    // can no longer be made, so `chunk` returns null.
    EXPECT_NEAR(track->length(), 10.0, 0.01);
    EXPECT_EQ(track->chunk(), nullptr);
}

TEST_F(MusicTest, the_settlement_over_mute_silences_only_the_music_bus) {
    // Calls the mute through the base class, the interface that does not belong to this
    // namespace's own music type.
    hx::Music& seam = music;
    seam.set_muted(true);
    EXPECT_TRUE(audio.bus("Music")->muted());
    // The gain is what remains after the buses are applied, so it drops to 0 although the player's
    // own volume is untouched.
    EXPECT_EQ(p(Music::TITLE_PLAYER).gain(), 0);
    EXPECT_FALSE(audio.bus("SFX")->muted());
    EXPECT_FALSE(audio.bus("Master")->muted());
    seam.set_muted(false);
    EXPECT_GT(p(Music::TITLE_PLAYER).gain(), 0);
}

}  // namespace
}  // namespace hx::game

namespace hx::game {
namespace {

// What the window does at start: sound built before the settings, wired into Logic after it.
TEST(GameAudioTest, attach_wires_the_effects_and_music_into_logic) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Declared first so that it is destroyed last: the settings hold its applier and the logic
    // holds pointers to its effects and music.
    GameAudio sound;
    MemoryStorage storage;
    NullPlatform platform;
    FixedClock clock;
    Settings settings{storage, platform, sound.applier(), [] { return std::string("en"); }};
    // The settings apply their levels while being built, so the master bus is already at half
    // level, about -6.02 dB, before `attach` is called.
    EXPECT_NEAR(sound.engine().bus("Master")->volume_db(), 20 * std::log10(0.5), 1e-9);
    Data data{storage, platform, clock};
    Logic logic{data, settings, clock};
    sound.attach(logic, clock, test::built_audio_assets());
    ASSERT_EQ(logic.sfx, sound.sfx());
    ASSERT_EQ(logic.music, sound.music());
    EXPECT_EQ(sound.music()->title_track(), "title");
    clock.msec = 1000;
    logic.sfx->play("yield");
    EXPECT_TRUE(sound.sfx()->player(0).is_playing());
    logic.change_screen("saga");
    // One step of a whole second is enough to finish the title fade and swap the track.
    sound.update(1.0);
    EXPECT_EQ(sound.music()->title_track(), "saga");
}

}  // namespace
}  // namespace hx::game
