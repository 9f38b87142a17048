#pragma once
// Where the six regions lie on the saga's map (the saga and region screens share it), in a map area
// of MAP_SIZE, the centre of each place; and where the routes start, on the home shore.
#include <array>

#include "engine/geometry.h"

namespace hx::game {

inline constexpr engine::Vec2 SAGA_MAP_SIZE{1100, 620};
inline constexpr engine::Vec2 SAGA_MAP_HOME{90, 560};
inline constexpr std::array<engine::Vec2, 6> SAGA_MAP_PLACES{{
    {230, 420},
    {420, 230},
    {560, 470},
    {720, 160},
    {880, 390},
    {1000, 120},
}};

}  // namespace hx::game
