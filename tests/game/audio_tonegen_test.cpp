/*
 * Checks the generated tones on disk and the lookup that finds them. The generator is run into two
 * scratch folders and its output compared byte for byte with the build's own, the sounds and music
 * the game names are measured through SDL, and the lookup is tried on a small folder of dummy
 * files. The build's assets must exist beforehand, and the generator test is compiled only where
 * HEXSTEAD_TONEGEN is defined.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "core/config/terrain.h"
#include "core/temp_dir.h"
#include "game/audio/audio_assets.h"
#include "game/audio/sound_table.h"
#include "game/audio_test_fixture.h"

namespace hx::game {
namespace {

namespace fs = std::filesystem;

// Maps each .wav file's path, relative to the root, to its whole content. Two trees are then equal
// under == only if they hold the same names with the same bytes, wherever their roots lie.
std::map<std::string, std::string> read_tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (!e.is_regular_file() || e.path().extension() != ".wav") continue;
        std::ifstream in(e.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[fs::relative(e.path(), root).string()] = bytes.str();
    }
    return files;
}

// Seconds of a WAV file, read by SDL itself.
double wav_seconds(const fs::path& path) {
    SDL_AudioSpec spec{};
    Uint8* buf = nullptr;
    Uint32 len = 0;
    // A file that can't be loaded gives -1, which fails the lower bounds in the tests below
    // instead of passing for a short sound.
    if (SDL_LoadWAV(path.string().c_str(), &spec, &buf, &len) == nullptr) return -1;
    SDL_FreeWAV(buf);
    // Bytes divided by the size of one frame give frames, and frames divided by the rate give
    // seconds: 88200 bytes of 16-bit mono at 44100 Hz are 88200 / 2 / 44100 = 1 second.
    return static_cast<double>(len) / (SDL_AUDIO_BITSIZE(spec.format) / 8 * spec.channels) / spec.freq;
}

#ifdef HEXSTEAD_TONEGEN
TEST(AudioTonegen, writes_the_same_bytes_every_run_and_as_the_build_did) {
    test::TempDir a, b;
    ASSERT_EQ(std::system((std::string(HEXSTEAD_TONEGEN) + " " + a.path()).c_str()), 0);
    ASSERT_EQ(std::system((std::string(HEXSTEAD_TONEGEN) + " " + b.path()).c_str()), 0);
    auto first = read_tree(a.path());
    // Without this, two empty maps would compare equal and the test would pass on no output.
    ASSERT_GT(first.size(), 50u);
    EXPECT_TRUE(first == read_tree(b.path()));
    EXPECT_TRUE(first == read_tree(test::built_audio_assets()));
    EXPECT_NE(std::system((std::string(HEXSTEAD_TONEGEN) + " > /dev/null 2>&1").c_str()), 0)
        << "no folder, no run";
}
#endif

TEST(AudioTonegen, every_sound_and_track_has_a_file_of_its_own) {
    fs::path dir = test::built_audio_assets();
    ASSERT_TRUE(fs::is_directory(dir / "sfx"));
    std::set<std::string> distinct;
    std::set<std::string_view> names;
    for (const auto& entry : sound_table()) {
        for (std::string_view file : entry.files) {
            // Several keys may name the same file; it is measured once, so that the names and the
            // distinct contents can be counted against each other.
            if (!names.insert(file).second) continue;
            fs::path path = resolve_audio_asset(dir, "sfx/" + std::string(file) + ".wav");
            ASSERT_FALSE(path.empty()) << file;
            double s = wav_seconds(path);
            EXPECT_GE(s, 0.1) << file;
            EXPECT_LE(s, 0.5) << file;
            std::ifstream in(path, std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            distinct.insert(bytes.str());
        }
    }
    EXPECT_EQ(distinct.size(), names.size()) << "each file sounds different";

    // Content names .mp3 files; the generated .wav stands in under the same name.
    for (std::string_view track : {MUSIC_TITLE, MUSIC_SAGA, MUSIC_WINTER, MUSIC_TOLL, MUSIC_NOISE})
        EXPECT_GE(wav_seconds(resolve_audio_asset(dir, track)), 3.0) << track;
    for (const auto& region : Config::region_table())
        EXPECT_GE(wav_seconds(resolve_audio_asset(dir, region.music)), 3.0) << region.music;
    double bridge = wav_seconds(resolve_audio_asset(dir, MUSIC_BRIDGE));
    EXPECT_NEAR(bridge, 4.0, 1e-3) << "two crossfades of two seconds";
    EXPECT_DOUBLE_EQ(wav_seconds(resolve_audio_asset(dir, MUSIC_TOLL)),
                     wav_seconds(resolve_audio_asset(dir, MUSIC_NOISE)))
        << "the toll and its noise run in step";
}

TEST(AudioAssets, a_name_resolves_to_the_first_existing_extension) {
    test::TempDir d;
    fs::create_directories(fs::path(d.path()) / "music");
    // One byte is enough, as only the files' existence matters here. Name a has both .ogg and
    // .wav, b only .wav and c only .mp3, which shows .ogg going before .wav and the asked .mp3
    // still being found.
    std::ofstream(d.file("music/a.ogg")) << "x";
    std::ofstream(d.file("music/a.wav")) << "x";
    std::ofstream(d.file("music/b.wav")) << "x";
    std::ofstream(d.file("music/c.mp3")) << "x";
    fs::path root = d.path();
    EXPECT_EQ(resolve_audio_asset(root, "assets/music/a.mp3"), root / "music/a.ogg");
    EXPECT_EQ(resolve_audio_asset(root, "music/b.mp3"), root / "music/b.wav");
    EXPECT_EQ(resolve_audio_asset(root, "assets/music/c.mp3"), root / "music/c.mp3");
    // An empty path is the answer for a missing file, an empty root and an empty name alike.
    EXPECT_EQ(resolve_audio_asset(root, "music/missing.mp3"), fs::path());
    EXPECT_EQ(resolve_audio_asset(fs::path(), "music/b.wav"), fs::path());
    EXPECT_EQ(resolve_audio_asset(root, ""), fs::path());
}

}  // namespace
}  // namespace hx::game
