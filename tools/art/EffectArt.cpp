/*
 * Draws the short effects, 32x32 frames for bursts and digging plus a few single pictures, and
 * adds them to the SpriteBook. Each animated function works out its whole picture from the frame
 * number f, which sets spread, size and colour, and keeps nothing between calls. The explosion
 * shapes one cloud and then recolours it by heat, while rubble() and digPuff() stack separately
 * ringed pieces with part().
 */
#include <cmath>
#include <string>

#include "Layer.h"
#include "Motifs.h"
#include "Painters.h"

namespace tg::art {
namespace {
constexpr float kPi = 3.14159265f;

// Fireball: a cluster of puffs that swells, burns from white to red, then breaks into
// smoke and embers.
Canvas explosion(int f) {
    // One entry per frame, so f must stay within 0 to 5. The largest radius, 14, spans 2 to 30
    // around the centre and leaves room for the ring.
    const float size[6] = {6.f, 10.f, 13.f, 14.f, 13.f, 12.f};
    const float heat[6] = {1.0f, 0.9f, 0.72f, 0.5f, 0.25f, 0.1f};
    Canvas c(32, 32);
    Rng rng(200 + static_cast<std::uint32_t>(f));
    const float R = size[f];
    const int puffs = f < 4 ? 7 : 9;
    Canvas cloud(32, 32);
    for (int k = 0; k < puffs; ++k) {
        const float a = static_cast<float>(k) * 2.f * kPi / static_cast<float>(puffs) + rng.unit() * 0.5f;
        // Up to frame 3 the puffs sit at 0.45 R with radius 0.55 R, so they reach out to R. From
        // frame 4 they sit at 0.62 R with radius 0.3 R or less, which opens a hole in the middle.
        const float d = R * (f >= 4 ? 0.62f : 0.45f),
                    pr = R * (f >= 4 ? 0.3f - 0.02f * static_cast<float>(f - 4) : 0.55f);
        cloud.fillEllipse(16.f + std::cos(a) * d, 16.f + std::sin(a) * d, pr, pr, pal::G1);
    }
    if (f < 4) cloud.fillEllipse(16.f, 16.f, R * 0.7f, R * 0.7f, pal::G1);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!cloud.opaque(x, y)) continue;
            const float r = std::hypot(static_cast<float>(x) + 0.5f - 16.f, static_cast<float>(y) + 0.5f - 16.f) / R;
            // r is 0 at the centre and about 1 at the edge. The centre of frame 0 gets 1.25 and is
            // white; in frame 3 it gets 0.625, pal::Y1, and the edge -0.175, smoke. In frame 5 all
            // of it is smoke, because the hole has taken the part that would be above 0.
            const float t = heat[f] * 1.25f - r * 0.8f;  // hotter in the middle
            Rgba col;
            if (t > 0.75f)
                col = t > 0.95f ? pal::W : pal::Y2;
            else if (t > 0.45f)
                col = pal::Y1;
            else if (t > 0.2f)
                col = pal::O1;
            else if (t > 0.0f)
                col = pal::R1;
            else
                col = rampAt(ramp::stone, 0.75f - r * 0.5f - (y < 16 ? -0.1f : 0.1f), x, y);  // smoke
            cloud.set(x, y, col);
        }
    // Flames end in a red-orange rim before the outline.
    const Canvas flat = cloud;
    // Neighbours are tested on the copy, so the shape stays fixed while cloud is repainted. The
    // outer ring touches transparency and the second lies just inside it; frames 4 and 5 get
    // neither.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            if (!flat.opaque(x, y) || f >= 4) continue;
            const bool rim =
                !flat.opaque(x - 1, y) || !flat.opaque(x + 1, y) || !flat.opaque(x, y - 1) || !flat.opaque(x, y + 1);
            if (rim)
                cloud.set(x, y, f < 2 ? pal::R1 : pal::R0);
            else if ((!flat.opaque(x - 2, y) || !flat.opaque(x + 2, y) || !flat.opaque(x, y - 2) ||
                      !flat.opaque(x, y + 2)))
                cloud.set(x, y, f < 2 ? pal::O1 : pal::R1);
        }
    cloud.outline();
    c.blit(cloud, 0, 0);
    if (f >= 3)  // flying embers
        for (int k = 0; k < 6; ++k) {
            const float a = rng.unit() * 2.f * kPi, d = R + 1.f + rng.unit() * 2.f;
            const int x = static_cast<int>(16.f + std::cos(a) * d), y = static_cast<int>(16.f + std::sin(a) * d);
            // Staying one pixel inside the border leaves room for the four dark neighbours. They
            // are set by hand because outline() has already run, and another call would ring the
            // cloud a second time.
            if (x > 0 && y > 0 && x < 31 && y < 31 && !c.opaque(x, y)) {
                c.set(x, y, k % 2 ? pal::O1 : pal::Y1);
                for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}})
                    if (!c.opaque(x + dx, y + dy)) c.set(x + dx, y + dy, pal::K);
            }
        }
    return c;
}

// A wall bursting: stone chunks flying out of a dust cloud that thins away.
Canvas rubble(int f) {
    Canvas c(32, 32);
    const float spread = 3.f + 2.2f * static_cast<float>(f);
    if (f < 5)
        part(c, [&](Canvas& l) {
            const float r = 6.f + static_cast<float>(f) * 1.2f;
            for (int k = 0; k < 6; ++k) {
                const float a = static_cast<float>(k) * kPi / 3 + 0.4f;
                l.fillEllipse(16.f + std::cos(a) * r * 0.5f, 16.f + std::sin(a) * r * 0.5f,
                              r * (0.55f - 0.07f * static_cast<float>(f)), r * (0.55f - 0.07f * static_cast<float>(f)),
                              pal::B3);
            }
            l.shadeRegion(16.f, 16.f, r + 2, r + 2, Ramp{{pal::B2, pal::B3, pal::G3, pal::Y2}},
                          0.1f - 0.08f * static_cast<float>(f));
        });
    // The same seed in every frame gives chunk k the same angle and relative distance, so it keeps
    // to one path. Both random numbers are drawn before the bounds check, so a chunk that has left
    // the picture does not shift the ones after it.
    Rng rng(300);
    for (int k = 0; k < 7; ++k) {
        const float a = static_cast<float>(k) * 2.f * kPi / 7.f + rng.unit() * 0.4f;
        const float d = spread * (0.8f + rng.unit() * 0.4f);
        const float s = std::max(1.f, 2.6f - 0.35f * static_cast<float>(f));
        // The fall grows with the square of f: 0.25 pixels in frame 1, 6.25 in frame 5.
        const float x = 16.f + std::cos(a) * d, y = 16.f + std::sin(a) * d + 0.25f * static_cast<float>(f * f);
        if (x < 2 || y < 2 || x > 30 || y > 30) continue;
        part(c, [&](Canvas& l) {
            l.fillPoly({{x - s, y}, {x, y - s}, {x + s, y + 0.3f}, {x + 0.2f, y + s}}, pal::B2);
            l.set(static_cast<int>(x - 0.5f), static_cast<int>(y - 0.5f), k % 2 ? pal::B3 : pal::G2);
            l.set(static_cast<int>(x + 0.5f), static_cast<int>(y + 0.5f), k % 3 ? pal::B1 : pal::G1);
            l.set(static_cast<int>(x + 0.5f), static_cast<int>(y - 0.5f), pal::B2);
        });
    }
    return c;
}

// Dirt kicked up where earth was dug away.
Canvas digPuff(int f) {
    Canvas c(32, 32);
    const float spread = 4.f + 3.5f * static_cast<float>(f);
    // Over the four frames size drops from 4 to 1.6 while spread grows from 4 to 14.5, so the
    // spray thins as it widens.
    const float size = 4.f - 0.8f * static_cast<float>(f);
    if (f < 2)
        part(c, [&](Canvas& l) {
            l.shadeEllipse(16.f, 17.f, 7.f - 2.f * static_cast<float>(f), 6.f - 2.f * static_cast<float>(f),
                           ramp::earth, 0.15f);
        });
    for (int k = 0; k < 6; ++k) {
        const float a = static_cast<float>(k) * kPi / 3.f + 0.5f;
        const float x = 16.f + std::cos(a) * spread, y = 17.f + std::sin(a) * spread * 0.8f + static_cast<float>(f);
        part(c, [&](Canvas& l) {
            l.shadeEllipse(x, y, size * 0.6f + (k % 2) * 0.4f, size * 0.55f + 0.3f, ramp::earth, 0.1f);
            if (k == 2) l.set(static_cast<int>(x), static_cast<int>(y), pal::G2);  // a pebble in the spray
            if (k == 5)
                l.set(static_cast<int>(x), static_cast<int>(y), pal::G1),
                    l.set(static_cast<int>(x) - 1, static_cast<int>(y), pal::B3);
        });
    }
    return c;
}

Canvas spawnGlow() {
    Canvas c(32, 32);
    for (int k = 0; k < 3; ++k)
        part(c, [&](Canvas& l) {
            // The chevrons start at rows 4, 12 and 20. shadeVertical() recolours everything opaque
            // on its canvas, so it has to run on this layer and not on c.
            const float y = 4.f + static_cast<float>(k) * 8.f;
            l.fillPoly({{16, y}, {28, y + 9}, {28, y + 13}, {16, y + 5}, {4, y + 13}, {4, y + 9}}, pal::Y1);
            shadeVertical(l, static_cast<int>(y), static_cast<int>(y) + 13,
                          k == 0 ? ramp::gold : (k == 1 ? ramp::fire : ramp::orange), 0.1f);
        });
    c.set(16, 5, pal::W), c.set(16, 13, pal::W);
    return c;
}

}  // namespace

void paintEffects(SpriteBook& book) {
    for (int f = 0; f < 6; ++f) book.add("explosion_fx_" + std::to_string(f), explosion(f));
    for (int f = 0; f < 6; ++f) book.add("explosion_rubble_fx_" + std::to_string(f), rubble(f));
    for (int f = 0; f < 4; ++f) book.add("dig_fx_" + std::to_string(f), digPuff(f));

    Canvas star(32, 32);
    drawStar(star, 16.f, 16.f, 14.f, 0.32f, 4, ramp::gold, 0.f);
    // turn counts full turns: 0.125 is 45 degrees, which puts the small star's points between
    // those of the big one.
    drawStar(star, 16.f, 16.f, 7.f, 0.45f, 4, Ramp{{pal::Y1, pal::Y2, pal::W, pal::W}}, 0.125f);
    drawSparkle(star, 6, 7, 1, pal::W, pal::C2);
    drawSparkle(star, 26, 25, 1, pal::Y2, pal::O1);
    book.add("collecting_sprite", star);
    book.add("spawn_visual", spawnGlow());

    Canvas dot(16, 16);
    dot.shadeEllipse(8.f, 8.f, 5.5f, 5.5f, Ramp{{pal::G2, pal::G3, pal::Y2, pal::W}}, 0.1f);
    dot.set(6, 6, pal::W);
    dot.set(10, 10, pal::G1);
    dot.outline();
    book.add("fx_particle", dot);
    Canvas spark(16, 16);
    drawStar(spark, 8.f, 8.f, 7.f, 0.35f, 4, Ramp{{pal::C1, pal::C2, pal::Y2, pal::W}}, 0.f);
    spark.set(7, 7, pal::Y1), spark.set(8, 8, pal::Y1), spark.set(8, 3, pal::C1), spark.set(12, 8, pal::C1);
    book.add("fx_star", spark);
}

}  // namespace tg::art
