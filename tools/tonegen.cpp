// Placeholder sounds until the recordings arrive: a short tone of its own for every sound file of the
// sound table and a few seconds of chords for every music track, as 16-bit mono PCM WAV. Everything is
// computed from the file's name with plain arithmetic (our own sine, no libm), so two runs, or two
// machines, write the same bytes.
//
//   tonegen OUT_DIR   writes OUT_DIR/sfx/*.wav and OUT_DIR/music/*.wav
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/config/terrain.h"
#include "core/rng.h"
#include "game/audio/sound_table.h"

namespace {

constexpr int RATE = 44100;  // the mixer's rate: loading needs no resampling
constexpr double PI = 3.14159265358979323846;
// The bridge's length sets the season crossfades (half of it each way); the toll and its noise
// variant share one length so that they run in step.
constexpr double BRIDGE_SECONDS = 4.0;
constexpr double TOLL_SECONDS = 4.0;
constexpr double TRACK_SECONDS = 8.0;

// sin(x) for any x: reduced to [-pi, pi], then an odd polynomial good to about 1e-7.
double sine(double x) {
    double turns = x / (2 * PI);
    auto whole = static_cast<long long>(turns >= 0 ? turns + 0.5 : turns - 0.5);
    x -= static_cast<double>(whole) * 2 * PI;
    if (x > PI / 2) x = PI - x;
    if (x < -PI / 2) x = -PI - x;
    double x2 = x * x;
    return x * (1 - x2 / 6 * (1 - x2 / 20 * (1 - x2 / 42 * (1 - x2 / 72 * (1 - x2 / 110)))));
}

double frac(double x) {
    return x - static_cast<double>(static_cast<long long>(x));
}

// One period of each shape at phase p in [0, 1).
double wave(int shape, double p) {
    switch (shape) {
        case 0:
            return sine(2 * PI * p);
        case 1:
            return p < 0.5 ? 0.6 : -0.6;
        case 2:
            return p < 0.5 ? 4 * p - 1 : 3 - 4 * p;
        default:
            return 2 * p - 1;
    }
}

std::vector<std::int16_t> to_pcm(const std::vector<double>& samples) {
    std::vector<std::int16_t> out;
    out.reserve(samples.size());
    for (double s : samples) {
        if (s > 1) s = 1;
        if (s < -1) s = -1;
        double v = s * 32767;
        out.push_back(static_cast<std::int16_t>(v >= 0 ? v + 0.5 : v - 0.5));
    }
    return out;
}

std::string wav_bytes(const std::vector<std::int16_t>& pcm) {
    std::string b;
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(static_cast<char>(v & 0xff));
        b.push_back(static_cast<char>(v >> 8));
    };
    auto data = static_cast<std::uint32_t>(pcm.size() * 2);
    b += "RIFF";
    u32(36 + data);
    b += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(RATE);
    u32(RATE * 2);
    u16(2);
    u16(16);
    b += "data";
    u32(data);
    for (std::int16_t s : pcm) u16(static_cast<std::uint16_t>(s));
    return b;
}

// A short blip: pitch, shape, length and glide all follow from the name's hash.
std::vector<double> effect(std::string_view name) {
    std::uint32_t h = hx::stable_hash(name);
    double freq = 220.0 * (1.0 + static_cast<double>(h % 1000) / 333.0);  // 220 to about 880 Hz
    int shape = static_cast<int>((h >> 10) % 4);
    double seconds = 0.12 + static_cast<double>((h >> 12) % 29) / 100.0;  // 0.12 to 0.40 s
    double glide = ((h >> 20) % 3 == 0) ? 0.0 : ((h >> 22) % 2 ? 0.5 : -0.35);
    auto n = static_cast<int>(seconds * RATE);
    std::vector<double> s(static_cast<std::size_t>(n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / n;
        double f = freq * (1 + glide * t);
        phase = frac(phase + f / RATE);
        double attack = i < RATE / 200 ? static_cast<double>(i) / (RATE / 200) : 1.0;
        double decay = (1 - t) * (1 - t);
        s[static_cast<std::size_t>(i)] = 0.5 * attack * decay * wave(shape, phase);
    }
    return s;
}

// Four chords, a triad each on a sine with a soft octave; major or minor and the root follow from the
// name. Ends fade over 10 ms so that a looping track does not click.
std::vector<double> chords(std::string_view name, double seconds, std::string_view noise_of = {}) {
    std::uint32_t h = hx::stable_hash(noise_of.empty() ? name : noise_of);
    double root = 110.0 * (1.0 + static_cast<double>(h % 100) / 100.0);
    bool minor = (h >> 8) % 2 == 1;
    const int progression[4] = {0, static_cast<int>(5 + (h >> 9) % 3), 7,
                                static_cast<int>(3 + (h >> 11) % 6)};
    const int third = minor ? 3 : 4;
    auto n = static_cast<int>(seconds * RATE);
    int edge = RATE / 100;
    std::vector<double> s(static_cast<std::size_t>(n));
    std::uint32_t noise = 2463534242u;
    for (int i = 0; i < n; ++i) {
        int chord = i * 4 / n;
        double base = root;
        for (int k = 0; k < progression[chord]; ++k) base *= 1.0594630943592953;  // a semitone
        double t = static_cast<double>(i) / RATE;
        double v = 0;
        for (int step : {0, third, 7}) {
            double f = base;
            for (int k = 0; k < step; ++k) f *= 1.0594630943592953;
            v += sine(2 * PI * frac(f * t)) + 0.3 * sine(2 * PI * frac(2 * f * t));
        }
        v *= 0.18;
        if (!noise_of.empty()) {
            noise ^= noise << 13;
            noise ^= noise >> 17;
            noise ^= noise << 5;
            v += 0.12 * (static_cast<double>(noise % 20001) / 10000.0 - 1.0);
        }
        double env = 1;
        if (i < edge) env = static_cast<double>(i) / edge;
        if (n - 1 - i < edge) env = static_cast<double>(n - 1 - i) / edge;
        s[static_cast<std::size_t>(i)] = v * env;
    }
    return s;
}

std::string stem_of(std::string_view asset) {
    return std::filesystem::path(std::string(asset)).stem().string();
}

bool write(const std::filesystem::path& path, const std::vector<double>& samples) {
    std::string bytes = wav_bytes(to_pcm(samples));
    {
        // Leave an identical file alone, so its time stamp stays.
        std::ifstream in(path, std::ios::binary);
        std::ostringstream old;
        if (in) old << in.rdbuf();
        if (in && old.str() == bytes) return true;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tonegen OUT_DIR\n");
        return 2;
    }
    std::filesystem::path out(argv[1]);
    std::error_code ec;
    std::filesystem::create_directories(out / "sfx", ec);
    std::filesystem::create_directories(out / "music", ec);
    bool ok = true;

    std::set<std::string_view> done;
    for (const auto& entry : hx::game::sound_table())
        for (std::string_view file : entry.files)
            if (done.insert(file).second)
                ok &= write(out / "sfx" / (std::string(file) + ".wav"), effect(file));

    struct Track {
        std::string name;
        double seconds;
        std::string noise_of;
    };
    std::vector<Track> tracks{
        {stem_of(hx::game::MUSIC_TITLE), TRACK_SECONDS, ""},
        {stem_of(hx::game::MUSIC_SAGA), TRACK_SECONDS, ""},
        {stem_of(hx::game::MUSIC_WINTER), TRACK_SECONDS, ""},
        {stem_of(hx::game::MUSIC_BRIDGE), BRIDGE_SECONDS, ""},
        {stem_of(hx::game::MUSIC_TOLL), TOLL_SECONDS, ""},
        // The noise variant is the toll's chords under noise.
        {stem_of(hx::game::MUSIC_NOISE), TOLL_SECONDS, stem_of(hx::game::MUSIC_TOLL)},
    };
    for (const auto& region : hx::Config::region_table())
        if (!region.music.empty()) tracks.push_back({stem_of(region.music), TRACK_SECONDS, ""});
    for (const auto& t : tracks)
        ok &= write(out / "music" / (t.name + ".wav"), chords(t.name, t.seconds, t.noise_of));

    if (!ok) std::fprintf(stderr, "tonegen: could not write every file under %s\n", out.string().c_str());
    return ok ? 0 : 1;
}
