#pragma once
// From a score to mastered stereo at the mixer's rate: the notes played and mixed, the beds laid
// under them, the room, then level, true-peak limit and clean ends.
#include <cstdint>
#include <string>
#include <vector>

#include "beds.h"
#include "score.h"

namespace skald {

struct Rendered {
    Stereo audio;
    std::vector<std::int16_t> pcm;  // interleaved, what is encoded
};

Rendered render(const Score& score, const std::string& name);

// 16-bit with triangular dither from a fixed seed.
std::vector<std::int16_t> quantize(const Stereo& s, std::uint64_t seed);

}  // namespace skald
