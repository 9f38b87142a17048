#pragma once
// How much snow a tile's picture shows through the year. Every snow layer has its own start of
// transition and target opacity, written on the layer's group in its source (data-start and
// data-opacity) and rendered beside its pictures as snow.txt.
#include <string>

namespace hx::game {

struct SnowLayout {
    float start = 0.5f;    // the year's progress at which the layer begins to whiten, 0..1
    float opacity = 1.0f;  // its opacity at the year's end, 0..1
};

// The layer's opacity at year progress `p` on moon `turn`: the last winter's snow melts over the first
// tenth of every year but the first, and the new one builds up from the layer's start to its target.
float snow_opacity(const SnowLayout& layout, double p, int turn);

// The layout in a snow.txt ("start 0.5" and "opacity 1" lines); the defaults for what is missing or
// out of range.
SnowLayout parse_snow_layout(const std::string& text);

}  // namespace hx::game
