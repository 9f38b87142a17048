#pragma once
// Where the six regions lie on the saga's map (the saga and region screens share it), in a map area
// of MAP_SIZE, the centre of each place; and where the routes start, on the home shore.
#include <array>

#include "engine/geometry.h"

namespace hx::game {

inline constexpr engine::Vec2 SAGA_MAP_SIZE{1000, 620};
inline constexpr engine::Vec2 SAGA_MAP_HOME{80, 560};
inline constexpr std::array<engine::Vec2, 6> SAGA_MAP_PLACES{{
    {210, 420},
    {380, 230},
    {505, 470},
    {650, 160},
    {790, 390},
    {900, 120},
}};

}  // namespace hx::game

namespace hx::engine {
class DrawList;
}

namespace hx::game {

class TileArt;

// The sea and the six lands of the saga's map, each a few tiles of the map's own art in its region's
// tints around its landmark; `lit` (0 to 1) per region rings its shore in the settled colour. The
// waves sway with `seconds`. Without pictures (headless) each land is a hexagon in its colours.
void draw_saga_map(engine::DrawList& list, engine::Vec2 size, const std::array<float, 6>& lit, TileArt* art,
                   double seconds = 0);

}  // namespace hx::game
