#pragma once
// The length of an Ogg Vorbis file from its pages alone: the rate in its first page and the sample
// count of its last. Without a sound device nothing decodes, yet the music's timing needs the length.
#include <string>

namespace hx::engine {

// Seconds, or a negative number when the file is no readable Ogg Vorbis stream.
double ogg_vorbis_seconds(const std::string& path);

}  // namespace hx::engine
