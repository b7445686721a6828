/*
 * Paints the cave's objects on 32-pixel canvases and adds them to the book as single pictures and
 * numbered animation frames. Gems, bombs, mines and clocks come from the shared motif painters,
 * while the boulder, exit, nests and arrow are built here from layers. Each painter is a function
 * of its arguments, with random specks drawn from a fixed seed, so frames of one animation differ
 * only where the frame number is used.
 */
#include <cmath>
#include <string>

#include "Layer.h"
#include "Motifs.h"
#include "Painters.h"

namespace tg::art {
namespace {
constexpr float kPi = 3.14159265f;

Canvas boulder() {
    Canvas c(32, 32);
    part(c, [](Canvas& l) {
        // A lumpy round rock: a few overlapping bulges shaded as one.
        l.fillEllipse(16.f, 17.f, 13.5f, 12.5f, pal::G1);
        l.fillEllipse(12.f, 12.f, 9.f, 8.5f, pal::G1);
        l.fillEllipse(21.f, 20.f, 9.f, 8.5f, pal::G1);
        l.shadeRegion(16.f, 16.5f, 14.f, 14.f, ramp::stone, 0.f);
        l.line(9.f, 20.f, 12.f, 23.f, pal::G0);
        l.line(12.f, 23.f, 15.f, 23.f, pal::G0);
        l.line(20.f, 9.f, 22.f, 12.f, pal::G0);
        l.line(23.f, 18.f, 26.f, 19.f, pal::K);
        l.set(10, 9, pal::W), l.set(11, 9, pal::W), l.set(10, 10, pal::W), l.set(16, 7, pal::G3);
        l.set(18, 25, pal::K), l.set(8, 15, pal::G0);
    });
    return c;
}

Canvas gem(const Ramp& r, int sparkle) {
    Canvas c(32, 32);
    drawGem(c, 16.f, 16.f, 1.f, r, sparkle);
    return c;
}

Canvas bomb(bool sticky, int spark) {
    Canvas c(32, 32);
    drawBomb(c, 16.f, 15.5f, 1.f, sticky, spark);
    return c;
}

Canvas mine(Rgba light, float glow) {
    Canvas c(32, 32);
    drawMine(c, 16.f, 16.f, 1.f, light, glow);
    return c;
}

// Frame 0 is the resting clock, also used for the plain bonus_time picture. Frame 1 moves the
// hands from 0.5 to 0.62 and passes a bell shake of 0.8, so two frames are enough for a ringing
// loop.
Canvas clock(int i) {
    Canvas c(32, 32);
    drawClock(c, 16.f, 17.5f, 1.f, i ? 0.62f : 0.5f, i ? 0.8f : 0.f);
    return c;
}

// The exit: a stone arch with a wooden door; when open, a swirling portal fills it.
Canvas exitDoor(int openFrame) {
    // A negative openFrame paints the closed door, and 0 to 3 paint the portal frames. The arch is
    // the same in both cases, so nothing but the doorway changes when the exit opens.
    Canvas c(32, 32);
    part(c, [](Canvas& l) {
        l.fillRect(3, 8, 26, 23, pal::G1);
        l.fillEllipse(16.f, 10.f, 13.f, 9.f, pal::G1);
        l.shadeRegion(12.f, 10.f, 20.f, 22.f, ramp::stone, 0.1f);
        // Dark courses fall on rows 6, 11, 16, 21 and 26, and only on opaque pixels, so they
        // cannot widen the arch's silhouette.
        for (int y = 6; y < 31; y += 5)  // stone blocks of the arch
            for (int x = 2; x < 30; ++x)
                if (l.opaque(x, y)) l.set(x, y, pal::G0);
    });
    // The doorway has its own canvas because its opaque pixels serve as the mask for both the
    // planks and the portal.
    Canvas door(32, 32);
    door.fillRect(8, 11, 16, 20, pal::B2);
    door.fillEllipse(16.f, 11.5f, 8.f, 6.f, pal::B2);
    if (openFrame < 0) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (door.opaque(x, y)) door.set(x, y, x % 4 == 3 ? pal::B1 : (x % 4 == 0 ? pal::B3 : pal::B2));
        door.fillRect(8, 14, 16, 2, pal::G1);
        door.fillRect(8, 24, 16, 2, pal::G1);
        door.set(9, 14, pal::G3), door.set(9, 24, pal::G3);
        door.shadeEllipse(20.5f, 20.f, 1.6f, 1.6f, ramp::gold);
    } else {
        // Two spiral arms turning a quarter of the way round per frame.
        const float turn = static_cast<float>(openFrame) * kPi / 4;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                if (!door.opaque(x, y)) continue;
                // Distances are measured from the pixel's middle to the portal centre at (16, 19).
                // Pixel (16, 19) gives 0.5 both ways, a radius of about 0.7, so it falls in the
                // bright core.
                const float dx = static_cast<float>(x) + 0.5f - 16.f, dy = static_cast<float>(y) + 0.5f - 19.f;
                const float r = std::hypot(dx, dy), a = std::atan2(dy, dx);
                // Doubling the angle makes two arms, and the radius term bends them into spirals.
                // Each frame moves the pattern by kPi / 4. It repeats after kPi, so four frames
                // complete one period and frame 3 runs back into frame 0 without a jump.
                const float arm = std::sin(2.f * a + r * 0.55f - turn * 2.f);
                Rgba col = pal::P0;
                if (arm > 0.55f)
                    col = r < 4.f ? pal::W : pal::C1;
                else if (arm > 0.f)
                    col = pal::P2;
                else if (arm > -0.5f)
                    col = pal::P1;
                // This comes after the arm colours so that the core keeps one colour in all
                // frames.
                if (r < 2.f) col = pal::C2;
                door.set(x, y, col);
            }
    }
    // The outline is made while the door is still alone on its canvas. After the blit its edge
    // would be lost against the opaque arch.
    door.outline();
    c.blit(door, 0, 0);
    // The threshold is painted last to cover the foot of both the arch and the door.
    c.fillRect(4, 29, 24, 2, pal::G0);
    c.fillRect(3, 31, 26, 1, pal::K);
    return c;
}

// Spawners: a nest mound with a dark hole; the colony's colour shows in the eggs and the
// glint of eyes inside.
Canvas nest(const Ramp& colony, int frame, bool moleHill) {
    Canvas c(32, 32);
    part(c, [&](Canvas& l) {
        l.fillEllipse(16.f, 17.f, 14.f, 13.f, pal::B2);
        // Eight small bulges, 45 degrees apart, break up the smooth rim. They share the mound's
        // colour and are shaded together with it, so they read as one heap.
        for (int k = 0; k < 8; ++k) {
            const float a = static_cast<float>(k) * kPi / 4 + 0.3f;
            l.fillEllipse(16.f + std::cos(a) * 11.f, 17.f + std::sin(a) * 10.f, 3.f, 3.f, pal::B2);
        }
        l.shadeRegion(16.f, 16.f, 15.f, 15.f, moleHill ? ramp::earth : ramp::earth, moleHill ? 0.1f : 0.f);
        // The seed depends on the kind of nest and not on the frame. Both frames therefore get the
        // same specks, and the soil does not flicker while the nest is animated.
        Rng rng(moleHill ? 7 : 5);
        for (int i = 0; i < 18; ++i) {
            const int x = rng.range(3, 28), y = rng.range(4, 29);
            if (l.opaque(x, y)) l.set(x, y, i % 2 ? pal::B0 : pal::B3);
        }
    });
    part(c, [&](Canvas& l) {
        l.fillEllipse(16.f, 16.5f, 6.f, 5.5f, pal::K);
        l.fillEllipse(16.f, 17.5f, 4.5f, 3.5f, pal::V0);
    });
    if (!moleHill) {
        const float eggs[5][2] = {{6, 10}, {25, 9}, {7, 24}, {24, 25}, {16, 4}};
        for (int e = 0; e < 5; ++e)
            part(c, [&](Canvas& l) {
                // In frame 1 eggs 0, 2 and 4 move 0.6 pixels to the right while 1 and 3 stay, so
                // the clutch stirs unevenly.
                const float wob = (frame == 1 && e % 2 == 0) ? 0.6f : 0.f;
                l.shadeEllipse(eggs[e][0] + wob, eggs[e][1], 2.f, 2.6f, colony, 0.15f);
            });
        // Frame 1 uses the ramp's lightest step and adds a pixel above each eye, which makes the
        // glint brighter and twice as tall.
        const Rgba eye = frame ? colony.c[3] : colony.c[2];
        c.set(14, 17, eye), c.set(18, 17, eye);
        if (frame) c.set(14, 16, colony.c[3]), c.set(18, 16, colony.c[3]);
    } else {
        if (frame) {
            part(c, [](Canvas& l) {  // a snout and claws peeking out
                l.shadeEllipse(16.f, 16.f, 2.4f, 2.f, ramp::skin, 0.1f);
                l.set(12, 18, pal::W), l.set(13, 18, pal::G3), l.set(19, 18, pal::G3), l.set(20, 18, pal::W);
            });
            // The nose goes straight onto the canvas after the snout layer, otherwise the snout
            // would cover it.
            c.set(16, 15, pal::M1);
        } else {
            c.set(14, 17, pal::G3), c.set(18, 17, pal::G3);
        }
        for (auto [x, y] : {std::pair{8, 8}, {25, 12}, {9, 26}}) c.set(x, y, pal::G2), c.set(x + 1, y, pal::G1);
    }
    return c;
}

Canvas arrowUp() {
    Canvas c(32, 32);
    part(c, [](Canvas& l) {
        l.fillPoly({{16, 2}, {29, 16}, {21, 16}, {21, 29}, {11, 29}, {11, 16}, {3, 16}}, pal::Y1);
        // The brightness passed to rampAt falls with y and drops by 0.2 across the middle. It is
        // about 1.09 at y = 2 on the left and about 0.13 at y = 28 on the right, so light comes
        // from the top left.
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (l.opaque(x, y))
                    l.set(x, y,
                          rampAt(ramp::gold, 1.05f - static_cast<float>(y) / 34.f + (x < 16 ? 0.1f : -0.1f), x, y));
        // The white edge has to follow the loop, which recolours each opaque pixel.
        l.line(16.f, 4.f, 6.f, 15.f, pal::W);
    });
    return c;
}

// Names end in _0 to _(n-1). The contact sheet groups sprites by the text before the last
// underscore, so this suffix is what keeps an animation together.
template <class F>
void frames(SpriteBook& book, const std::string& anim, int n, F make) {
    for (int i = 0; i < n; ++i) book.add(anim + "_" + std::to_string(i), make(i));
}

}  // namespace

void paintThings(SpriteBook& book) {
    book.add("boulder", boulder());
    book.add("diamond", gem(ramp::cyan, 0));
    book.add("extra_diamond", gem(ramp::magenta, 0));
    frames(book, "diamond_idle", 4, [](int i) { return gem(ramp::cyan, i); });
    frames(book, "extra_diamond_idle", 4, [](int i) { return gem(ramp::magenta, i); });

    book.add("item_bomb", bomb(false, 0));
    book.add("item_sticky_bomb", bomb(true, 0));
    frames(book, "bomb_idle", 1, [](int) { return bomb(false, 0); });
    // Fuse frames pass sparks 1 to 4, because 0 is already the value of the resting bomb.
    frames(book, "bomb_fuse", 4, [](int i) { return bomb(false, i + 1); });
    frames(book, "sticky_bomb_idle", 1, [](int) { return bomb(true, 0); });
    frames(book, "sticky_bomb_fuse", 4, [](int i) { return bomb(true, i + 1); });

    book.add("item_mine", mine(pal::R0, 0.f));
    frames(book, "mine_idle", 1, [](int) { return mine(pal::R0, 0.f); });
    // Frame 0 is lit with a glow of 0.6 and frame 1 repeats the idle look, so looping the two
    // makes the light blink.
    frames(book, "mine_armed", 2, [](int i) { return mine(i ? pal::R0 : pal::R1, i ? 0.f : 0.6f); });
    frames(book, "mine_check", 2, [](int i) { return mine(i ? pal::Y1 : pal::W, i ? 1.f : 2.f); });

    book.add("exit_closed_door", exitDoor(-1));
    frames(book, "exit_closed", 1, [](int) { return exitDoor(-1); });
    frames(book, "exit_open", 4, [](int i) { return exitDoor(i); });

    book.add("bonus_time", clock(0));
    frames(book, "bonus_time_idle", 2, clock);

    frames(book, "spawner_ant_orange_idle", 2, [](int i) { return nest(ramp::orange, i, false); });
    frames(book, "spawner_ant_green_idle", 2, [](int i) { return nest(ramp::green, i, false); });
    frames(book, "spawner_mole_idle", 2, [](int i) { return nest(ramp::skin, i, true); });

    book.add("exit_arrow", arrowUp());
}

}  // namespace tg::art
