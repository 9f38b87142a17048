#pragma once
// Small WAV files and a mixer on SDL's dummy driver, for the audio tests.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace hx::test {

// Tests run with SDL_AUDIODRIVER=dummy under ctest; the same when the binary is started by hand.
inline void use_dummy_audio() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// A 16-bit mono WAV of `seconds` of a square wave.
inline void write_test_wav(const std::string& path, double seconds, int rate = 8000) {
    auto frames = static_cast<std::uint32_t>(seconds * rate);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) samples[i] = (i / 10) % 2 ? 8000 : -8000;
    auto u32 = [](std::ofstream& o, std::uint32_t v) {
        for (int b = 0; b < 4; ++b) o.put(static_cast<char>((v >> (8 * b)) & 0xff));
    };
    auto u16 = [](std::ofstream& o, std::uint16_t v) {
        o.put(static_cast<char>(v & 0xff));
        o.put(static_cast<char>(v >> 8));
    };
    std::ofstream o(path, std::ios::binary);
    std::uint32_t data = frames * 2;
    o.write("RIFF", 4);
    u32(o, 36 + data);
    o.write("WAVEfmt ", 8);
    u32(o, 16);
    u16(o, 1);
    u16(o, 1);
    u32(o, static_cast<std::uint32_t>(rate));
    u32(o, static_cast<std::uint32_t>(rate * 2));
    u16(o, 2);
    u16(o, 16);
    o.write("data", 4);
    u32(o, data);
    for (auto s : samples) u16(o, static_cast<std::uint16_t>(s));
}

}  // namespace hx::test
