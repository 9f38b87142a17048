/*
 * Turns each colour's channels linear, weighs them into a luminance and compares the two.
 */
#include "game/ui/palette.h"

#include <algorithm>
#include <cmath>

namespace hx::game::palette {

namespace {
double linear(float channel) {
    const double c = channel;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(engine::Color c) {
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}
}  // namespace

double contrast(engine::Color a, engine::Color b) {
    const double la = luminance(a), lb = luminance(b);
    // Lighter over darker, so argument order does not matter: white and black give 1.05 / 0.05 =
    // 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace hx::game::palette
