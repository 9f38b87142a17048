#pragma once
// The interface colours of the art direction, in one place, so the flat panels of every screen agree
// until the real pictures arrive.
#include "engine/geometry.h"

namespace hx::game::palette {

inline constexpr engine::Color primary = engine::Color::rgba8(0xcb, 0x81, 0x18);
inline constexpr engine::Color heart = engine::Color::rgba8(0xa7, 0x42, 0x3a);
inline constexpr engine::Color brown = engine::Color::rgba8(0x38, 0x13, 0x0e);
inline constexpr engine::Color renown = engine::Color::rgba8(0xb9, 0x54, 0x2b);
// Parchment for panels, and the backdrop that dims what lies under an overlay.
inline constexpr engine::Color paper = engine::Color::rgba8(0xf1, 0xe6, 0xcc);
inline constexpr engine::Color paper_dark = engine::Color::rgba8(0xe0, 0xcf, 0xa8);
inline constexpr engine::Color backdrop = engine::Color::rgba8(0x38, 0x13, 0x0e, 150);
inline constexpr engine::Color page = engine::Color::rgba8(0x2a, 0x3a, 0x44);
// Beyond the edge of the map: dark and warm, so that even fogged sea stands out against it.
inline constexpr engine::Color void_ = engine::Color::rgba8(0x1c, 0x14, 0x11);
// The winter's cold wash over the map at full strength, by its alpha.
inline constexpr engine::Color winter_tint = engine::Color::rgba8(0x4e, 0x6a, 0x8a, 84);
inline constexpr engine::Color text_light = engine::Color::rgba8(0xf4, 0xf6, 0xf7);

}  // namespace hx::game::palette
