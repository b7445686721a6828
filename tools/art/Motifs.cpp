/*
 * Draws reusable motifs around a given centre at a given size, so one design serves canvases of
 * different sizes. The bomb, mine, clock, heart and star are built and shaded on scratch canvases
 * and then laid on c, which keeps the shading off what c already holds. outline() on c, however,
 * rings everything there, not just the new motif. Order matters: shapes first, then the ring, then
 * sparkles, which stay free of it.
 */
#include "Motifs.h"

#include <cmath>

namespace tg::art {
namespace {
constexpr float kPi = 3.14159265f;

Canvas layerLike(const Canvas& c) { return Canvas(c.width(), c.height()); }
}  // namespace

void shadeVertical(Canvas& c, int y0, int y1, const Ramp& r, float bias) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.opaque(x, y)) {
                // y0 is the lit end; y1 > y0 lights from the top, y1 < y0 from the bottom.
                const float span = static_cast<float>(y1 - y0 == 0 ? 1 : y1 - y0);
                // This is 1 on row y0 and 0 on row y1. The signed span lets both directions share
                // the formula: with y0 10 and y1 4, row 7 gives 1 - (-3 / -6) = 0.5. Equal ends
                // use a span of 1 to avoid dividing by zero.
                const float t = 1.f - static_cast<float>(y - y0) / span;
                c.set(x, y, rampAt(r, t + bias, x, y));
            }
}

void drawGem(Canvas& c, float cx, float cy, float s, const Ramp& r, int sparkle) {
    // Maps a 32x32 design grid to the canvas with (16, 16) on the centre: with cx 8, cy 8 and s
    // 0.5, P(4, 11) lands on (2, 5.5).
    auto P = [&](float x, float y) { return Pt{cx + (x - 16.f) * s, cy + (y - 16.f) * s}; };
    // Crown: table and two bezels; pavilion: three facets meeting at the culet.
    c.fillPoly({P(4, 11), P(10, 4), P(22, 4), P(28, 11), P(16, 29)}, r.c[1]);
    // The full silhouette is already filled as a base coat, so a pixel missed between two facets
    // still has a colour. The facets on the left are lighter than their partners on the right.
    c.fillPoly({P(10, 4), P(22, 4), P(19.5f, 11), P(12.5f, 11)}, r.c[3]);
    c.fillPoly({P(4, 11), P(10, 4), P(12.5f, 11)}, r.c[2]);
    c.fillPoly({P(22, 4), P(28, 11), P(19.5f, 11)}, r.c[1]);
    c.fillPoly({P(4, 11), P(12.5f, 11), P(16, 29)}, r.c[2]);
    c.fillPoly({P(12.5f, 11), P(19.5f, 11), P(16, 29)}, r.c[1]);
    c.fillPoly({P(19.5f, 11), P(28, 11), P(16, 29)}, r.c[0]);
    c.line(P(4, 11).x, P(4, 11).y, P(27.5f, 11).x, P(27.5f, 11).y, r.c[0]);
    c.line(P(12.5f, 11).x, P(12.5f, 11).y, P(16, 28).x, P(16, 28).y, r.c[0]);
    c.set(static_cast<int>(P(11, 6).x), static_cast<int>(P(11, 6).y), pal::W);
    c.set(static_cast<int>(P(12, 6).x), static_cast<int>(P(12, 6).y), pal::W);
    c.set(static_cast<int>(P(8, 13).x), static_cast<int>(P(8, 13).y), r.c[3]);
    c.outline();
    if (sparkle > 0) {
        static const float spots[4][2] = {{0, 0}, {20, 7}, {9, 15}, {14, 6}};
        const int i = sparkle % 4;
        drawSparkle(c, static_cast<int>(P(spots[i][0], spots[i][1]).x), static_cast<int>(P(spots[i][0], spots[i][1]).y),
                    static_cast<int>(std::round(2 * s)), pal::W, r.c[3]);
    }
}

void drawSparkle(Canvas& c, int cx, int cy, int arm, Rgba core, Rgba rays) {
    for (int k = 1; k <= arm; ++k) {
        c.set(cx + k, cy, rays), c.set(cx - k, cy, rays), c.set(cx, cy + k, rays), c.set(cx, cy - k, rays);
    }
    c.set(cx, cy, core);
}

void drawBomb(Canvas& c, float cx, float cy, float s, bool sticky, int spark) {
    Canvas body = layerLike(c);
    body.shadeEllipse(cx, cy + 2 * s, 11 * s, 11 * s, Ramp{{pal::V0, pal::V2, pal::G0, pal::G1}}, 0.f);
    // Metal collar the fuse comes out of.
    body.fillRect(static_cast<int>(cx - 3 * s), static_cast<int>(cy - 11 * s), static_cast<int>(6 * s),
                  static_cast<int>(3 * s), pal::G2);
    body.fillRect(static_cast<int>(cx - 3 * s), static_cast<int>(cy - 9 * s), static_cast<int>(6 * s),
                  static_cast<int>(std::max(1.f, s)), pal::G1);
    body.fillEllipse(cx - 4.5f * s, cy - 3 * s, 2 * s, 1.4f * s, pal::G3);
    body.set(static_cast<int>(cx - 5 * s), static_cast<int>(cy - 3.5f * s), pal::W);
    if (sticky) {
        // Goo over the top with drips running down the sides.
        Canvas goo = layerLike(c);
        goo.fillEllipse(cx, cy - 3 * s, 10.5f * s, 6.5f * s, pal::N1);
        const float drips[5][3] = {{-8, 4, 2.0f}, {-3, 7, 1.6f}, {3, 5, 1.8f}, {8, 3, 1.5f}, {0, 9, 1.3f}};
        for (const auto& d : drips) {
            // A drip row holds the x offset, the lower end and the half-width. The rounded end has
            // 1.2 times that radius, a little fatter than the strand above it.
            goo.thickLine(cx + d[0] * s, cy - 2 * s, cx + d[0] * s, cy + d[1] * s, d[2] * 2 * s, pal::N1);
            goo.fillEllipse(cx + d[0] * s, cy + d[1] * s, d[2] * 1.2f * s, d[2] * 1.2f * s, pal::N1);
        }
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (goo.opaque(x, y) && body.opaque(x, y)) body.set(x, y, goo.get(x, y));
        // This repaints the opaque pixels in its ellipse, goo included, so the goo shades have to
        // be laid on after it.
        body.shadeRegion(cx, cy, 12 * s, 12 * s, Ramp{{pal::V0, pal::V2, pal::G0, pal::G1}}, 0.f);
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (goo.opaque(x, y) && body.opaque(x, y)) {
                    const float nx = (static_cast<float>(x) - cx) / (12 * s),
                                ny = (static_cast<float>(y) - cy) / (12 * s);
                    // Light falls along the diagonal: 0.6 at the centre, 1.1 where nx and ny are
                    // both -0.5, and 0.1 where both are 0.5.
                    body.set(x, y, rampAt(Ramp{{pal::N0, pal::N1, pal::N1, pal::N2}}, 0.6f - 0.5f * (nx + ny), x, y));
                }
        body.fillEllipse(cx - 4 * s, cy - 5 * s, 1.5f * s, 1.f * s, pal::Y2);
    }
    c.blit(body, 0, 0);
    // Fuse cord, curling up and right.
    const float fx0 = cx, fy0 = cy - 11 * s;
    // The cord is drawn on c and shares one outline() call with the body, so no dark line cuts
    // between them. The minimum width of 1 keeps it visible at small scales.
    c.thickLine(fx0, fy0, fx0 + 2 * s, fy0 - 3 * s, std::max(1.f, 1.5f * s), pal::B3);
    c.thickLine(fx0 + 2 * s, fy0 - 3 * s, fx0 + 5 * s, fy0 - 4 * s, std::max(1.f, 1.5f * s), pal::B2);
    c.outline();
    if (spark > 0) {
        const int sx = static_cast<int>(fx0 + 6 * s), sy = static_cast<int>(fy0 - 4.5f * s);
        const int arms[4] = {0, 2, 3, 1};
        // The ray length goes up and down with the phase: at s 1, spark 1 to 4 gives 3, 4, 2 and
        // 1.
        const int a = static_cast<int>(std::round(static_cast<float>(arms[spark % 4] + 1) * s));
        drawSparkle(c, sx, sy, a, pal::W, spark % 2 ? pal::Y1 : pal::O1);
        c.set(sx + 1, sy + 1, pal::Y2), c.set(sx - 1, sy - 1, pal::Y2);
        if (spark % 2 == 0) c.set(sx + a, sy - a, pal::Y1), c.set(sx - a, sy + a, pal::O1);
    }
}

void drawMine(Canvas& c, float cx, float cy, float s, Rgba light, float glow) {
    Canvas disc = layerLike(c);
    disc.shadeEllipse(cx, cy, 12.5f * s, 12.5f * s, ramp::stone, 0.05f);
    // Raised rim ring and four bolts.
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy) / s;
            if (d > 8.f && d < 9.2f) disc.set(x, y, (x + y) < cx + cy ? pal::G0 : pal::G3);
        }
    for (int k = 0; k < 4; ++k) {
        const float a = kPi / 4 + static_cast<float>(k) * kPi / 2;
        // In units of s the bolts reach from 9.2 to 11.8, which fits between the ring and the
        // disc's edge at 12.5.
        disc.fillEllipse(cx + std::cos(a) * 10.5f * s, cy + std::sin(a) * 10.5f * s, 1.3f * s, 1.3f * s, pal::K);
        disc.set(static_cast<int>(cx + std::cos(a) * 10.5f * s - 0.5f),
                 static_cast<int>(cy + std::sin(a) * 10.5f * s - 0.5f), pal::G3);
    }
    disc.shadeEllipse(cx, cy, 5.5f * s, 5.5f * s, ramp::dark, -0.1f);
    // The light of radius 3 is painted over the glow, so just a band as wide as glow shows. Values
    // up to 2.5 stay within the dark socket of radius 5.5.
    if (glow > 0) disc.fillEllipse(cx, cy, (3.f + glow) * s, (3.f + glow) * s, glow > 1.5f ? pal::Y1 : pal::O1);
    disc.fillEllipse(cx, cy, 3.f * s, 3.f * s, light);
    disc.set(static_cast<int>(cx - 1 * s), static_cast<int>(cy - 1 * s), glow > 0 ? pal::W : pal::G1);
    c.blit(disc, 0, 0);
    c.outline();
}

void drawClock(Canvas& c, float cx, float cy, float s, float handTurns, float bellShake) {
    Canvas l = layerLike(c);
    // Bells and the hammer between them.
    for (int side = -1; side <= 1; side += 2) {
        const float bx = cx + static_cast<float>(side) * (7.5f + bellShake) * s, by = cy - 9.5f * s;
        l.shadeEllipse(bx, by, 4.f * s, 3.5f * s, ramp::gold);
    }
    l.fillRect(static_cast<int>(cx - 1 * s), static_cast<int>(cy - 13 * s), static_cast<int>(std::max(2.f, 2 * s)),
               static_cast<int>(3 * s), pal::G2);
    // Feet.
    l.thickLine(cx - 6 * s, cy + 8 * s, cx - 9 * s, cy + 12 * s, 2 * s, pal::G1);
    l.thickLine(cx + 6 * s, cy + 8 * s, cx + 9 * s, cy + 12 * s, 2 * s, pal::G1);
    c.blit(l, 0, 0);
    // Bells and feet are ringed before the body is on c. The body gets its own ring on another
    // canvas below, which leaves a dark line where it overlaps them.
    c.outline();
    Canvas body = layerLike(c);
    body.shadeEllipse(cx, cy, 10.5f * s, 10.5f * s, ramp::red, 0.05f);
    body.shadeEllipse(cx, cy, 7.8f * s, 7.8f * s, Ramp{{pal::G2, pal::G3, pal::W, pal::W}}, 0.15f);
    for (int k = 0; k < 12; k += 3) {
        // Sine for x and minus cosine for y start at the top and run clockwise, so k 0, 3, 6 and 9
        // mark twelve, three, six and nine o'clock.
        const float a = static_cast<float>(k) * kPi / 6;
        body.set(static_cast<int>(cx + std::sin(a) * 6.3f * s), static_cast<int>(cy - std::cos(a) * 6.3f * s), pal::G0);
    }
    const float a = handTurns * 2 * kPi;
    body.thickLine(cx, cy, cx + std::sin(a) * 5.5f * s, cy - std::cos(a) * 5.5f * s, std::max(1.f, s), pal::K);
    // The short hand turns at a twelfth of the long hand's speed, from a fixed start of 2 radians,
    // about 115 degrees.
    body.thickLine(cx, cy, cx + std::sin(a / 12 + 2.f) * 3.5f * s, cy - std::cos(a / 12 + 2.f) * 3.5f * s,
                   std::max(1.f, 1.3f * s), pal::K);
    body.fillEllipse(cx, cy, 1.f * s, 1.f * s, pal::R1);
    Canvas ring = layerLike(c);
    ring.blit(body, 0, 0);
    ring.outline();
    c.blit(ring, 0, 0);
}

void drawHeart(Canvas& c, float cx, float cy, float s) {
    Canvas l = layerLike(c);
    l.fillEllipse(cx - 5.5f * s, cy - 3 * s, 6.5f * s, 6.5f * s, pal::R1);
    l.fillEllipse(cx + 5.5f * s, cy - 3 * s, 6.5f * s, 6.5f * s, pal::R1);
    // The upper corners meet the edge of the lobes: 1.5 below its centre a lobe is still 6.32 wide
    // to each side, the root of 6.5 * 6.5 - 1.5 * 1.5, and 5.5 + 6.32 is about 11.8.
    l.fillPoly({{cx - 11.8f * s, cy - 1.5f * s}, {cx + 11.8f * s, cy - 1.5f * s}, {cx, cy + 12 * s}}, pal::R1);
    l.shadeRegion(cx - 1 * s, cy - 1 * s, 13 * s, 13 * s, Ramp{{pal::R0, pal::R1, pal::R1, pal::O1}}, 0.f);
    l.fillEllipse(cx - 6 * s, cy - 5 * s, 2.2f * s, 1.6f * s, pal::Y2);
    l.set(static_cast<int>(cx - 7 * s), static_cast<int>(cy - 6 * s), pal::W);
    c.blit(l, 0, 0);
    c.outline();
}

void drawStar(Canvas& c, float cx, float cy, float r, float inner, int points, const Ramp& ramp, float turn) {
    std::vector<Pt> pts;
    // Even k are the tips at r, odd k the notches at r * inner. With turn 0 the first tip points
    // straight up, and 4 points put a corner every 45 degrees.
    for (int k = 0; k < points * 2; ++k) {
        const float a = turn * 2 * kPi + static_cast<float>(k) * kPi / static_cast<float>(points);
        const float rr = (k % 2) ? r * inner : r;
        pts.push_back({cx + std::sin(a) * rr, cy - std::cos(a) * rr});
    }
    Canvas l = layerLike(c);
    l.fillPoly(pts, ramp.c[2]);
    l.shadeRegion(cx, cy, r, r, ramp, 0.1f);
    l.fillEllipse(cx, cy, std::max(1.f, r * 0.18f), std::max(1.f, r * 0.18f), pal::W);
    c.blit(l, 0, 0);
    c.outline();
}

}  // namespace tg::art
