/*
 * Plain values with public fields, copied freely and owning nothing. Float types serve positions,
 * colours and areas, integer types serve cells, and the two kinds do not convert into each other.
 * Equality compares fields exactly, with no tolerance for rounding. The two area types treat their
 * far edge differently: Rect includes it, BoundsInt leaves it out.
 */
#pragma once
// Small value types shared by the engine and the game: vectors, cells, colours, rectangles.
#include <cmath>
#include <cstdint>
#include <string>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Converts implicitly, so a Vec2 can be passed where a Vec3 is expected and lands at z = 0.
    // Going back takes an explicit XY, which drops z.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr bool operator==(const Vec3&) const = default;
    constexpr Vec2 XY() const { return {x, y}; }
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// A grid cell or any integer pair; y grows upwards.
struct Vec2i {
    int32_t x = 0, y = 0;
    constexpr Vec2i() = default;
    constexpr Vec2i(int32_t x_, int32_t y_) : x(x_), y(y_) {}
    constexpr Vec2i operator+(Vec2i o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2i operator-(Vec2i o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2i operator*(int32_t s) const { return {x * s, y * s}; }
    constexpr Vec2i operator-() const { return {-x, -y}; }
    constexpr bool operator==(const Vec2i&) const = default;
    // "(x, y)", the form the logs use.
    std::string ToString() const;
};

struct Vec3i {
    int32_t x = 0, y = 0, z = 0;
    constexpr Vec3i() = default;
    constexpr Vec3i(int32_t x_, int32_t y_, int32_t z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3i(Vec2i v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2i XY() const { return {x, y}; }
    constexpr bool operator==(const Vec3i&) const = default;
};

struct Color {
    // A default colour is opaque white, not transparent; use Clear for that.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    // t is not clamped, so values outside 0..1 run past the end colours. Alpha is blended like the
    // other channels.
    static Color Lerp(Color a, Color b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

// Axis-aligned rectangle by its minimum corner and size.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr float XMax() const { return x + w; }
    constexpr float YMax() const { return y + h; }
    // All four edges are inside: a rectangle at 0 with width 2 contains x = 2, and so does its
    // neighbour starting there.
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    // Touching edges count as overlap.
    constexpr bool Overlaps(const Rect& o) const {
        // True unless one rectangle lies wholly to one side of the other. For widths of 1 at x = 0
        // and x = 1, the test 1 < 1 fails, so they overlap.
        return !(x > o.XMax() || y > o.YMax() || XMax() < o.x || YMax() < o.y);
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Integer cell bounds: [xMin, xMin + sizeX) x [yMin, yMin + sizeY).
struct BoundsInt {
    Vec2i min;
    Vec2i size;
    constexpr int32_t XMin() const { return min.x; }
    constexpr int32_t YMin() const { return min.y; }
    // One past the last cell: min.x = -2 and size.x = 4 give 2, so the cells run from -2 to 1.
    // Loops should stop before it.
    constexpr int32_t XMax() const { return min.x + size.x; }
    constexpr int32_t YMax() const { return min.y + size.y; }
    // With the upper ends left out, adjoining bounds never share a cell, and a size of zero
    // contains none.
    constexpr bool Contains(Vec2i c) const { return c.x >= XMin() && c.x < XMax() && c.y >= YMin() && c.y < YMax(); }
};

// Expects lo <= hi. A NaN fails both comparisons and comes back unchanged.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.f, 1.f); }
// Not clamped: t = 1.5 goes half the distance beyond b. Wrap t in Clamp01 where that matters.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;

// a + b, held at the integer limits instead of wrapping: counters and totals stop at the top.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Widened before adding, so the sum itself cannot overflow: INT32_MAX plus 1 becomes
    // 2147483648, which is then held at INT32_MAX.
    const int64_t sum = int64_t{a} + int64_t{b};
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}
// Not written as an addition of -b, because negating INT32_MIN does not fit in 32 bits. Here 0
// minus INT32_MIN is computed in 64 bits and held at INT32_MAX.
constexpr int32_t SaturatingSub(int32_t a, int32_t b) {
    const int64_t difference = int64_t{a} - int64_t{b};
    return difference > INT32_MAX ? INT32_MAX : difference < INT32_MIN ? INT32_MIN : static_cast<int32_t>(difference);
}

}  // namespace eng
