// The real mixer, at full volume on every bus, with the music at its loudest moment and the eight
// loudest effects started together: what reaches the device never hits full scale.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <set>
#include <thread>
#include <utility>

#include "game/audio/audio_assets.h"
#include "game/audio/sound_table.h"
#include "game/audio_test_fixture.h"

namespace hx::game {
namespace {

namespace fs = std::filesystem;

// Atomic because the mixer calls the hook on the audio thread while the test thread resets and
// reads both counters.
std::atomic<int> g_peak{0};
std::atomic<long> g_frames{0};

// `len` counts bytes: a 4096-byte buffer is 2048 samples of 16 bits, or 1024 stereo frames. Each
// sample is widened to int before `abs`, so -32768 gives 32768 instead of overflowing.
void record_peak(void*, Uint8* stream, int len) {
    auto* s = reinterpret_cast<Sint16*>(stream);
    int peak = 0;
    for (int i = 0; i < len / 2; ++i) peak = std::max(peak, std::abs(static_cast<int>(s[i])));
    if (peak > g_peak.load()) g_peak.store(peak);
    g_frames += len / 4;
}

// The peak sample of a file, and where it is, in seconds.
std::pair<double, double> peak_of(const fs::path& path) {
    OggVorbis_File vf;
    if (ov_fopen(path.string().c_str(), &vf) != 0) return {0, 0};
    double peak = 0, at = 0;
    long pos = 0;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        // Returns frames per channel, zero at the end and a negative number on an error, and both
        // of those end the scan. `pos` carries the frames of earlier blocks, so frame 22050 is
        // reported at 0.5 s.
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        if (n <= 0) break;
        for (long i = 0; i < n; ++i)
            for (int c = 0; c < 2; ++c)
                if (std::abs(pcm[c][i]) > peak) peak = std::abs(pcm[c][i]), at = (pos + i) / 44100.0;
        pos += n;
    }
    ov_clear(&vf);
    return {peak, at};
}

using AudioMix = test::AudioFixture;

TEST_F(AudioMix, the_music_and_eight_effects_at_full_volume_do_not_clip) {
    for (auto bus :
         {engine::AudioEngine::BUS_MASTER, engine::AudioEngine::BUS_MUSIC, engine::AudioEngine::BUS_SFX})
        ASSERT_TRUE(audio.set_bus_volume_db(bus, 0));
    // The loudest music peak of all tracks, and the eight effects with the highest peaks.
    fs::path music;
    double music_peak = 0, music_at = 0;
    for (std::string_view t : {MUSIC_TITLE, MUSIC_SAGA, MUSIC_WINTER, MUSIC_TOLL, MUSIC_NOISE}) {
        auto [p, at] = peak_of(resolve_audio_asset(assets, t));
        if (p > music_peak) music_peak = p, music_at = at, music = resolve_audio_asset(assets, t);
    }
    // A track that cannot be opened reports a peak of 0, which never beats the starting 0, so an
    // empty path here means that no music was measured.
    ASSERT_FALSE(music.empty());
    std::vector<std::pair<double, fs::path>> effects;
    // Several table entries may name the same file; `insert` reports true only the first time, so
    // one loud file cannot fill two of the eight places.
    std::set<std::string_view> seen;
    for (const auto& entry : sound_table())
        for (std::string_view f : entry.files)
            if (f != "winter_roll" && seen.insert(f).second) {
                fs::path p = resolve_audio_asset(assets, "sfx/" + std::string(f) + ".wav");
                effects.emplace_back(peak_of(p).first, p);
            }
    std::sort(effects.begin(), effects.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    ASSERT_GE(effects.size(), 8u);

    engine::Player& m = audio.create_player(engine::AudioEngine::BUS_MUSIC);
    m.set_sound(audio.load(music));
    std::vector<engine::Player*> pool;
    for (int i = 0; i < 8; ++i) {
        pool.push_back(&audio.create_player(engine::AudioEngine::BUS_SFX));
        pool.back()->set_sound(audio.load(effects[static_cast<std::size_t>(i)].second));
    }
    g_peak = 0;
    g_frames = 0;
    Mix_SetPostMix(record_peak, nullptr);
    SDL_LockAudio();
    // Starts 20 ms ahead of the loudest moment so that it falls among the effects' first sounds. A
    // peak at 30.00 s starts at 29.98, and one at 0.01 s is held at 0.
    m.play(std::max(0.0, music_at - 0.02));
    for (auto* p : pool) p->play();
    SDL_UnlockAudio();
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < until) {
        audio.update(1.0 / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
    }
    Mix_SetPostMix(nullptr, nullptr);
    // Half a second of frames, 22050, must have passed through the hook; otherwise a silent run
    // would meet the clipping limit below.
    ASSERT_GT(g_frames.load(), 44100 / 2) << "the dummy device consumed the mix";
    EXPECT_GT(g_peak.load(), 32767 / 4) << "the mix was heard loud";
    RecordProperty("peak", g_peak.load());
    // The limit is about 31784, three percent below full scale.
    EXPECT_LT(g_peak.load(), 32767 * 0.97) << "the mix clips: effects or music too hot";
}

}  // namespace
}  // namespace hx::game
