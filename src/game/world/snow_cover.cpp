/*
 * Turns the year's progress into a snow layer's opacity, and reads that layer's two settings from
 * name and value pairs.
 */
#include "game/world/snow_cover.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace hx::game {

float snow_opacity(const SnowLayout& layout, double p, int turn) {
    const double a = layout.opacity, s = layout.start;
    double out = 0;
    // With start 0.5 and opacity 1, progress 0.75 gives 0.5.
    if (turn > 1 && p < 0.1)
        out = a * (1 - 10 * p);
    else if (p > s && s < 1)
        out = a * (p - s) / (1 - s);
    return static_cast<float>(std::clamp(out, 0.0, 1.0));
}

SnowLayout parse_snow_layout(const std::string& text) {
    SnowLayout out;
    std::istringstream in(text);
    std::string name;
    double value = 0;
    while (in >> name >> value) {
        if (!std::isfinite(value) || value < 0 || value > 1) continue;
        // A start of 1 is skipped, keeping 1 - start above zero.
        if (name == "start" && value < 1) out.start = static_cast<float>(value);
        if (name == "opacity") out.opacity = static_cast<float>(value);
    }
    return out;
}

}  // namespace hx::game
