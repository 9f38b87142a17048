/*
 * Reads a colour from hex text, two digits to a channel, giving up with white at the first thing
 * it cannot use.
 */
#include "engine/geometry.h"

#include <cstring>

namespace hx::engine {

namespace {
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color Color::hex(const char* text) {
    if (!text) return white();
    if (*text == '#') ++text;
    std::size_t n = std::strlen(text);
    if (n != 6 && n != 8) return white();
    // Alpha starts at 255, so six digits give an opaque colour.
    int v[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < n / 2; ++i) {
        int hi = hex_digit(text[2 * i]), lo = hex_digit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return white();
        v[i] = hi * 16 + lo;
    }
    return rgba8(v[0], v[1], v[2], v[3]);
}

}  // namespace hx::engine
