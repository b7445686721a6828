/*
 * Draws small pictures pixel by pixel: flat and shaded shapes, outlines, and copies that are
 * turned, mirrored or enlarged. Shading runs from sphereLight, which gives a brightness for a
 * point on a ball, through rampAt, which picks a colour step with the dither of bayer, to set. The
 * shape methods do no clipping of their own and leave it to set. shadeRegion, outline and seal
 * work from the pixels that are already opaque, so they belong after the shapes they apply to. Rng
 * is repeatable: the same state gives the same numbers.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>

namespace tg::art {

// Xorshift generator. The state must not be zero, because shifting and xoring zero gives zero for
// good.
std::uint32_t Rng::next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return s_;
}

// Both ends are included: range(3, 7) takes next() % 5 and adds 3. hi must not be less than lo, as
// hi = lo - 1 would divide by zero.
int Rng::range(int lo, int hi) { return lo + static_cast<int>(next() % static_cast<std::uint32_t>(hi - lo + 1)); }

// Dropping 8 bits leaves 24, which a float holds exactly, so dividing by 2^24 stays below 1. All
// 32 bits could round up to 1.
float Rng::unit() { return static_cast<float>(next() >> 8) / 16777216.f; }

float bayer(int x, int y) {
    // Thresholds in an even spread, repeated every 4 pixels; the mask also works for negative
    // coordinates. Results run from 0.03125 to 0.96875.
    static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    return (static_cast<float>(m[y & 3][x & 3]) + 0.5f) / 16.f;
}

Rgba rampAt(const Ramp& r, float light, int x, int y) {
    // The dither moves t by at most about 0.23 of a step, so colours mix just near a boundary.
    // With 4 colours, light 0.5 gives 2 plus or minus 0.23, and half the pixels take colour 1,
    // half colour 2; light 0.6 gives 2.4 and always colour 2.
    const float t = std::clamp(light, 0.f, 0.999f) * static_cast<float>(r.n) + (bayer(x, y) - 0.5f) * 0.5f;
    // The dither can push t below 0 or up to n, so the index is clamped again.
    const int i = std::clamp(static_cast<int>(std::floor(t)), 0, r.n - 1);
    return r.c[i];
}

void Canvas::fill(Rgba c) { std::fill(px_.begin(), px_.end(), c); }

void Canvas::fillRect(int x, int y, int w, int h, Rgba c) {
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) set(i, j, c);
}

void Canvas::fillEllipse(float cx, float cy, float rx, float ry, Rgba c) {
    if (rx <= 0 || ry <= 0) return;
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            // Distances are taken from the pixel's centre. With centre 1 and radius 1, pixels 0
            // and 1 lie at -0.5 and 0.5, so the shape stays symmetric.
            const float dx = (static_cast<float>(x) + 0.5f - cx) / rx, dy = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (dx * dx + dy * dy <= 1.f) set(x, y, c);
        }
}

void Canvas::fillPoly(const std::vector<Pt>& pts, Rgba c) {
    if (pts.size() < 3) return;
    float minY = pts[0].y, maxY = pts[0].y;
    for (const Pt& p : pts) minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    for (int y = static_cast<int>(std::floor(minY)); y <= static_cast<int>(std::ceil(maxY)); ++y) {
        const float sy = static_cast<float>(y) + 0.5f;
        std::vector<float> xs;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Pt& a = pts[i];
            const Pt& b = pts[(i + 1) % pts.size()];
            // The half-open test counts a corner lying exactly on the scan line once when the
            // outline passes through it. Horizontal edges never match, so the division below
            // cannot be by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Fills between crossings 0 and 1, 2 and 3, and so on, so doubly covered areas of a
        // self-crossing outline stay empty. A pixel is filled if its centre lies in the span: 1.2
        // to 3.5 gives pixels 1 to 3.
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5f)); static_cast<float>(x) + 0.5f <= xs[i + 1]; ++x)
                set(x, y, c);
    }
}

void Canvas::line(float x0, float y0, float x1, float y1, Rgba c) {
    // One step more than the longer side needs, so neighbouring points are less than a pixel apart
    // and leave no gap. A single point still gets 1 step, which avoids dividing by zero.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(x1 - x0), std::fabs(y1 - y0)))) + 1;
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        set(static_cast<int>(std::floor(x0 + (x1 - x0) * t)), static_cast<int>(std::floor(y0 + (y1 - y0) * t)), c);
    }
}

void Canvas::thickLine(float x0, float y0, float x1, float y1, float width, Rgba c) {
    const float len = std::hypot(x1 - x0, y1 - y0);
    // Stamps discs about half a pixel apart: length 3 gives 6 steps and 7 discs. The minimum of 1
    // covers a line of no length.
    const int steps = std::max(1, static_cast<int>(len * 2));
    for (int i = 0; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        fillEllipse(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, width * 0.5f, width * 0.5f, c);
    }
}

namespace {
float sphereLight(float nx, float ny) {
    const float d2 = nx * nx + ny * ny;
    // Height of a unit ball above the point; outside the ball it is held at 0 to keep the root
    // real.
    const float nz = std::sqrt(std::max(0.f, 1.f - d2));
    const float lx = -0.48f, ly = -0.56f, lz = 0.67f;
    // Ambient part plus the cosine between the surface and a light from negative x and y. The
    // centre gets 0.36 + 0.56 * 0.67, about 0.74, and the far rim drops to 0.
    return std::clamp(0.36f + 0.56f * (nx * lx + ny * ly + nz * lz), 0.f, 1.f);
}
}  // namespace

void Canvas::shadeEllipse(float cx, float cy, float rx, float ry, const Ramp& r, float bias) {
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const float nx = (static_cast<float>(x) + 0.5f - cx) / rx, ny = (static_cast<float>(y) + 0.5f - cy) / ry;
            if (nx * nx + ny * ny <= 1.f) set(x, y, rampAt(r, sphereLight(nx, ny) + bias, x, y));
        }
}

void Canvas::shadeRegion(float cx, float cy, float rx, float ry, const Ramp& r, float bias) {
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) {
            if (!opaque(x, y)) continue;
            float nx = (static_cast<float>(x) + 0.5f - cx) / rx, ny = (static_cast<float>(y) + 0.5f - cy) / ry;
            const float d = std::sqrt(nx * nx + ny * ny);
            // Pixels beyond the ellipse are pulled back to just inside its rim and take the light
            // found there: (1.96, 0) becomes (0.98, 0).
            if (d > 0.98f) nx *= 0.98f / d, ny *= 0.98f / d;
            set(x, y, rampAt(r, sphereLight(nx, ny) + bias, x, y));
        }
}

void Canvas::outline(Rgba c) {
    // Collected first and painted afterwards; otherwise each new outline pixel would count as part
    // of the shape and the outline would spread along the scan.
    std::vector<std::size_t> ring;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!opaque(x, y) && (opaque(x - 1, y) || opaque(x + 1, y) || opaque(x, y - 1) || opaque(x, y + 1)))
                ring.push_back(idx(x, y));
    for (std::size_t i : ring) px_[i] = c;
    // Shapes that touch the picture's edge get their outline on the edge itself.
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (opaque(x, y) && (x == 0 || y == 0 || x == w_ - 1 || y == h_ - 1)) px_[idx(x, y)] = c;
}

namespace {
// Weighted brightness times 1000, so the limit is 64 of 255: grey 63 counts as dark, grey 64 does
// not.
bool darkEdge(Rgba p) { return p.r * 299 + p.g * 587 + p.b * 114 < 64000; }
}  // namespace

void Canvas::seal(Rgba c) {
    // Dark pixels do not ask for an outline, so a shape that already has a dark rim does not get a
    // second one.
    auto light = [&](int x, int y) { return opaque(x, y) && !darkEdge(get(x, y)); };
    std::vector<std::size_t> ring;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (!opaque(x, y) && (light(x - 1, y) || light(x + 1, y) || light(x, y - 1) || light(x, y + 1)))
                ring.push_back(idx(x, y));
    for (std::size_t i : ring) px_[i] = c;
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x)
            if (light(x, y) && (x == 0 || y == 0 || x == w_ - 1 || y == h_ - 1)) px_[idx(x, y)] = c;
}

void Canvas::replace(Rgba from, Rgba to) {
    for (Rgba& p : px_)
        if (p == from) p = to;
}

void Canvas::blit(const Canvas& src, int dx, int dy) {
    // Pixels that are not opaque are skipped, so what lies beneath them stays.
    for (int y = 0; y < src.h_; ++y)
        for (int x = 0; x < src.w_; ++x)
            if (src.opaque(x, y)) set(x + dx, y + dy, src.get(x, y));
}

Canvas Canvas::rotatedCw() const {
    // Width and height swap. In a 3x2 picture (0, 0) goes to (1, 0) and (2, 1) goes to (0, 2).
    Canvas out(h_, w_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(h_ - 1 - y, x, get(x, y));
    return out;
}

Canvas Canvas::flippedX() const {
    Canvas out(w_, h_);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.set(w_ - 1 - x, y, get(x, y));
    return out;
}

Canvas Canvas::scaled(int k) const {
    // Integer division repeats each source pixel as a k by k block: with k = 3, columns 0 to 2 all
    // read column 0.
    Canvas out(w_ * k, h_ * k);
    for (int y = 0; y < out.h_; ++y)
        for (int x = 0; x < out.w_; ++x) out.set(x, y, get(x / k, y / k));
    return out;
}

}  // namespace tg::art
