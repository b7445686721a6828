#pragma once

#include <cstdint>
#include <vector>

#include "Palette.h"

namespace tg::art {

struct Pt {
    float x, y;
};

// Small deterministic generator for texture placement (xorshift32): same seed, same art.
class Rng {
public:
    explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9E3779B9u) {}
    std::uint32_t next();
    int range(int lo, int hi);  // inclusive
    float unit();               // [0, 1)

private:
    std::uint32_t s_;
};

// An RGBA picture with the drawing operations the painters need. y grows downwards;
// shapes take float coordinates and fill the pixels whose centres they cover.
class Canvas {
public:
    Canvas() = default;
    Canvas(int w, int h) : w_(w), h_(h), px_(static_cast<std::size_t>(w) * h) {}

    int width() const { return w_; }
    int height() const { return h_; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }
    Rgba get(int x, int y) const { return inside(x, y) ? px_[idx(x, y)] : kClear; }
    void set(int x, int y, Rgba c) {
        if (inside(x, y)) px_[idx(x, y)] = c;
    }
    bool opaque(int x, int y) const { return get(x, y).a != 0; }

    void fill(Rgba c);
    void fillRect(int x, int y, int w, int h, Rgba c);
    void fillEllipse(float cx, float cy, float rx, float ry, Rgba c);
    void fillPoly(const std::vector<Pt>& pts, Rgba c);
    void line(float x0, float y0, float x1, float y1, Rgba c);
    void thickLine(float x0, float y0, float x1, float y1, float width, Rgba c);

    // A lit ellipsoid: light from the upper left, shades picked from the ramp with a
    // little ordered dither at the band edges. bias > 0 brightens.
    void shadeEllipse(float cx, float cy, float rx, float ry, const Ramp& r, float bias = 0.f);
    // Repaints already opaque pixels inside the ellipse with the ramp (keeps the shape).
    void shadeRegion(float cx, float cy, float rx, float ry, const Ramp& r, float bias = 0.f);

    // Dark ring around every opaque shape (transparent pixels next to opaque ones).
    void outline(Rgba c = pal::K);
    // Closes gaps in the outline: rings only the light pixels that still touch transparency
    // (sparks and details drawn after outlining), leaving existing dark edges as they are.
    void seal(Rgba c = pal::K);
    void replace(Rgba from, Rgba to);
    void blit(const Canvas& src, int dx, int dy);

    Canvas rotatedCw() const;
    Canvas flippedX() const;
    Canvas scaled(int k) const;

    const std::vector<Rgba>& pixels() const { return px_; }

private:
    std::size_t idx(int x, int y) const { return static_cast<std::size_t>(y) * w_ + x; }
    int w_ = 0, h_ = 0;
    std::vector<Rgba> px_;
};

// Ordered-dither threshold in [0, 1) for a pixel (4x4 Bayer matrix).
float bayer(int x, int y);
// Ramp step for a light level in [0, 1], dithered at the band edges.
Rgba rampAt(const Ramp& r, float light, int x, int y);

}  // namespace tg::art
