/*
 * Turns a tile address into its "x,y,z" key text and back, accepting only text that names a
 * possible tile.
 */
#include "core/model/cube.h"

#include <charconv>

namespace hx {

std::string cube_key(const Cube& c) {
    return std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z);
}

std::optional<Cube> parse_cube_key(std::string_view text) {
    int v[3];
    const char* p = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 3; ++i) {
        auto [next, ec] = std::from_chars(p, end, v[i]);
        if (ec != std::errc{}) return std::nullopt;
        p = next;
        if (i < 2) {
            if (p == end || *p != ',') return std::nullopt;
            ++p;
        }
    }
    // Text left after the third number, as in "1,-1,0,4", rejects the key.
    if (p != end) return std::nullopt;
    Cube c{v[0], v[1], v[2]};
    if (!c.bounded() || !c.valid()) return std::nullopt;
    return c;
}

}  // namespace hx
