/*
 * Paints the map's ground tiles: four 32-pixel base textures, each stored in three versions that
 * differ in their top rows according to what lies above. Blobs and specks wrap around the cell
 * edges so that copies join without a seam. The bases are painted first, then addSet copies each
 * one and lets an edge painter draw over the copy's upper rows. Random detail uses a fixed seed
 * per texture.
 */
#include <cmath>
#include <string>

#include "Painters.h"

namespace tg::art {
namespace {

// Tiles repeat across the map, so texture wraps around the cell edges.
void setWrap(Canvas& c, int x, int y, Rgba col) { c.set((x % 32 + 32) % 32, (y % 32 + 32) % 32, col); }

// The scan covers the circle's bounding box plus a pixel of margin, and each hit goes through the
// wrapping setter. A blob at cx = 31 with radius 2 reaches column 32, which lands in column 0. On
// the other side, -3 becomes 29, since the setter adds 32 before its second remainder.
void blobWrap(Canvas& c, float cx, float cy, float r, Rgba col) {
    for (int y = static_cast<int>(cy - r) - 1; y <= static_cast<int>(cy + r) + 1; ++y)
        for (int x = static_cast<int>(cx - r) - 1; x <= static_cast<int>(cx + r) + 1; ++x) {
            const float dx = static_cast<float>(x) + 0.5f - cx, dy = static_cast<float>(y) + 0.5f - cy;
            if (dx * dx + dy * dy <= r * r) setWrap(c, x, y, col);
        }
}

Canvas voidBase() {
    Canvas c(32, 32);
    c.fill(pal::V0);
    Rng rng(11);
    for (int i = 0; i < 7; ++i) blobWrap(c, rng.unit() * 32, rng.unit() * 32, 2.f + rng.unit() * 3.f, pal::V1);
    // Rim light on the upper edge of each rock bump, a dark pit under it.
    Canvas src = c;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Tests read the untouched copy, because rims already written to the canvas would no
            // longer count as bump pixels. The row above wraps too, so row 0 looks at row 31 and
            // the light stays right where two tiles meet.
            const bool bump = src.get(x, y) == pal::V1;
            if (bump && src.get(x, (y + 31) % 32) == pal::V0) c.set(x, y, pal::V2);
            if (!bump && src.get(x, (y + 31) % 32) == pal::V1 && (x + y) % 2 == 0) c.set(x, y, pal::K);
        }
    // Specks come after the lighting pass, since a speck above a bump would hide the void colour
    // that the rim test looks for.
    for (int i = 0; i < 5; ++i) setWrap(c, rng.range(0, 31), rng.range(0, 31), pal::U0);
    for (int i = 0; i < 2; ++i) setWrap(c, rng.range(0, 31), rng.range(0, 31), pal::G0);
    return c;
}

Canvas earthBase() {
    Canvas c(32, 32);
    c.fill(pal::B1);
    Rng rng(23);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // One roll decides the pixel: below 0.10 dark, below 0.20 light, otherwise the base
            // colour. That leaves about four fifths of the soil plain.
            const float v = rng.unit();
            if (v < 0.10f)
                c.set(x, y, pal::B0);
            else if (v < 0.20f)
                c.set(x, y, pal::B2);
        }
    for (int i = 0; i < 5; ++i) blobWrap(c, rng.unit() * 32, rng.unit() * 32, 1.5f + rng.unit() * 1.5f, pal::B0);
    // Pebbles: grey, lit from the top left, with a dark underside.
    const float peb[5][3] = {{6, 7, 2.2f}, {22, 5, 1.6f}, {14, 19, 2.6f}, {27, 24, 1.8f}, {5, 27, 1.5f}};
    for (const auto& p : peb) {
        // The dark disc sits 0.8 pixels lower and is painted first, so the grey disc leaves only a
        // crescent of it showing below. For the first pebble the brightest pixel then lands at (4,
        // 5) and the dark one at (6, 8).
        blobWrap(c, p[0], p[1] + 0.8f, p[2], pal::B0);
        blobWrap(c, p[0], p[1], p[2], pal::G1);
        setWrap(c, static_cast<int>(p[0] - p[2] * 0.5f), static_cast<int>(p[1] - p[2] * 0.5f), pal::G3);
        setWrap(c, static_cast<int>(p[0]), static_cast<int>(p[1] - p[2] * 0.5f), pal::G2);
        setWrap(c, static_cast<int>(p[0] + p[2] * 0.4f), static_cast<int>(p[1] + p[2] * 0.6f), pal::G0);
    }
    for (int i = 0; i < 6; ++i) setWrap(c, rng.range(0, 31), rng.range(0, 31), pal::B3);
    return c;
}

// Bricks of w x h pixels, every other row shifted by half a brick.
Canvas masonry(int bw, int bh, const Ramp& r, Rgba mortar, std::uint32_t seed) {
    Canvas c(32, 32);
    Rng rng(seed);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Odd rows move by half a brick. With 16 x 8 bricks the upright joints are at x = 15
            // and 31 in row 0, and at 7 and 23 in row 1. The tile joins itself only if 32 is a
            // multiple of bw and of 2 * bh, which holds for both sizes used here.
            const int row = y / bh, shift = (row % 2) * (bw / 2);
            const int bx = (x + shift) % bw, by = y % bh;
            Rgba col = r.c[1];
            // The order of tests settles the corners: mortar wins over the light edge, and the
            // light edge wins over the shadow.
            if (bx == bw - 1 || by == bh - 1)
                col = mortar;
            else if (by == 0 || bx == 0)
                col = r.c[2];
            else if (by == bh - 2 || bx == bw - 2)
                col = r.c[0];
            c.set(x, y, col);
        }
    for (int i = 0; i < 40; ++i) {
        const int x = rng.range(0, 31), y = rng.range(0, 31);
        // Only plain face pixels are changed, so wear never breaks the mortar or the bevels. A
        // roll of zero gives a light fleck, other rolls a dark one.
        if (c.get(x, y) == r.c[1]) c.set(x, y, rng.range(0, 2) ? r.c[0] : r.c[2]);
    }
    // A bright chip on the lit corner of each brick.
    for (int y = 0; y < 32; y += bh)
        for (int x = 0; x < 32 + bw; x += bw) c.set(x - ((y / bh) % 2) * (bw / 2) + 1, y, r.c[3]);
    return c;
}

Canvas wallBase() {
    Canvas c = masonry(16, 8, ramp::stone, pal::K, 37);
    c.set(21, 11, pal::W), c.set(5, 27, pal::W);
    return c;
}

Canvas destructibleBase() {
    Canvas c = masonry(16, 16, ramp::earth, pal::K, 41);
    // Cracks: dark zig-zags with a lit lip on one side, the mark of a wall that gives.
    const int cracks[3][8] = {
        {3, 3, 6, 6, 5, 9, 8, 12}, {20, 18, 23, 21, 22, 24, 26, 27}, {25, 2, 27, 5, 30, 6, 29, 9}};
    for (const auto& k : cracks)
        for (int s = 0; s < 3; ++s) {
            // Each crack is four x, y points joined by three segments, the first running (3, 3),
            // (6, 6), (5, 9), (8, 12). The light copy is one pixel to the right.
            c.line(static_cast<float>(k[s * 2]), static_cast<float>(k[s * 2 + 1]), static_cast<float>(k[s * 2 + 2]),
                   static_cast<float>(k[s * 2 + 3]), pal::K);
            c.line(static_cast<float>(k[s * 2] + 1), static_cast<float>(k[s * 2 + 1]),
                   static_cast<float>(k[s * 2 + 2] + 1), static_cast<float>(k[s * 2 + 3]), pal::B3);
        }
    c.set(12, 21, pal::G1), c.set(13, 21, pal::G1), c.set(4, 18, pal::G1);
    return c;
}

// The top rows of a tile show what lies above: a lit lip under open space, loose soil
// under earth, a shadow under a wall.
void lipUnderVoid(Canvas& c, Rgba hi, Rgba top, bool grass) {
    for (int x = 0; x < 32; ++x) {
        c.set(x, 0, top);
        c.set(x, 1, hi);
        // The remainder picks columns 0, 3, 5, 8 and so on, which makes the lip's lower edge
        // ragged without random numbers.
        if ((x * 7) % 5 < 2) c.set(x, 2, hi);
    }
    if (grass)
        for (int x = 1; x < 32; x += 4) {
            // Blades are one to three pixels tall and grow upwards from row 3. At x = 1 the height
            // is 3: two stem pixels on rows 3 and 2, then a light tip on row 1, one column to the
            // right.
            const int h = 1 + (x * 5) % 3;
            for (int k = 0; k < h; ++k) c.set(x + (k == h - 1 ? 1 : 0), 2 - k + 1, k == h - 1 ? pal::N2 : pal::N1);
            c.set(x, 0, pal::N2);
        }
}

void soilOnTop(Canvas& c) {
    for (int x = 0; x < 32; ++x) {
        // Columns divisible by 7 and by 5 each add a pixel, so the depth runs from 2 to 4, with 4
        // at x = 0.
        const int depth = 2 + (x * 13 % 7 == 0 ? 1 : 0) + (x * 3 % 5 == 0 ? 1 : 0);
        for (int y = 0; y < depth; ++y) c.set(x, y, (x + y) % 3 == 0 ? pal::B2 : pal::B1);
        c.set(x, depth, pal::B0);
    }
}

void shadowOnTop(Canvas& c, Rgba deep) {
    for (int x = 0; x < 32; ++x) {
        c.set(x, 0, deep);
        c.set(x, 1, deep);
        // Row 2 is darkened in every second column and row 3 in every fourth, so the shadow fades
        // out by dithering.
        if ((x + 0) % 2 == 0) c.set(x, 2, deep);
        if ((x % 4) == 1) c.set(x, 3, deep);
    }
}

void overhangOfEarth(Canvas& c) {
    for (int x = 0; x < 32; ++x) {
        // Depth ranges from 2 to 5. Column 15 gets the full 5, so its dark underside reaches row
        // 6.
        const int d = 2 + (x * 11 % 5 == 0 ? 2 : 0) + ((x / 3) % 2);
        for (int y = 0; y < d; ++y) c.set(x, y, y == 0 ? pal::B2 : pal::B1);
        c.set(x, d, pal::B0);
        c.set(x, d + 1, pal::K);
    }
    // Columns 9 and 23 end at row 4, so these pixels hang free as falling crumbs.
    c.set(9, 6, pal::B1), c.set(9, 7, pal::B0), c.set(23, 6, pal::B1);
}

void overhangOfWall(Canvas& c) {
    for (int x = 0; x < 32; ++x) {
        c.set(x, 0, pal::G1);
        c.set(x, 1, x % 8 == 7 ? pal::K : pal::G0);
        c.set(x, 2, pal::K);
        if (x % 2 == 0) c.set(x, 3, pal::K);
    }
}

// Each version starts from its own copy, so one edge painter cannot affect another. A null painter
// leaves the base as it is, which suits a tile lying under its own kind.
void addSet(SpriteBook& book, const std::string& name, const Canvas& base, void (*underVoid)(Canvas&),
            void (*underEarth)(Canvas&), void (*underWall)(Canvas&)) {
    Canvas v = base, e = base, w = base;
    if (underVoid) underVoid(v);
    if (underEarth) underEarth(e);
    if (underWall) underWall(w);
    book.add("tile_" + name + "_void_above", v);
    book.add("tile_" + name + "_earth_above", e);
    book.add("tile_" + name + "_wall_above", w);
}

}  // namespace

// The edge painters are passed as plain function pointers, so these lambdas must capture nothing.
// Colours are therefore written inside them.
void paintTiles(SpriteBook& book) {
    addSet(book, "void", voidBase(), nullptr, overhangOfEarth, overhangOfWall);
    addSet(
        book, "earth", earthBase(), [](Canvas& c) { lipUnderVoid(c, pal::B3, pal::B2, true); }, nullptr,
        [](Canvas& c) { shadowOnTop(c, pal::B0); });
    addSet(
        book, "wall", wallBase(), [](Canvas& c) { lipUnderVoid(c, pal::G3, pal::W, false); }, soilOnTop, nullptr);
    addSet(
        book, "destructible", destructibleBase(), [](Canvas& c) { lipUnderVoid(c, pal::B3, pal::Y2, false); },
        soilOnTop, [](Canvas& c) { shadowOnTop(c, pal::B0); });
}

}  // namespace tg::art
