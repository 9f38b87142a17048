/*
 * Walks the hex map by repeated unit steps from one direction table, and sorts screen angles into
 * those same directions. The spiral is built from rings, while the neighbour look-ups probe the
 * map one step away in table order. No state is kept between calls.
 */
#include "core/hex.h"

#include <cmath>
#include <numbers>

#include "core/config/enums.h"

namespace hx::Hex {

std::vector<Cube> get_ring(int radius) {
    std::vector<Cube> ring;
    if (radius <= 0 || radius > max_ring_radius) return ring;
    ring.reserve(static_cast<std::size_t>(6) * static_cast<std::size_t>(radius));
    // From the left corner, the table's order follows the six sides and closes the ring. Each side
    // records its start but not its end, so no corner appears twice: radius 2 begins (-2,0,2),
    // (-1,-1,2), (0,-2,2).
    Cube at = directions[DIR_LEFT] * radius;
    for (const Cube& step : directions) {
        for (int i = 0; i < radius; ++i) {
            ring.push_back(at);
            at = at + step;
        }
    }
    return ring;
}

std::vector<Cube> get_spiral(int radius) {
    std::vector<Cube> out;
    if (radius < 0 || radius > max_spiral_radius) return out;
    // One origin plus 6 * r per ring: radius 2 gives 1 + 6 + 12 = 19.
    out.reserve(1 + 3 * static_cast<std::size_t>(radius) * static_cast<std::size_t>(radius + 1));
    out.push_back(Cube{});
    for (int r = 1; r <= radius; ++r) {
        for (const Cube& c : get_ring(r)) out.push_back(c);
    }
    return out;
}

Direction angle_to_hex_direction(double angle) {
    constexpr double pi = std::numbers::pi;
    if (!std::isfinite(angle)) return DIR_RIGHT;
    // Angles outside [-pi, pi] name the same screen direction as their wrapped value; without this
    // a full turn to the right would read as left.
    if (std::fabs(angle) > pi) angle = std::remainder(angle, 2 * pi);
    // The strict test leaves exactly 5pi/6 to bottom left and -5pi/6 to top left.
    if (std::fabs(angle) > 5 * pi / 6) return DIR_LEFT;
    if (angle >= -pi / 6 && angle <= pi / 6) return DIR_RIGHT;
    if (angle > pi / 6 && angle < pi / 2) return DIR_BOTTOM_RIGHT;
    if (angle >= pi / 2 && angle <= 5 * pi / 6) return DIR_BOTTOM_LEFT;
    if (angle > -pi / 2 && angle < -pi / 6) return DIR_TOP_RIGHT;
    return DIR_TOP_LEFT;  // -5pi/6 <= angle <= -pi/2, all that is left
}

std::vector<const TileRecord*> get_neighbors(const WorldMap& world, const Cube& v) {
    std::vector<const TileRecord*> out;
    for (const Cube& step : directions) {
        // Absent tiles are skipped, so an entry's index is not its Direction.
        if (const TileRecord* t = world.find(v + step)) out.push_back(t);
    }
    return out;
}

std::vector<TileRecord*> get_neighbors(WorldMap& world, const Cube& v) {
    std::vector<TileRecord*> out;
    for (const Cube& step : directions) {
        if (TileRecord* t = world.find(v + step)) out.push_back(t);
    }
    return out;
}

std::vector<Cube> get_neighbor_coords(const WorldMap& world, const Cube& v) {
    std::vector<Cube> out;
    for (const Cube& step : directions) {
        if (world.contains(v + step)) out.push_back(v + step);
    }
    return out;
}

bool has_neighbouring_passable_tile(const WorldMap& world, const Cube& v) {
    for (const TileRecord* t : get_neighbors(world, v)) {
        if (t->state > STATE_UNEXPLORED) return true;
    }
    return false;
}

}  // namespace hx::Hex
