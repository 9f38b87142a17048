#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "core/temp_dir.h"
#include "engine/audio/audio_engine.h"
#include "engine/audio_test_support.h"

namespace hx::engine {
namespace {

// Every case runs with the dummy device open and with no device: the timing must not differ.
class AudioPlayer : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        test::use_dummy_audio();
        test::write_test_wav(dir.file("two.wav"), 2.0);
        engine = std::make_unique<AudioEngine>(AudioEngine::Options{.open_device = GetParam()});
    }
    bool device_playing(const Player& p) const { return engine->is_open() && Mix_Playing(p.channel()) != 0; }

    test::TempDir dir;
    std::unique_ptr<AudioEngine> engine;
};

TEST_P(AudioPlayer, reads_the_length_of_a_wav_and_caches_it) {
    auto sound = engine->load(dir.file("two.wav"));
    ASSERT_NE(sound, nullptr);
    EXPECT_NEAR(sound->length(), 2.0, 1e-3);
    EXPECT_EQ(engine->load(dir.file("two.wav")), sound);
    EXPECT_EQ(engine->load(dir.file("missing.wav")), nullptr);
    EXPECT_EQ(GetParam(), sound->chunk() != nullptr);
}

// The cache shares a sound with everyone who asks while one of them holds it, and forgets it with
// the last holder: decoded music is too large to keep for a file nobody plays any more.
TEST_P(AudioPlayer, a_sound_is_shared_while_held_and_goes_with_its_last_holder) {
    test::write_test_wav(dir.file("one.wav"), 1.0);
    auto two = engine->load(dir.file("two.wav"));
    Player& p = engine->create_player("Music");
    p.set_sound(engine->load(dir.file("one.wav")));
    EXPECT_EQ(engine->live_sounds(), 2u);
    std::weak_ptr<const Sound> watched = p.sound();
    EXPECT_EQ(engine->load(dir.file("one.wav")), p.sound()) << "held by the player: the same sound";

    p.set_sound(nullptr);
    EXPECT_TRUE(watched.expired()) << "the player was its last holder";
    EXPECT_EQ(engine->live_sounds(), 1u);
    two.reset();
    EXPECT_EQ(engine->live_sounds(), 0u);

    auto again = engine->load(dir.file("two.wav"));
    ASSERT_NE(again, nullptr) << "read again when asked for again";
    EXPECT_NEAR(again->length(), 2.0, 1e-3);
    EXPECT_EQ(GetParam(), again->chunk() != nullptr);
    EXPECT_EQ(engine->live_sounds(), 1u);
}

// A loop resumed part way plays a turned copy of its sound: one sound's worth of samples, given back
// when it stops. Music resumes so at every change of season.
TEST_P(AudioPlayer, a_loop_resumed_part_way_holds_one_copy_of_its_sound_until_it_stops) {
    auto sound = engine->load(dir.file("two.wav"));
    Player& p = engine->create_player("Music");
    p.set_sound(sound);
    p.set_loop(true);
    for (double from : {0.5, 1.5}) {
        p.play(from);
        EXPECT_TRUE(p.is_playing());
        const std::size_t copy = GetParam() ? sound->chunk()->alen : 0;
        EXPECT_EQ(p.own_bytes(), copy) << "from " << from << (GetParam() ? "" : ", without a device");
    }
    p.play(0);
    EXPECT_EQ(p.own_bytes(), 0u) << "from the start the mixer loops the sound itself";
    p.play(1.0);
    p.stop();
    EXPECT_EQ(p.own_bytes(), 0u);
}

TEST_P(AudioPlayer, plays_to_its_end_once_and_gives_notice) {
    Player& p = engine->create_player("SFX");
    int finished = 0;
    p.on_finished = [&] { ++finished; };
    p.play();
    EXPECT_FALSE(p.is_playing()) << "no sound, nothing plays";
    p.set_sound(engine->load(dir.file("two.wav")));
    p.play();
    ASSERT_TRUE(p.is_playing());
    EXPECT_EQ(GetParam(), device_playing(p));
    engine->update(0.5);
    engine->update(0.75);
    EXPECT_NEAR(p.position(), 1.25, 1e-9);
    engine->update(0.8);
    EXPECT_FALSE(p.is_playing());
    EXPECT_EQ(p.position(), 0);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(device_playing(p));
    engine->update(5);
    EXPECT_EQ(finished, 1);
}

TEST_P(AudioPlayer, stop_gives_no_notice_and_a_restart_cuts_the_old_play) {
    Player& p = engine->create_player("SFX");
    int finished = 0;
    p.on_finished = [&] { ++finished; };
    p.set_sound(engine->load(dir.file("two.wav")));
    p.play();
    engine->update(1.5);
    p.play();  // from the start again
    EXPECT_EQ(p.position(), 0);
    engine->update(1.5);
    EXPECT_TRUE(p.is_playing());
    p.stop();
    EXPECT_FALSE(p.is_playing());
    EXPECT_FALSE(device_playing(p));
    engine->update(5);
    EXPECT_EQ(finished, 0);
}

TEST_P(AudioPlayer, starts_part_way_and_a_loop_wraps_without_finishing) {
    Player& p = engine->create_player("Music");
    int finished = 0;
    p.on_finished = [&] { ++finished; };
    p.set_sound(engine->load(dir.file("two.wav")));
    p.set_loop(true);
    p.play(1.5);
    EXPECT_NEAR(p.position(), 1.5, 1e-9);
    EXPECT_EQ(GetParam(), device_playing(p));
    engine->update(1.0);
    EXPECT_NEAR(p.position(), 0.5, 1e-9);
    EXPECT_TRUE(p.is_playing());
    EXPECT_EQ(GetParam(), device_playing(p)) << "after the part-way start the whole sound loops";
    engine->update(4.25);
    EXPECT_NEAR(p.position(), 0.75, 1e-9);
    p.play(5.0);  // a looping player wraps a start beyond the end
    EXPECT_NEAR(p.position(), 1.0, 1e-9);
    EXPECT_EQ(finished, 0);

    p.set_loop(false);
    p.play(3.0);  // beyond the end of a one-shot: nothing left to play
    EXPECT_FALSE(p.is_playing());
    p.play(-2.0);
    EXPECT_EQ(p.position(), 0);
}

TEST_P(AudioPlayer, changing_the_sound_stops_the_player) {
    test::write_test_wav(dir.file("one.wav"), 1.0);
    Player& p = engine->create_player("SFX");
    p.set_sound(engine->load(dir.file("two.wav")));
    p.play();
    p.set_sound(engine->load(dir.file("one.wav")));
    EXPECT_FALSE(p.is_playing());
    p.play();
    EXPECT_NEAR(p.length(), 1.0, 1e-3);
}

std::mutex g_heard_lock;
std::vector<Sint16> g_heard;

void hear(void*, Uint8* stream, int len) {
    std::lock_guard<std::mutex> lock(g_heard_lock);
    auto* s = reinterpret_cast<Sint16*>(stream);
    g_heard.insert(g_heard.end(), s, s + len / 2);
}

// The shortest and longest half-periods of the test's square wave in what the device was given
// (left channel, from its first sound): a gap or a cut where the loop turns breaks their rhythm.
std::pair<std::size_t, std::size_t> half_periods() {
    std::lock_guard<std::mutex> lock(g_heard_lock);
    std::size_t shortest = SIZE_MAX, longest = 0, run = 0;
    int sign = 0;
    bool counting = false;
    for (std::size_t i = 0; i < g_heard.size(); i += 2) {
        int v = g_heard[i], s = v > 2000 ? 1 : v < -2000 ? -1 : 0;
        if (s == 0 || s == sign) {
            ++run;
            continue;
        }
        if (counting) shortest = std::min(shortest, run), longest = std::max(longest, run);
        counting = sign != 0;  // the first full half-period starts at the first change of sign
        sign = s;
        run = 1;
    }
    return {shortest, longest};
}

// A loop started part-way (the winter resumed where it was left) turns at its end without a gap,
// whatever the frames do meanwhile.
TEST(AudioPlayerDevice, a_loop_started_part_way_turns_without_a_gap) {
    test::use_dummy_audio();
    test::TempDir dir;
    test::write_test_wav(dir.file("short.wav"), 0.3);
    AudioEngine engine;
    ASSERT_TRUE(engine.is_open());
    Player& p = engine.create_player("Music");
    p.set_sound(engine.load(dir.file("short.wav")));
    p.set_loop(true);
    g_heard.clear();
    Mix_SetPostMix(hear, nullptr);
    SDL_LockAudio();
    p.play(0.2);
    SDL_UnlockAudio();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(900);
    while (std::chrono::steady_clock::now() < until) {
        engine.update(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    Mix_SetPostMix(nullptr, nullptr);
    std::size_t frames = 0;
    {
        std::lock_guard<std::mutex> lock(g_heard_lock);
        frames = g_heard.size() / 2;
    }
    ASSERT_GT(frames, 44100u / 2) << "the loop came round at least once";
    // 400 Hz at 44.1 kHz: 55 frames a half-period.
    auto [shortest, longest] = half_periods();
    EXPECT_GE(shortest, 50u) << "a cut where the loop turns";
    EXPECT_LE(longest, 60u) << "a gap where the loop turns";
}

// A sound whose decoding waits for the test's word, as a long track keeps its worker busy.
struct GatedSound {
    std::promise<void> gate;
    std::shared_ptr<const Sound> sound;
    void open() { gate.set_value(); }
};

// Two seconds long.
std::unique_ptr<GatedSound> gated_sound(const std::string& wav) {
    auto g = std::make_unique<GatedSound>();
    std::shared_future<void> word = g->gate.get_future().share();
    g->sound = std::make_shared<Sound>(wav, [word](const std::string& path) -> Sound::Job {
        return [word, path] {
            word.wait_for(std::chrono::seconds(20));
            int rate = 0, channels = 0;
            Uint16 format = 0;
            Mix_QuerySpec(&rate, &format, &channels);
            const int frame = SDL_AUDIO_BITSIZE(format) / 8 * channels;
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            if (chunk == nullptr || frame <= 0) return Sound::Decoded{};
            return Sound::Decoded{static_cast<double>(chunk->alen / frame) / rate, chunk, frame, rate, true};
        };
    }, [](const std::string&) { return 2.0; });  // its length from the file alone, as an Ogg file's
    return g;
}

// Frames with nothing played, until the player has its samples (or ten seconds went by).
bool until_joined(AudioEngine& engine, const Player& p) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (p.waiting_for_samples() && std::chrono::steady_clock::now() < until) {
        engine.update(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return !p.waiting_for_samples();
}

// A track's first play must not hold its frame for the decoding: the player runs by its clock
// meanwhile and the mixer joins in where the clock is, a loop turned to begin there.
TEST(AudioPlayerDevice, a_sound_still_decoding_plays_by_the_clock_and_joins_where_the_clock_is) {
    test::use_dummy_audio();
    test::TempDir dir;
    test::write_test_wav(dir.file("two.wav"), 2.0);
    AudioEngine engine;
    ASSERT_TRUE(engine.is_open());
    Player& p = engine.create_player("Music");
    p.set_loop(true);
    auto track = gated_sound(dir.file("two.wav"));
    p.set_sound(track->sound);
    p.play(0);
    EXPECT_TRUE(p.is_playing());
    EXPECT_TRUE(p.waiting_for_samples()) << "the play returned before the samples were in";
    EXPECT_EQ(Mix_Playing(p.channel()), 0);
    engine.update(0.5);
    EXPECT_NEAR(p.position(), 0.5, 1e-9) << "the clock runs while the samples are decoded";
    EXPECT_TRUE(p.waiting_for_samples());

    track->open();
    ASSERT_TRUE(until_joined(engine, p));
    EXPECT_NE(Mix_Playing(p.channel()), 0);
    EXPECT_NEAR(p.position(), 0.5, 1e-9);
    ASSERT_NE(track->sound->chunk(), nullptr);
    EXPECT_EQ(p.own_bytes(), track->sound->chunk()->alen) << "joined half a second in, not at the start";
}

// What was stopped or replaced while its samples were decoded stays silent once they are in.
TEST(AudioPlayerDevice, a_play_stopped_or_replaced_while_decoding_never_joins) {
    test::use_dummy_audio();
    test::TempDir dir;
    test::write_test_wav(dir.file("two.wav"), 2.0);
    AudioEngine engine;
    ASSERT_TRUE(engine.is_open());
    const std::function<void(Player&)> ends[] = {[](Player& p) { p.stop(); },
                                                 [](Player& p) { p.set_sound(nullptr); }};
    for (std::size_t i = 0; i < std::size(ends); ++i) {
        Player& p = engine.create_player("Music");
        auto track = gated_sound(dir.file("two.wav"));
        p.set_sound(track->sound);
        p.play(0);
        ASSERT_TRUE(p.waiting_for_samples()) << "case " << i;
        ends[i](p);
        EXPECT_FALSE(p.waiting_for_samples()) << "case " << i;
        track->open();
        track->sound->settle();
        engine.update(0.1);
        EXPECT_EQ(Mix_Playing(p.channel()), 0) << "case " << i;
        EXPECT_FALSE(p.is_playing()) << "case " << i;
    }
}

TEST_P(AudioPlayer, a_file_that_is_no_sound_loads_as_nothing) {
    std::ofstream(dir.file("noise.wav")) << "not a wave file";
    EXPECT_EQ(engine->load(dir.file("noise.wav")), nullptr);
    EXPECT_EQ(engine->load(dir.file("noise.wav")), nullptr) << "and not a second time either";
}

// The game opens the device after its first frame: players made before must sound from then on.
TEST(AudioDevice, opened_late_it_plays_on_the_players_made_before) {
    test::use_dummy_audio();
    test::TempDir dir;
    test::write_test_wav(dir.file("two.wav"), 2.0);
    AudioEngine engine(AudioEngine::Options{.open_device = false});
    EXPECT_FALSE(engine.is_open());
    Player& music = engine.create_player("Music");
    Player& sfx = engine.create_player("SFX");
    ASSERT_TRUE(engine.open_device());
    EXPECT_TRUE(engine.is_open());
    EXPECT_TRUE(engine.open_device()) << "opening twice is no failure";
    auto sound = engine.load(dir.file("two.wav"));
    ASSERT_NE(sound->chunk(), nullptr);
    for (Player* p : {&music, &sfx}) {
        p->set_sound(sound);
        p->play();
        EXPECT_NE(Mix_Playing(p->channel()), 0) << "channel " << p->channel();
    }
    EXPECT_NE(music.channel(), sfx.channel());
}

INSTANTIATE_TEST_SUITE_P(Device, AudioPlayer, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "open" : "silent"; });

}  // namespace
}  // namespace hx::engine
