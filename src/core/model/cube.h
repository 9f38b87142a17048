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
    constexpr bool valid() const { return x + y + z == 0; }
};

// "x,y,z": the key text of a cube in the save notation's objects.
std::string cube_key(const Cube& c);
// Parses "x,y,z" (no spaces); nullopt on anything else, including x + y + z != 0.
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
