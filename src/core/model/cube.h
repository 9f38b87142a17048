#pragma once
// A hex tile's address in cube coordinates: x + y + z == 0, (0, 0, 0) is the homestead.
#include <compare>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace hx {

struct Cube {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Cube() = default;
    constexpr Cube(int x_, int y_, int z_) : x(x_), y(y_), z(z_) {}

    friend constexpr bool operator==(const Cube&, const Cube&) = default;
    friend constexpr auto operator<=>(const Cube&, const Cube&) = default;
    constexpr Cube operator+(const Cube& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Cube operator-(const Cube& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Cube operator*(int k) const { return {x * k, y * k, z * k}; }
    // In 64 bits: coordinates read from outside may be near the int limits.
    constexpr bool valid() const {
        return static_cast<long long>(x) + static_cast<long long>(y) + static_cast<long long>(z) == 0;
    }
    // Every coordinate within max_coordinate, so that neighbours and distances never overflow.
    constexpr bool bounded() const {
        return x >= -max_coordinate && x <= max_coordinate && y >= -max_coordinate && y <= max_coordinate &&
               z >= -max_coordinate && z <= max_coordinate;
    }
    static constexpr int max_coordinate = 1 << 20;
};

// "x,y,z": the key text of a cube in the save notation's objects.
std::string cube_key(const Cube& c);
// Parses "x,y,z" (no spaces); nullopt on anything else, including x + y + z != 0 and a coordinate
// past Cube::max_coordinate.
std::optional<Cube> parse_cube_key(std::string_view text);

}  // namespace hx

template <>
struct std::hash<hx::Cube> {
    std::size_t operator()(const hx::Cube& c) const noexcept {
        // x and y determine z; mix them so nearby tiles spread over buckets.
        std::size_t h = static_cast<std::size_t>(static_cast<unsigned>(c.x)) * 0x9E3779B1u;
        return h ^ (static_cast<std::size_t>(static_cast<unsigned>(c.y)) + 0x7F4A7C15u + (h << 6) + (h >> 2));
    }
};
