#include "engine/audio/ogg_length.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

namespace hx::engine {

namespace {

std::uint64_t little_endian(const unsigned char* p, int bytes) {
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

}  // namespace

double ogg_vorbis_seconds(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return -1;
    auto size = static_cast<std::int64_t>(in.tellg());
    // The first page: 27 bytes of header, its segment table, then the identification packet
    // ("\x01vorbis", version, channels, rate).
    std::vector<unsigned char> head(static_cast<std::size_t>(std::min<std::int64_t>(size, 4096)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
    if (head.size() < 28 || std::memcmp(head.data(), "OggS", 4) != 0) return -1;
    std::size_t body = 27 + head[26];
    if (body + 16 > head.size() || head[body] != 1 || std::memcmp(&head[body + 1], "vorbis", 6) != 0)
        return -1;
    auto rate = static_cast<double>(little_endian(&head[body + 12], 4));
    if (rate <= 0) return -1;
    // The last page holds the stream's final sample position; pages are at most 64 KiB.
    std::int64_t tail_size = std::min<std::int64_t>(size, 65536 + 282);
    std::vector<unsigned char> tail(static_cast<std::size_t>(tail_size));
    in.seekg(size - tail_size);
    in.read(reinterpret_cast<char*>(tail.data()), tail_size);
    if (!in) return -1;
    for (std::size_t i = tail.size() - 27 + 1; i-- > 0;) {
        if (std::memcmp(&tail[i], "OggS", 4) != 0 || tail[i + 4] != 0) continue;
        auto granule = static_cast<std::int64_t>(little_endian(&tail[i + 6], 8));
        if (granule <= 0) return -1;  // headers alone, or a stream not ended
        return static_cast<double>(granule) / rate;
    }
    return -1;
}

}  // namespace hx::engine
