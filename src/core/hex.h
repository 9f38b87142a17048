#pragma once
// Geometry of the pointy-top hex map in cube coordinates: the six directions and six diagonals in
// their fixed order, distance, rings, neighbour look-up and the layout on the drawn map. The order of
// the tables matters: world generation draws random numbers in direction order, so reordering them
// changes every map.
#include <array>
#include <cstdint>
#include <vector>

#include "core/config/constants.h"
#include "core/model/cube.h"
#include "core/model/ordered_map.h"
#include "core/model/records.h"

namespace hx {

enum Direction : int {
    DIR_TOP_RIGHT = 0,
    DIR_RIGHT = 1,
    DIR_BOTTOM_RIGHT = 2,
    DIR_BOTTOM_LEFT = 3,
    DIR_LEFT = 4,
    DIR_TOP_LEFT = 5,
};

// A position on the drawn map in pixels; y grows downward.
struct Vec2 {
    double x = 0;
    double y = 0;
    friend constexpr bool operator==(const Vec2&, const Vec2&) = default;
    constexpr Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
};

using WorldMap = OrderedMap<Cube, TileRecord>;

namespace Hex {

inline constexpr int direction_count = 6;

// Unit steps, indexed by Direction.
inline constexpr std::array<Cube, 6> directions{{
    {1, -1, 0},  // top right
    {1, 0, -1},  // right
    {0, 1, -1},  // bottom right
    {-1, 1, 0},  // bottom left
    {-1, 0, 1},  // left
    {0, -1, 1},  // top left
}};

// The distance-2 sums of two neighbouring unit steps, in the order world generation walks them.
inline constexpr std::array<Cube, 6> diagonals{{
    {2, -1, -1},  // top right + right
    {1, -2, 1},   // top right + top left
    {-1, -1, 2},  // top left + left
    {-2, 1, 1},   // left + bottom left
    {-1, 2, -1},  // bottom left + bottom right
    {1, 1, -2},   // bottom right + right
}};

// Tiles in a row are 256 px apart and rows 155 px, so neighbouring rows' 208 px boxes overlap.
inline constexpr int column_width = Config::tile_width;
inline constexpr int row_height = 155;
inline constexpr Vec2 tile_size{Config::tile_width, Config::tile_height};

// Any whole number names a direction: it wraps around the six.
constexpr Cube direction(int d) {
    return directions[static_cast<std::size_t>(((d % 6) + 6) % 6)];
}
constexpr Cube neighbor(const Cube& v, int d) {
    return v + direction(d);
}

// The six neighbouring coordinates of v in direction order, whether or not they exist in a map.
constexpr std::array<Cube, 6> neighbors(const Cube& v) {
    std::array<Cube, 6> out{};
    for (std::size_t i = 0; i < 6; ++i) out[i] = v + directions[i];
    return out;
}

// Steps from a to b; with one argument, from the homestead.
constexpr int distance(const Cube& a, const Cube& b = Cube{}) {
    auto d = [](int p, int q) {
        std::int64_t s = static_cast<std::int64_t>(p) - q;
        return s < 0 ? -s : s;
    };
    return static_cast<int>((d(a.x, b.x) + d(a.y, b.y) + d(a.z, b.z)) / 2);
}

// Radii beyond these are refused (empty) rather than exhausting memory on a wild argument.
inline constexpr int max_ring_radius = 1 << 16;
inline constexpr int max_spiral_radius = 1 << 10;

// The 6 * radius coordinates at exactly that distance from the origin, clockwise on screen from the
// left one. Empty for a radius of 0 or less.
std::vector<Cube> get_ring(int radius);
// The origin, then the rings 1 to radius in order.
std::vector<Cube> get_spiral(int radius);

// Top-left corner of v's tile box on the drawn map: (256x + 128y, 155y).
constexpr Vec2 grid_to_global(const Cube& v) {
    return {static_cast<double>(column_width) * v.x + static_cast<double>(column_width / 2) * v.y,
            static_cast<double>(row_height) * v.y};
}
// Centre of v's tile box, where the camera aims.
constexpr Vec2 grid_to_global_center(const Cube& v) {
    return grid_to_global(v) + Vec2{tile_size.x / 2, tile_size.y / 2};
}

// The direction whose sector holds a screen angle (radians from the rightward axis, clockwise on
// screen since y grows downward). Straight down gives bottom left, straight up top left.
Direction angle_to_hex_direction(double angle);

// The existing tile records around v, in direction order; 0 to 6 entries.
std::vector<const TileRecord*> get_neighbors(const WorldMap& world, const Cube& v);
std::vector<TileRecord*> get_neighbors(WorldMap& world, const Cube& v);
// The coordinates of those same neighbours.
std::vector<Cube> get_neighbor_coords(const WorldMap& world, const Cube& v);

// True when some existing neighbour of v is explored (state above STATE_UNEXPLORED), that is, v can
// be reached from explored land. The tile at v itself is not looked at.
bool has_neighbouring_passable_tile(const WorldMap& world, const Cube& v);

}  // namespace Hex
}  // namespace hx
