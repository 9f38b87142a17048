#pragma once
// Ogg Vorbis encoding through libvorbisenc, with the stream's serial number taken from the sound's
// name: the same samples give the same bytes.
#include <cstdint>
#include <string>
#include <vector>

namespace skald {

// `pcm` is interleaved stereo at 44.1 kHz. Returns the file's bytes, or empty on failure.
std::string encode_vorbis(const std::vector<std::int16_t>& pcm, double quality, std::uint32_t serial);

// A 16-bit stereo PCM WAV, for listening and spectrograms.
std::string wav_bytes(const std::vector<std::int16_t>& pcm);

}  // namespace skald
