/*
 * Draws the moving characters as 32x32 sprite frames, all facing up. Each creature function turns
 * a few pose numbers into one picture by stacking layers with part(), so the order of those calls
 * decides what covers what; details set straight on the canvas afterwards get no dark ring.
 * paintHero() and paintMonsters() map a frame number to a pose, and frames() draws each pose and
 * stores it in the SpriteBook under the animation name and its index. Nothing carries over between
 * frames: a picture depends on its arguments alone.
 */
#include <cmath>
#include <string>

#include "Layer.h"
#include "Painters.h"

namespace tg::art {
namespace {
constexpr float kPi = 3.14159265f;

// Walk cycles use four phases a quarter turn apart, so no two frames are the same.
float phaseSin(int i) { return std::sin(static_cast<float>(i) * kPi / 2); }
// Over frames 0 to 3 phaseSin gives 0, 1, 0, -1 and phaseCos gives 1, 0, -1, 0, apart from
// rounding. What sine drives is in the same middle position in frames 0 and 2, so cosine has to
// drive a second movement that tells them apart.
float phaseCos(int i) { return std::cos(static_cast<float>(i) * kPi / 2); }

// ----- hero: a miner in a hard hat with a pick, seen from above, facing up -----
Canvas hero(float stride, float sway, bool lampBright, float breath) {
    Canvas c(32, 32);
    // Negative offsets reach forward, towards the top of the picture. Each arm swings against the
    // leg on its own side at 0.7 of its travel: stride 1 puts the legs at -3 and +3, the left arm
    // at +2.1 and the right arm at -2.1.
    const float legL = -3.f * stride, legR = 3.f * stride, armL = -legL * 0.7f, armR = -legR * 0.7f;
    part(c, [&](Canvas& l) {
        l.shadeEllipse(12.5f, 25.5f + legL, 2.6f, 3.2f, ramp::earth, -0.1f);
        l.shadeEllipse(19.5f, 25.5f + legR, 2.6f, 3.2f, ramp::earth, -0.1f);
    });
    // The near end follows the right hand through armR alone, while the far end also takes sway,
    // so the pick tilts as the head leans. The body and hands come later and cover the grip.
    part(c, [&](Canvas& l) {  // pick: handle from the right hand forward, head across
        l.thickLine(23.5f, 17.f + armR, 22.f + sway, 5.f + armR, 1.6f, pal::B2);
        l.line(22.f + sway, 5.f + armR, 22.f + sway, 8.f + armR, pal::B3);
    });
    part(c, [&](Canvas& l) {
        l.thickLine(16.5f + sway, 4.5f + armR, 27.f + sway, 3.5f + armR, 2.2f, pal::G2);
        l.set(static_cast<int>(17 + sway), static_cast<int>(4 + armR), pal::G3);
        l.set(static_cast<int>(26 + sway), static_cast<int>(3 + armR), pal::W);
    });
    // breath widens the body on both sides, and the sleeves and hands below move outwards by the
    // same amount so that they stay attached to it.
    part(c, [&](Canvas& l) {
        l.shadeEllipse(16.f, 19.f, 8.f + breath, 7.f, ramp::blue, -0.05f);
        l.line(10.f, 21.f, 22.f, 21.f, pal::U0);  // belt
        l.set(16, 21, pal::Y1);
        l.line(12.f, 15.f, 13.f, 22.f, pal::Y1);  // braces
        l.line(20.f, 15.f, 19.f, 22.f, pal::Y1);
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(9.f - breath, 16.5f + armL, 2.6f, 3.f, ramp::red);
        l.shadeEllipse(23.f + breath, 16.5f + armR, 2.6f, 3.f, ramp::red);
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(8.5f - breath, 18.5f + armL, 1.8f, 1.8f, ramp::skin, 0.1f);
        l.shadeEllipse(23.5f + breath, 18.5f + armR, 1.8f, 1.8f, ramp::skin, 0.1f);
    });
    part(c, [&](Canvas& l) {  // hard hat: brim, crown, head lamp at the front
        l.fillEllipse(16.f + sway, 12.5f, 5.f, 4.6f, pal::B2);
        l.shadeEllipse(16.f + sway, 12.5f, 3.8f, 3.6f, ramp::gold, -0.1f);
        l.line(16.f + sway, 10.f, 16.f + sway, 15.f, pal::O1);
    });
    c.fillEllipse(16.f + sway, 8.f, 1.8f, 1.4f, lampBright ? pal::W : pal::Y1);
    c.set(static_cast<int>(16 + sway), 7, lampBright ? pal::C2 : pal::Y2);
    if (lampBright)
        c.set(static_cast<int>(16 + sway), 5, pal::Y2), c.set(static_cast<int>(14 + sway), 5, pal::Y2),
            c.set(static_cast<int>(18 + sway), 5, pal::Y2);
    return c;
}

// ----- ants: six legs, jointed body, antennae and mandibles; colony by colour -----
Canvas ant(const Ramp& r, float legSwing, float antenna, float jaw, bool spotted) {
    Canvas c(32, 32);
    part(c, [&](Canvas& l) {
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            // A leg is two lines, hip to knee and knee to foot. The foot takes 1.6 times the
            // swing, so the lower half moves further than the upper.
            auto leg = [&](float ay, float kx, float ky, float fx, float fy, float swing) {
                l.line(16.f + sx * 2.f, ay, 16.f + sx * kx, ky + swing, r.c[0]);
                l.line(16.f + sx * kx, ky + swing, 16.f + sx * fx, fy + swing * 1.6f, r.c[0]);
            };
            // The front and back legs of one side move with the middle leg of the other. With
            // legSwing 2.5 the right front foot goes from y 4 to 8 while the left one goes to 0,
            // so a larger swing would run off the top.
            const float a = legSwing * static_cast<float>(side), b = -a;  // tripod gait
            leg(11.5f, 6.f, 9.f + a * 0.3f, 9.f, 4.f, a);
            leg(13.5f, 7.5f, 13.f, 12.f, 15.f, b);
            leg(15.5f, 6.5f, 18.f, 10.f, 24.f, a);
        }
        // Antennae: elbowed feelers.
        l.line(14.5f, 5.f, 12.f - antenna, 3.f, r.c[0]);
        l.line(12.f - antenna, 3.f, 10.f - antenna, 1.f, r.c[0]);
        l.line(17.5f, 5.f, 20.f + antenna, 3.f, r.c[0]);
        l.line(20.f + antenna, 3.f, 22.f + antenna, 1.f, r.c[0]);
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(16.f, 22.5f, 5.6f, 6.8f, r, 0.f);
        for (int x = 0; x < 32; ++x) {
            if (l.opaque(x, 20)) l.set(x, 20, r.c[0]);
            if (l.opaque(x, 24)) l.set(x, 24, r.c[0]);
        }
        if (spotted) l.set(14, 22, pal::Y2), l.set(18, 22, pal::Y2), l.set(16, 26, pal::Y2);
    });
    part(c, [&](Canvas& l) { l.shadeEllipse(16.f, 13.5f, 2.8f, 3.6f, r, 0.05f); });
    part(c, [&](Canvas& l) {
        l.line(14.5f, 4.f, 13.5f - jaw, 2.f, r.c[0]);
        l.line(17.5f, 4.f, 18.5f + jaw, 2.f, r.c[0]);
        l.set(static_cast<int>(14.5f - jaw), 1, r.c[0]), l.set(static_cast<int>(17.5f + jaw), 1, r.c[0]);
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(16.f, 7.5f, 4.f, 3.6f, r, 0.05f);
        l.set(13, 6, pal::K), l.set(18, 6, pal::K), l.set(13, 5, pal::W), l.set(18, 5, pal::W);
    });
    return c;
}

// ----- mole: furry brown body, pink snout, big digging paws -----
Canvas mole(float pawL, float pawR, float nose, int dirt) {
    Canvas c(32, 32);
    part(c, [&](Canvas& l) {
        l.shadeEllipse(10.f, 27.5f, 2.2f, 2.f, ramp::skin);
        l.shadeEllipse(22.f, 27.5f, 2.2f, 2.f, ramp::skin);
        l.fillRect(15, 28, 2, 3, pal::S1);
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(16.f, 18.f, 9.f, 10.f, ramp::earth, -0.05f);
        // The generator starts from the same seed on every call, which keeps the fur in place from
        // frame to frame; a changing seed would make the coat flicker.
        Rng rng(91);
        for (int i = 0; i < 30; ++i) {  // fur strands, combed backwards
            const int x = rng.range(8, 24), y = rng.range(9, 27);
            // A strand is two pixels tall, and both must lie on the body or it would stick out
            // past the edge.
            if (l.opaque(x, y) && l.opaque(x, y + 1)) {
                l.set(x, y, i % 3 ? pal::B0 : pal::B3);
                l.set(x, y + 1, i % 3 ? pal::B0 : pal::B2);
            }
        }
    });
    part(c, [&](Canvas& l) {
        for (int side = -1; side <= 1; side += 2) {
            // Negative paw offsets push forward. The claws are placed from px and py and travel
            // with the paw: pawL -2 gives py 9, with claw tips on row 6 and their roots on row 7.
            const float px = 16.f + static_cast<float>(side) * 8.5f, py = 11.f + (side < 0 ? pawL : pawR);
            l.shadeEllipse(px, py, 3.6f, 3.f, ramp::skin, 0.05f);
            for (int k = -1; k <= 1; ++k) {
                l.set(static_cast<int>(px + static_cast<float>(k) * 1.5f), static_cast<int>(py - 3.f), pal::W);
                l.set(static_cast<int>(px + static_cast<float>(k) * 1.5f), static_cast<int>(py - 2.f), pal::G3);
            }
        }
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(16.f, 8.5f, 5.5f, 5.f, ramp::earth, 0.05f);
        l.set(13, 8, pal::K), l.set(19, 8, pal::K);
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(16.f + nose, 3.8f, 2.6f, 2.2f, ramp::skin, 0.1f);
        l.set(static_cast<int>(15 + nose), 3, pal::M1), l.set(static_cast<int>(17 + nose), 3, pal::M1);
        l.set(static_cast<int>(16 + nose), 2, pal::M2);
    });
    // A negative dirt means no clods. Otherwise it picks a row of the table, which holds x and y
    // of the left clod, then of the right one.
    if (dirt >= 0) {
        part(c, [&](Canvas& l) {  // clods thrown back past the paws
            const float spots[4][4] = {{4, 4, 28, 6}, {3, 8, 27, 2}, {6, 2, 29, 9}, {2, 6, 25, 3}};
            const auto& s = spots[dirt % 4];
            l.shadeEllipse(s[0], s[1], 1.6f, 1.4f, ramp::earth, 0.1f);
            l.shadeEllipse(s[2], s[3], 1.4f, 1.6f, ramp::earth, 0.1f);
        });
    }
    return c;
}

// ----- miner bot: tracked robot, steel body, spinning drill at the front -----
Canvas minerBot(int tread, int drill, float arms, bool eyeOn, int sparks) {
    Canvas c(32, 32);
    part(c, [&](Canvas& l) {
        for (int x0 : {4, 23}) {
            l.fillRect(x0, 8, 5, 21, pal::G0);
            // The belt pattern repeats every four rows: a dark row, then a shorter highlight below
            // it. Adding 1 to tread moves it one row up, so tread 0 to 3 loops without a jump.
            for (int y = 8; y < 29; ++y)
                if ((y + tread) % 4 == 0)
                    l.fillRect(x0, y, 5, 1, pal::K);
                else if ((y + tread) % 4 == 1)
                    l.fillRect(x0 + 1, y, 3, 1, pal::G1);
        }
    });
    if (arms > 0)
        part(c, [&](Canvas& l) {
            // What is taken off y is added to the height, so for whole values the arm always ends
            // on row 10: arms 2 covers rows 7 to 10, arms 4 rows 5 to 10. The body layer then
            // hides the joint.
            l.fillRect(10, static_cast<int>(9 - arms), 2, static_cast<int>(arms) + 2, pal::G2);
            l.fillRect(20, static_cast<int>(9 - arms), 2, static_cast<int>(arms) + 2, pal::G2);
            l.fillRect(9, static_cast<int>(8 - arms), 4, 2, pal::Y1);
            l.fillRect(19, static_cast<int>(8 - arms), 4, 2, pal::Y1);
        });
    part(c, [&](Canvas& l) {
        l.fillPoly({{11, 9}, {21, 9}, {23, 11}, {23, 26}, {21, 28}, {11, 28}, {9, 26}, {9, 11}}, pal::G2);
        l.shadeRegion(16.f, 17.f, 9.f, 11.f, ramp::metal, 0.f);
        for (int x = 10; x < 23; ++x)  // hazard stripes on the rear bumper
            for (int y = 25; y < 27; ++y) l.set(x, y, ((x + y) / 2) % 2 ? pal::Y1 : pal::K);
        for (auto [x, y] : {std::pair{10, 11}, {21, 11}, {10, 23}, {21, 23}}) l.set(x, y, pal::G0);
    });
    part(c, [&](Canvas& l) { l.shadeEllipse(16.f, 19.f, 4.f, 4.f, ramp::cyan, 0.1f); });
    part(c, [&](Canvas& l) {
        l.fillPoly({{10.5f, 9.5f}, {21.5f, 9.5f}, {16, 1.f}}, pal::G2);
        for (int y = 0; y < 11; ++y)
            for (int x = 8; x < 24; ++x)
                if (l.opaque(x, y)) {
                    // Each row down shifts the grooves two pixels left, which slants them, and
                    // each drill step shifts them two more. The period is 6, so drill 3 gives the
                    // same grooves as drill 0; the sparks, which cycle by 4, differ between those
                    // two frames.
                    const bool groove = ((y * 2 + x + drill * 2) % 6) < 2;
                    l.set(x, y, groove ? pal::G0 : (x < 16 ? pal::G3 : pal::G2));
                }
    });
    c.fillRect(14, 12, 4, 2, eyeOn ? pal::R1 : pal::R0);
    if (eyeOn) c.set(15, 12, pal::Y2);
    const int sparkPos[4][2] = {{12, 2}, {20, 1}, {11, 0}, {21, 3}};
    // drill moves the starting entry, so with 3 sparks a different one of the four positions stays
    // empty in each digging frame.
    for (int k = 0; k < sparks; ++k) {
        const auto& s = sparkPos[(k + drill) % 4];
        c.set(s[0], s[1], k % 2 ? pal::Y1 : pal::Y2);
    }
    return c;
}

// ----- eater slug: glistening violet body, eye stalks, a mouth that opens wide -----
Canvas slug(float stretch, float stalk, float mouth, int crumbs) {
    Canvas c(32, 32);
    part(c, [&](Canvas& l) {
        for (int side = -1; side <= 1; side += 2) {
            const float sx = static_cast<float>(side);
            // sx * sx is 1, so stalk moves both eyes the same way instead of mirroring them: stalk
            // 1 puts them at x 12 and 22, against 11 and 21 at rest. The eyeballs and pupils below
            // repeat this expression and must keep matching it.
            l.thickLine(16.f + sx * 2.5f, 9.f, 16.f + sx * (5.f + stalk * sx), 3.5f, 1.5f, pal::P1);
        }
    });
    part(c, [&](Canvas& l) {
        // Longer means thinner, and the growth goes mostly forward: stretch 11 spans y 6.5 to 28.5
        // with half-width 7.5, stretch 12 spans 5 to 29 with 7.1.
        l.shadeEllipse(16.f, 17.5f + (11.f - stretch) * 0.5f, 7.5f - (stretch - 11.f) * 0.4f, stretch, ramp::violet,
                       0.f);
        l.shadeEllipse(16.f, 27.f, 3.5f, 3.5f, ramp::violet, -0.1f);
    });
    part(c, [&](Canvas& l) {
        l.shadeEllipse(16.f, 16.f + (11.f - stretch) * 0.3f, 5.5f, 6.f, ramp::violet, -0.02f);
        for (auto [x, y] : {std::pair{14, 15}, {18, 17}, {16, 19}, {13, 18}}) l.set(x, y, pal::P0);
        l.set(14, 13, pal::W), l.set(15, 13, pal::W), l.set(14, 14, pal::M2);
    });
    for (int side = -1; side <= 1; side += 2) {
        const float sx = static_cast<float>(side);
        part(c, [&](Canvas& l) { l.fillEllipse(16.f + sx * (5.f + stalk * sx), 3.f, 1.8f, 1.8f, pal::W); });
        c.set(static_cast<int>(16.f + sx * (5.f + stalk * sx)), 2, pal::K);
    }
    if (mouth > 0) {
        c.fillEllipse(16.f, 8.f, 2.f + mouth * 1.5f, 0.8f + mouth, pal::K);
        c.fillEllipse(16.f, 8.5f, 1.f + mouth, 0.4f + mouth * 0.5f, pal::R0);
        c.set(static_cast<int>(15 - mouth), static_cast<int>(8 - mouth * 0.5f), pal::W);
        c.set(static_cast<int>(17 + mouth), static_cast<int>(8 - mouth * 0.5f), pal::W);
    } else {
        c.line(14.f, 8.f, 18.f, 8.f, pal::P0);
    }
    // crumbs indexes pos without wrapping, so it must not exceed 4; the digging frames pass 1 to
    // 4.
    for (int k = 0; k < crumbs; ++k) {
        const int pos[4][2] = {{11, 5}, {20, 6}, {13, 2}, {19, 3}};
        part(c, [&](Canvas& l) {
            l.fillEllipse(static_cast<float>(pos[k][0]), static_cast<float>(pos[k][1]), 1.2f, 1.2f, pal::B2);
        });
    }
    return c;
}

// make is a plain function pointer, so the lambdas passed in cannot capture anything and have to
// work from the frame index. Indices start at 0, as in hero_idle_0 and hero_idle_1.
void frames(SpriteBook& book, const std::string& anim, int n, Canvas (*make)(int)) {
    for (int i = 0; i < n; ++i) book.add(anim + "_" + std::to_string(i), make(i));
}

}  // namespace

void paintHero(SpriteBook& book) {
    frames(book, "hero_idle", 2, [](int i) { return hero(0.f, 0.f, i == 0, i == 0 ? 0.f : 0.6f); });
    frames(book, "hero_move", 4, [](int i) { return hero(phaseSin(i), phaseCos(i), true, 0.f); });
}

void paintMonsters(SpriteBook& book) {
    frames(book, "ant_orange_walk", 4,
           [](int i) { return ant(ramp::orange, 2.5f * phaseSin(i), phaseCos(i), 0.f, false); });
    frames(book, "ant_orange_idle", 2,
           [](int i) { return ant(ramp::orange, 0.f, i ? 1.f : -0.5f, i ? 1.f : 0.f, false); });
    frames(book, "ant_green_walk", 4,
           [](int i) { return ant(ramp::green, 2.5f * phaseSin(i), phaseCos(i), 0.f, true); });
    frames(book, "ant_green_idle", 2,
           [](int i) { return ant(ramp::green, 0.f, i ? 1.f : -0.5f, i ? 1.f : 0.f, true); });

    frames(book, "mole_walk", 4,
           [](int i) { return mole(-2.f * phaseSin(i), 2.f * phaseSin(i), phaseCos(i) * 0.6f, -1); });
    // The paws trade places between even and odd frames, -3 and -1 against -1 and -3. Frames 0 and
    // 2 share that pose, and the clods picked by i keep them different.
    frames(book, "mole_dig", 4, [](int i) {
        return mole(-3.f + 2.f * static_cast<float>(i % 2), -1.f - 2.f * static_cast<float>(i % 2), 0.f, i);
    });
    frames(book, "mole_idle", 2, [](int i) { return mole(0.f, 0.f, i ? 1.f : -1.f, -1); });

    frames(book, "minerbot_walk", 4, [](int i) { return minerBot(i, 0, 0.f, true, 0); });
    frames(book, "minerbot_push", 2, [](int i) { return minerBot(i * 2, 0, i ? 4.f : 2.f, true, 0); });
    frames(book, "minerbot_dig", 4, [](int i) { return minerBot(0, i, 0.f, true, 3); });
    frames(book, "minerbot_idle", 2, [](int i) { return minerBot(0, 0, 0.f, i == 0, 0); });

    frames(book, "slug_walk", 4, [](int i) { return slug(11.f + phaseSin(i), 1.2f * phaseCos(i), 0.f, 0); });
    frames(book, "slug_eat", 4, [](int i) {
        // One mouth size per frame, so the table needs as many entries as the frame count passed
        // above.
        const float m[4] = {0.5f, 1.5f, 2.5f, 1.2f};
        return slug(11.f, 0.f, m[i], 0);
    });
    frames(book, "slug_dig", 4, [](int i) {
        return slug(11.f - 0.5f * static_cast<float>(i % 2), 0.5f, 1.f + static_cast<float>(i % 2), i + 1);
    });
    frames(book, "slug_idle", 2, [](int i) { return slug(11.f, i ? 1.f : -1.f, 0.f, 0); });
}

}  // namespace tg::art
