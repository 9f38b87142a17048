/*
 * Supplies the arithmetic for placing and tinting things. Defaults are neutral: a default Color is
 * white and a default Transform2D leaves points where they are, so either can be multiplied in
 * without effect. Transforms nest as outer * inner, and inverse_apply leads a point back. Colour
 * channels are not held to 0..1 until they are read as bytes.
 */
#pragma once
// Small value types of the engine: points, rectangles, colours and the axis-aligned transform that
// controls nest (translation and scale; nothing in the interface rotates).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hx::engine {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
    constexpr float dot(Vec2 o) const { return x * o.x + y * o.y; }
};

struct Rect {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;

    constexpr Vec2 position() const { return {x, y}; }
    constexpr Vec2 size() const { return {w, h}; }
    constexpr Vec2 end() const { return {x + w, y + h}; }
    constexpr Vec2 center() const { return {x + w / 2, y + h / 2}; }
    // The right and bottom edges are outside, so of two rectangles meeting at x = 10 only the
    // right-hand one contains a point there.
    constexpr bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr bool empty() const { return w <= 0 || h <= 0; }
    constexpr bool operator==(const Rect&) const = default;
    // Rectangles that do not overlap give a size of zero on that axis, not a negative one: 0..10
    // and 20..30 give x = 20, w = 0.
    Rect intersect(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    // A negative amount shrinks, with no floor: a width of 4 grown by -3 becomes -2, which empty()
    // reports as empty.
    Rect grow(float by) const { return {x - by, y - by, w + 2 * by, h + 2 * by}; }
};

struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    // White rather than black under the zero alpha, so a blend from white to this fades without
    // darkening.
    static constexpr Color transparent() { return {1, 1, 1, 0}; }
    // "#cb8118" or "#cb8118cc"; anything unreadable is white.
    static Color hex(const char* text);
    static constexpr Color rgba8(int r, int g, int b, int a = 255) {
        return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
    }

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr bool operator==(const Color&) const = default;
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    std::uint8_t r8() const { return to8(r); }
    std::uint8_t g8() const { return to8(g); }
    std::uint8_t b8() const { return to8(b); }
    std::uint8_t a8() const { return to8(a); }

  private:
    static std::uint8_t to8(float v) {
        // Clamping comes first because a value such as 1.2 would make 306, which wraps to 50 in a
        // byte.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
};

// p' = p * scale + offset.
struct Transform2D {
    Vec2 scale{1, 1};
    Vec2 offset{0, 0};

    constexpr Vec2 apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Vec2 inverse_apply(Vec2 p) const {
        // An axis scaled to zero cannot be undone, so it yields 0 instead of dividing by zero.
        return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0, scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
    }
    Rect apply(const Rect& r) const {
        Vec2 a = apply(r.position()), b = apply(r.end());
        // A negative scale swaps the corners; taking the smaller one and the absolute size keeps
        // the result upright. Under a scale of -1, x from 2 to 5 becomes x = -5, w = 3.
        return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
    }
    // The transform that applies `inner` first, then this one.
    constexpr Transform2D operator*(const Transform2D& inner) const {
        // Outer scale 2, offset 10 with inner scale 3, offset 5 gives scale 6, offset 20: point 1
        // goes to 26 either way.
        return {{scale.x * inner.scale.x, scale.y * inner.scale.y}, apply(inner.offset)};
    }
    static constexpr Transform2D translation(Vec2 v) { return {{1, 1}, v}; }
    static constexpr Transform2D scaling(Vec2 s) { return {s, {0, 0}}; }
};

// t is not clamped, so a curve that overshoots carries through: 0 to 10 at t = 1.1 gives 11.
inline float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}
inline Vec2 lerp(Vec2 a, Vec2 b, float t) {
    return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)};
}
inline Color lerp(const Color& a, const Color& b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
inline double lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

}  // namespace hx::engine
