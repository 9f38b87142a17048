// What the build renders from the scores under assets/audio: a file for every key, every file
// mastered to its goals and looping without a seam, and the same bytes on every render.
#include "game/audio/audio_assets.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "core/config/terrain.h"
#include "core/temp_dir.h"
#include "game/audio/sound_table.h"
#include "game/audio_test_fixture.h"
#include "loudness.h"

namespace hx::game {
namespace {

namespace fs = std::filesystem;

// Read in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, so two missing files would compare equal; callers that compare bytes must also ask for a
// size.
std::string bytes_of(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    return b.str();
}

// The decoded samples of an Ogg Vorbis file, as the game hears them; empty if it cannot be read.
skald::Stereo decode(const fs::path& path, int* rate = nullptr) {
    skald::Stereo s;
    OggVorbis_File vf;
    // On failure the result stays empty and the rate is left as the caller set it, so callers
    // check one or the other.
    if (ov_fopen(path.string().c_str(), &vf) != 0) return s;
    vorbis_info* info = ov_info(&vf, -1);
    if (rate != nullptr) *rate = static_cast<int>(info->rate);
    int channels = info->channels;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        long n = ov_read_float(&vf, &pcm, 4096, &section);
        // Zero is the end of the stream and a negative value an error. Both stop the loop, so a
        // file damaged halfway gives the samples read up to that point.
        if (n <= 0) break;
        // The sample buffers belong to the decoder and hold only this block, so they are copied
        // out before the next read.
        for (long i = 0; i < n; ++i) {
            s.l.push_back(pcm[0][i]);
            // A mono file has only channel 0, which is then written to both sides.
            s.r.push_back(pcm[channels > 1 ? 1 : 0][i]);
        }
    }
    // Also closes the file that ov_fopen opened.
    ov_clear(&vf);
    return s;
}

double seconds(const skald::Stereo& s) {
    // Assumes 44100 samples a second, the rate the effects are held to in the first test below.
    return static_cast<double>(s.size()) / 44100;
}

std::vector<std::string> music_names() {
    std::vector<std::string> names;
    // Six tracks with names of their own, followed by the music of each region, so a new region is
    // tested without a change here.
    for (std::string_view t : {MUSIC_TITLE, MUSIC_SAGA, MUSIC_WINTER, MUSIC_BRIDGE, MUSIC_TOLL, MUSIC_NOISE})
        names.emplace_back(t);
    for (const auto& region : Config::region_table()) names.emplace_back(region.music);
    return names;
}

std::vector<std::string> sound_files() {
    std::vector<std::string> files;
    // Several keys may share a file. The insert tells whether the name is new, so each file is
    // listed once, in the order of the table.
    std::set<std::string_view> seen;
    for (const auto& entry : sound_table())
        for (std::string_view f : entry.files)
            if (seen.insert(f).second) files.push_back("sfx/" + std::string(f) + ".wav");
    return files;
}

fs::path built(std::string_view name) {
    return resolve_audio_asset(test::built_audio_assets(), name);
}

TEST(AudioAssets, every_sound_key_and_track_resolves_to_an_ogg_file_of_its_own) {
    std::set<std::string> distinct;
    for (const auto& name : sound_files()) {
        fs::path path = built(name);
        ASSERT_EQ(path.extension(), ".ogg") << name;
        int rate = 0;
        skald::Stereo s = decode(path, &rate);
        EXPECT_EQ(rate, 44100) << name;
        EXPECT_GE(seconds(s), 0.04) << name;
        EXPECT_LE(seconds(s), 4.0) << name << ": effects are short";
        // The whole content goes into the set, so two names holding identical files make it
        // smaller than the list of names.
        distinct.insert(bytes_of(path));
    }
    EXPECT_EQ(distinct.size(), sound_files().size()) << "each sound file is a sound of its own";
    for (const auto& name : music_names()) {
        fs::path path = built(name);
        ASSERT_EQ(path.extension(), ".ogg") << name;
        double s = seconds(decode(path));
        // Three ranges of length: the bridge is a short passage, the toll and its noise variant
        // are medium loops, and the remaining tracks are full pieces.
        if (name == MUSIC_BRIDGE) {
            EXPECT_GE(s, 8.0);
            EXPECT_LE(s, 12.0);
        } else if (name == MUSIC_TOLL || name == MUSIC_NOISE) {
            EXPECT_GE(s, 20.0) << name;
            EXPECT_LE(s, 60.0) << name;
        } else {
            EXPECT_GE(s, 90.0) << name;
            EXPECT_LE(s, 180.0) << name;
        }
    }
}

TEST(AudioAssets, the_toll_and_its_noise_variant_are_equally_long_and_play_the_same_notes) {
    skald::Stereo toll = decode(built(MUSIC_TOLL)), noise = decode(built(MUSIC_NOISE));
    // Two unreadable files would both be empty and so equally long; this rules that out first.
    ASSERT_GT(toll.size(), 0u);
    EXPECT_EQ(toll.size(), noise.size()) << "they run in step, sample for sample";
    // In step: the toll correlates with its noise variant where they line up, much less a beat off.
    auto correlation = [&](std::size_t lag) {
        double sum = 0, a = 0, b = 0;
        for (std::size_t i = 0; i + lag < toll.size(); i += 3) {
            sum += toll.l[i] * noise.l[i + lag];
            a += toll.l[i] * toll.l[i];
            b += noise.l[i + lag] * noise.l[i + lag];
        }
        return sum / std::sqrt(a * b);
    };
    EXPECT_GT(correlation(0), 0.3);
    // The shifted reading lies 44100 / 3 = 14700 samples away, a third of a second. If it matched
    // nearly as well, the match at zero would say nothing about the two being in step.
    EXPECT_GT(correlation(0), 2 * std::abs(correlation(44100 / 3)));
}

// Each file measured as shipped: loudness, true peak and DC offset, and for a looping one, its seam.
struct Mastering : ::testing::TestWithParam<std::string> {};

TEST_P(Mastering, is_within_the_loudness_peak_and_offset_goals) {
    const std::string& name = GetParam();
    skald::Stereo s = decode(built(name));
    // The checks below read the first and last sample and divide by lengths, so an unreadable file
    // has to stop the test here.
    ASSERT_GT(s.size(), 0u) << name;
    bool music = name.rfind("assets/music/", 0) == 0;
    EXPECT_LE(skald::true_peak_db(s), -1.0) << name;
    EXPECT_LT(std::abs(skald::dc_offset(s)), 0.001) << name;
    if (music) {
        EXPECT_NEAR(skald::measure_loudness(s).integrated, -16.0, 1.0) << name;
    } else {
        // Levelled against the music: none louder than a loud moment of it, none lost under it.
        skald::Stereo padded = s;
        // Short effects are filled up with silence to one second. Momentary loudness is measured
        // over windows of 400 ms, and a click shorter than that would not fill even one.
        padded.l.resize(std::max<std::size_t>(s.size(), 44100)), padded.r.resize(padded.l.size());
        double m = skald::measure_loudness(padded).momentary_max;
        EXPECT_LE(m, -14.0) << name;
        EXPECT_GE(m, -36.0) << name;
    }
    // No click at the start: the first samples rise from silence (what the codec leaves of it).
    EXPECT_LT(std::abs(s.l[0]) + std::abs(s.r[0]), 0.01) << name;
    // Among the music only the bridge plays once; among the effects only the winter roll loops.
    // The others are done at this point.
    bool loops = music ? name != MUSIC_BRIDGE : name == "sfx/winter_roll.wav";
    if (!loops) return;
    EXPECT_LT(std::abs(s.l.back()) + std::abs(s.r.back()), 0.01) << name << ": the loop turns at silence";
    // No seam: the step in level from just before the turn to just after it is no larger than the
    // largest step anywhere inside the piece (its own onsets and releases).
    auto rms_db = [&](std::size_t from, std::size_t n) {
        // Mean power over both channels, hence the 2n, in decibels. The tiny addend keeps silence
        // at -100 dB where the logarithm of zero would be minus infinity.
        double sum = 0;
        for (std::size_t i = from; i < from + n; ++i) sum += s.l[i] * s.l[i] + s.r[i] * s.r[i];
        return 10 * std::log10(sum / (2.0 * n) + 1e-10);
    };
    // Windows of 4410 samples, a tenth of a second. The guard of 1102 samples, about 25 ms, skips
    // the rise and fall at the two ends, which are near silence by the check above and would
    // distort the levels.
    std::size_t win = 44100 / 10, guard = 44100 / 40;
    double seam = std::abs(rms_db(s.size() - guard - win, win) - rms_db(guard, win));
    double inside = 0;
    // Two windows side by side move through the piece a quarter window at a time, so a sharp onset
    // is not missed by falling in the middle of a window.
    for (std::size_t at = win; at + win < s.size(); at += win / 4)
        inside = std::max(inside, std::abs(rms_db(at - win, win) - rms_db(at, win)));
    EXPECT_LE(seam, inside) << name << ": the turn of the loop stands out";
}

std::vector<std::string> every_file() {
    // The names come from the tables and not from the folder, so a file the build did not render
    // still has its case and fails in it.
    std::vector<std::string> all = music_names();
    for (const auto& f : sound_files()) all.push_back(f);
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, Mastering, ::testing::ValuesIn(every_file()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // A test name may hold only letters, digits and underscores, so the
                             // folder and extension are dropped and other characters replaced. The
                             // prefix keeps an effect and a track of the same name apart:
                             // sfx/winter_roll.wav becomes sfx_winter_roll.
                             std::string n = fs::path(info.param).stem().string();
                             std::replace_if(
                                 n.begin(), n.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return (info.param.rfind("sfx/", 0) == 0 ? "sfx_" : "music_") + n;
                         });

#ifdef HEXSTEAD_SKALD
TEST(AudioAssets, two_renders_of_a_score_give_the_same_bytes_as_the_build) {
    test::TempDir d;
    fs::create_directories(fs::path(d.path()) / "a");
    fs::create_directories(fs::path(d.path()) / "b");
    auto render = [](const fs::path& src, const std::string& out) {
        // Returns the status of the renderer's run; 0 means it succeeded.
        return std::system((std::string(HEXSTEAD_SKALD) + " " + src.string() + " " + out).c_str());
    };
    for (const char* score : {"music/bridge", "sfx/winter_roll", "sfx/click_1"}) {
        fs::path src = fs::path(HEXSTEAD_AUDIO_SCORES) / (std::string(score) + ".score");
        // Under the built file's name: the stream's serial number follows the name.
        std::string file = fs::path(score).filename().string() + ".ogg";
        std::string a = d.file("a/" + file), b = d.file("b/" + file);
        ASSERT_EQ(render(src, a), 0) << score;
        ASSERT_EQ(render(src, b), 0) << score;
        std::string first = bytes_of(a);
        // Guards the comparisons below, which would also hold between empty files.
        EXPECT_GT(first.size(), 1000u) << score;
        EXPECT_TRUE(first == bytes_of(b)) << score << ": two renders differ";
        EXPECT_TRUE(first == bytes_of(test::built_audio_assets() / (std::string(score) + ".ogg")))
            << score << ": the build's file differs from a new render";
    }
    EXPECT_NE(std::system((std::string(HEXSTEAD_SKALD) + " > /dev/null 2>&1").c_str()), 0)
        << "no score, no run";
}
#endif

// Without a sound card nothing is decoded, yet the crossfades take their time from the bridge.
TEST(AudioAssets, without_a_device_an_ogg_file_still_tells_its_length) {
    // Opened without a device, so the length cannot come from decoding through the mixer and has
    // to be read from the file itself.
    engine::AudioEngine silent(engine::AudioEngine::Options{.open_device = false});
    ASSERT_FALSE(silent.is_open());
    for (std::string_view name : {MUSIC_BRIDGE, MUSIC_TOLL, MUSIC_TITLE}) {
        fs::path path = built(name);
        auto sound = silent.load(path);
        ASSERT_TRUE(sound) << name;
        // The full decode serves as the measure: the reported length must agree with the samples
        // actually in the file.
        EXPECT_NEAR(sound->length(), seconds(decode(path)), 1e-6) << name;
    }
    test::TempDir d;
    // The real file is read so that one broken case can be cut from it: a correct beginning with
    // no sound after it.
    std::string bridge = bytes_of(built(MUSIC_BRIDGE));
    struct Case {
        const char* what;
        std::string bytes;
    } broken[] = {
        {"empty", ""},
        {"text", "not a sound at all, only words"},
        {"only the first page", bridge.substr(0, 58)},
        {"pages of something else", "OggS" + std::string(200, '\x01')},
    };
    for (const auto& c : broken) {
        std::string path = d.file(std::string(c.what) + ".ogg");
        // The stream is a temporary and closes at the end of this statement, so the bytes are on
        // disk before the load.
        std::ofstream(path, std::ios::binary) << c.bytes;
        EXPECT_FALSE(silent.load(path)) << c.what;
    }
}

TEST(AudioAssets, a_name_resolves_to_the_first_existing_extension) {
    test::TempDir d;
    fs::create_directories(fs::path(d.path()) / "music");
    // One letter is enough content, because the resolver goes by which files exist and does not
    // open them as sound.
    std::ofstream(d.file("music/a.ogg")) << "x";
    std::ofstream(d.file("music/a.wav")) << "x";
    std::ofstream(d.file("music/b.wav")) << "x";
    std::ofstream(d.file("music/c.mp3")) << "x";
    fs::path root = d.path();
    // Both a.ogg and a.wav exist and the name asks for mp3, so this shows that ogg is preferred
    // whatever extension is asked for. The leading assets/ is dropped, since the root already
    // stands for it.
    EXPECT_EQ(resolve_audio_asset(root, "assets/music/a.mp3"), root / "music/a.ogg");
    EXPECT_EQ(resolve_audio_asset(root, "music/b.mp3"), root / "music/b.wav");
    EXPECT_EQ(resolve_audio_asset(root, "assets/music/c.mp3"), root / "music/c.mp3");
    // Nothing found, no root and no name all give an empty path, which is how a caller recognises
    // a missing asset.
    EXPECT_EQ(resolve_audio_asset(root, "music/missing.mp3"), fs::path());
    EXPECT_EQ(resolve_audio_asset(fs::path(), "music/b.wav"), fs::path());
    EXPECT_EQ(resolve_audio_asset(root, ""), fs::path());
}

}  // namespace
}  // namespace hx::game
