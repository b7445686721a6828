/*
 * Paints the interface art: joystick, buttons, panels, slider, switches, icons and the level
 * editor's tool marks. paintUi is the way in; the helpers before it either draw on a layer handed
 * to them or return a finished canvas, which paintUi adds to the book under a fixed name. On a
 * layer the order is fill, shade, details, outline. The flat fill mostly marks where the shape is,
 * because shading repaints opaque pixels; highlights and keyholes must therefore come after it,
 * and holes must be cleared before the outline so that they get a dark rim too.
 */
#include <cmath>
#include <string>

#include "Layer.h"
#include "Motifs.h"
#include "Painters.h"

namespace tg::art {
namespace {
constexpr float kPi = 3.14159265f;

// Two crossing bars leave four square notches at the corners, and a circle of radius r fills each.
// The bars need w and h of at least 2 * r. For the 62 x 30 button with r = 7 they are 48 x 30 and
// 62 x 16. With kClear as the colour the same shape cuts a rounded hole, as selectionFrame does.
void roundRect(Canvas& c, int x, int y, int w, int h, int r, Rgba col) {
    c.fillRect(x + r, y, w - 2 * r, h, col);
    c.fillRect(x, y + r, w, h - 2 * r, col);
    // The first element spells out std::pair so that the list has a type; the bare braces after it
    // convert to that type.
    for (auto [cx, cy] : {std::pair{x + r, y + r}, {x + w - r, y + r}, {x + r, y + h - r}, {x + w - r, y + h - r}})
        c.fillEllipse(static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(r), static_cast<float>(r),
                      col);
}

// Lit from the top left: a bright rim on the upper and left edges, a dark one below.
void bevel(Canvas& c, Rgba hi, Rgba lo) {
    // Edges are judged on a copy, so nothing written during the pass can influence the tests that
    // follow.
    Canvas src = c;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            if (!src.opaque(x, y)) continue;
            // Pixels beyond the canvas read as transparent, so a shape touching the border gets
            // its rim there as well. The bright test comes first: a pixel open both above and
            // below, as in a line one pixel thick, turns bright and not dark.
            if (!src.opaque(x, y - 1) || !src.opaque(x - 1, y))
                c.set(x, y, hi);
            else if (!src.opaque(x, y + 1) || !src.opaque(x + 1, y))
                c.set(x, y, lo);
        }
}

// The radius stops 1.5 pixels short of the edge to leave room for the outline that the caller
// draws. At size 48 the centre is 24 and the radius 22.5.
Canvas badge(int size, const Ramp& r) {
    Canvas c(size, size);
    const float h = static_cast<float>(size) * 0.5f;
    c.shadeEllipse(h, h, h - 1.5f, h - 1.5f, r, 0.f);
    return c;
}

// A light glyph on a round blue badge: the shape is filled, then shaded top to bottom.
template <class F>
Canvas badgeIcon(F glyph) {
    // The glyph gets its own layer, so part() rings it in dark before it lands on the badge. Its
    // white is just a marker, since shadeVertical recolours it with the metal ramp between rows 10
    // and 38. Where a glyph clears pixels the badge shows through, except that the outline darkens
    // cleared pixels next to opaque ones: a slot one or two pixels wide ends up as a dark line.
    Canvas c = badge(48, ramp::blue);
    part(c, [&](Canvas& l) {
        glyph(l);
        shadeVertical(l, 10, 38, ramp::metal, 0.15f);
    });
    // part() outlined the glyph alone; this call draws the ring round the badge.
    c.outline();
    return c;
}

// The ramp gives the whole material: step 1 is the ground, 0 and 2 the specks, 3 and 2 the lit
// lines at the top and left, 0 the shaded lines at the bottom and right. That makes the plate look
// raised.
Canvas panel(const Ramp& r, Rgba rivet) {
    Canvas c(64, 64);
    c.fill(r.c[1]);
    // A fixed seed puts the specks in the same places on every run, and in the same places on both
    // panels, which differ just in their colours.
    Rng rng(77);
    for (int i = 0; i < 90; ++i) c.set(rng.range(2, 61), rng.range(2, 61), i % 2 ? r.c[0] : r.c[2]);
    for (int i = 0; i < 64; ++i) {
        c.set(i, 1, r.c[3]), c.set(1, i, r.c[3]), c.set(i, 2, r.c[2]), c.set(2, i, r.c[2]);
        c.set(i, 62, r.c[0]), c.set(62, i, r.c[0]);
        c.set(i, 0, pal::K), c.set(0, i, pal::K), c.set(i, 63, pal::K), c.set(63, i, pal::K);
    }
    // Each rivet is a dark disc with one light pixel up and to the left of its centre, in line
    // with the light on the rest of the art.
    for (auto [x, y] : {std::pair{6, 6}, {57, 6}, {6, 57}, {57, 57}}) {
        c.fillEllipse(static_cast<float>(x), static_cast<float>(y), 2.f, 2.f, pal::K);
        c.set(x - 1, y - 1, rivet);
    }
    return c;
}

// Both states fill the same 62 x 30 shape, one pixel in from the canvas edge to leave room for the
// outline, so swapping one picture for the other does not move the button's edges. Only the light
// differs.
Canvas button(bool pressed) {
    Canvas c(64, 32);
    part(c, [&](Canvas& l) {
        roundRect(l, 1, 1, 62, 30, 7, pal::U1);
        if (pressed) {
            // Passing the bottom row as y0 turns the gradient over, because y0 is the bright end.
            // The bevel colours below are swapped for the same reason, and the negative bias
            // darkens the whole face.
            shadeVertical(l, 31, 1, ramp::blue, -0.25f);  // lit from below: pushed in
            bevel(l, pal::U0, pal::C1);
            l.fillRect(6, 3, 52, 1, pal::G0);
            l.fillRect(44, 27, 10, 1, pal::C2);
        } else {
            shadeVertical(l, 1, 31, ramp::blue, 0.1f);
            bevel(l, pal::C2, pal::U0);
            l.fillRect(9, 4, 12, 2, pal::W);
        }
    });
    return c;
}

// mark picks what is laid over the plate: 1 a lock, 2 a tick, and any other value, such as the 0
// used for an open level, nothing. Each mark is a part of its own, so a dark line separates it
// from the plate.
Canvas levelButton(const Ramp& r, int mark) {
    Canvas c(48, 48);
    part(c, [&](Canvas& l) {
        roundRect(l, 1, 1, 46, 46, 8, r.c[1]);
        // Centring the light at 18, 18 instead of 24, 24 puts the highlight in the upper left.
        // Radius 40 still reaches the whole plate: the far rounded corner has its centre at 39,
        // 39, about 30 away, and adds 8, so about 38.
        l.shadeRegion(18.f, 18.f, 40.f, 40.f, r, 0.1f);
        bevel(l, r.c[3], r.c[0]);
        for (auto [x, y] : {std::pair{6, 6}, {41, 6}, {6, 41}, {41, 41}})
            l.set(x, y, pal::K), l.set(x - 1, y - 1, pal::W);
    });
    if (mark == 1)
        part(c, [](Canvas& l) {  // small lock
            l.thickLine(19.f, 22.f, 19.f, 16.f, 3.f, pal::G2);
            l.thickLine(29.f, 22.f, 29.f, 16.f, 3.f, pal::G2);
            l.thickLine(19.f, 15.f, 29.f, 15.f, 3.f, pal::G2);
            l.fillRect(15, 22, 18, 14, pal::Y1);
            shadeVertical(l, 22, 36, ramp::gold, 0.1f);
            // The keyhole is drawn after the gold shading, which would otherwise recolour it along
            // with the body.
            l.fillRect(23, 26, 2, 6, pal::K);
        });
    if (mark == 2)
        part(c, [](Canvas& l) {  // tick
            l.thickLine(13.f, 25.f, 21.f, 33.f, 4.f, pal::W);
            l.thickLine(21.f, 33.f, 35.f, 15.f, 4.f, pal::W);
            // Lightens the tick's pixels on every fifth diagonal, where x + y is a multiple of 5,
            // for example at 20, 25. Testing opaque() first keeps the stripes inside the tick.
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 48; ++x)
                    if (l.opaque(x, y) && (x + y) % 5 == 0) l.set(x, y, pal::Y2);
        });
    return c;
}

Canvas toggle(bool on) {
    Canvas c(48, 24);
    part(c, [&](Canvas& l) {
        roundRect(l, 1, 1, 46, 22, 10, pal::G0);
        // Shaded from the bottom row up, so the upper side is dark and the track looks sunken.
        shadeVertical(l, 23, 1, on ? ramp::green : ramp::dark, on ? 0.f : 0.2f);
    });
    // The knob centres, 13 and 35, mirror each other about the middle of the 48-pixel width, and
    // the radius of 9 keeps the knob inside the track. As a separate part it has its own dark rim
    // against the track.
    part(c, [&](Canvas& l) { l.shadeEllipse(on ? 35.f : 13.f, 12.f, 9.f, 9.f, ramp::metal, 0.05f); });
    if (!on) c.set(13, 12, pal::R1), c.set(12, 12, pal::R1);
    return c;
}

// Points up, and paintUi turns this one picture for the other three directions. The canvas is
// square, so a quarter turn keeps its size.
Canvas dirArrow() {
    Canvas c(32, 32);
    part(c, [](Canvas& l) {
        l.fillPoly({{16, 3}, {29, 18}, {21, 18}, {21, 28}, {11, 28}, {11, 18}, {3, 18}}, pal::G3);
        shadeVertical(l, 3, 28, ramp::metal, 0.05f);
        l.line(16.f, 5.f, 6.f, 17.f, pal::Y2);
    });
    return c;
}

Canvas gear() {
    return badgeIcon([](Canvas& l) {
        // Points go round the circle in 32 steps of 11.25 degrees, and k / 2 pairs them up: k = 0
        // and 1 lie at radius 14, 2 and 3 at 10, 4 and 5 at 14 again. That makes eight teeth with
        // flat tops.
        std::vector<Pt> pts;
        for (int k = 0; k < 32; ++k) {
            const float a = static_cast<float>(k) * kPi / 16.f;
            const float r = (k / 2) % 2 ? 10.f : 14.f;
            pts.push_back({24.f + std::cos(a) * r, 24.f + std::sin(a) * r});
        }
        l.fillPoly(pts, pal::G3);
        // The hole is drawn on a scratch canvas that serves as a mask, and the gear's pixels under
        // it are cleared. This happens before badgeIcon outlines the layer, so the hole gets a
        // dark rim and shows the badge inside.
        Canvas hole(48, 48);
        hole.fillEllipse(24.f, 24.f, 4.5f, 4.5f, pal::W);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                if (hole.opaque(x, y)) l.set(x, y, kClear);
    });
}

// A ring on a glyph layer: a filled circle with its middle cleared.
void ring(Canvas& l, float cx, float cy, float r, float width, Rgba col) {
    // Clearing the middle also wipes whatever the layer already held there, so anything inside the
    // ring has to be drawn after this call, as magnifier does with its bars.
    l.fillEllipse(cx, cy, r, r, col);
    l.fillEllipse(cx, cy, r - width, r - width, kClear);
}

// The ring leaves an inner radius of 6.5 round 21, 21. The bars span pixels 16 to 26 and so stay
// clear of the rim; the plus is the minus with an upright bar laid across it.
Canvas magnifier(bool plus) {
    return badgeIcon([plus](Canvas& l) {
        ring(l, 21.f, 21.f, 10.f, 3.5f, pal::W);
        l.thickLine(28.f, 28.f, 37.f, 37.f, 5.f, pal::W);
        l.fillRect(16, 20, 11, 3, pal::W);
        if (plus) l.fillRect(20, 16, 3, 11, pal::W);
    });
}

// A bent arrow turning back to the left, as on an undo key.
Canvas undoArrow() {
    return badgeIcon([](Canvas& l) {
        // The bend is 13 short thick strokes of 15 degrees each. With y growing downwards, -90
        // degrees is the top, 0 the right and 90 the bottom, so it runs from the top round the
        // right side to 105 degrees, just past the bottom, where the straight tail joins at cy +
        // r. The arrowhead is centred on row 17, which is cy - r, where the bend begins.
        const float cx = 25.f, cy = 26.f, r = 9.f;
        for (int k = 0; k <= 12; ++k) {
            const float a0 = -kPi / 2 + static_cast<float>(k) * kPi / 12, a1 = a0 + kPi / 12;
            l.thickLine(cx + std::cos(a0) * r, cy + std::sin(a0) * r, cx + std::cos(a1) * r, cy + std::sin(a1) * r, 4.f,
                        pal::W);
        }
        l.thickLine(14.f, 35.f, cx, cy + r, 4.f, pal::W);
        l.fillPoly({{11, 17}, {23, 10}, {23, 24}}, pal::W);
    });
}

// The editor's mark of the selected palette button: a gold frame.
Canvas selectionFrame() {
    Canvas c(64, 64);
    part(c, [](Canvas& l) {
        roundRect(l, 1, 1, 62, 62, 10, pal::Y1);
        // Cutting 52 out of 62 leaves a frame 5 pixels wide. The cut comes before shading and
        // outlining, so the inside stays see-through and the inner edge gets its dark line too.
        roundRect(l, 6, 6, 52, 52, 7, kClear);
        shadeVertical(l, 1, 62, ramp::gold, 0.1f);
        for (auto [x, y] : {std::pair{8, 3}, {55, 3}, {3, 30}, {60, 33}}) l.set(x, y, pal::W);
    });
    return c;
}

}  // namespace

// The order of the calls is the painting order the book keeps, and a name may be added just once,
// since add throws on a repeat. Names and canvas sizes have to agree with the asset lists that
// crossCheck in main.cpp compares them with; renaming or resizing a sprite means changing both
// sides.
void paintUi(SpriteBook& book) {
    {
        Canvas base(128, 128);
        base.shadeEllipse(64.f, 64.f, 61.f, 61.f, ramp::stone, 0.05f);
        // The ramp is given light to dark, the reverse of the usual order. The side facing the
        // light then comes out darkest, and the disc looks hollow instead of domed. The knob and
        // the item button use the same trick.
        base.shadeEllipse(64.f, 64.f, 45.f, 45.f, Ramp{{pal::G2, pal::G1, pal::G0, pal::V2}}, 0.f);  // dished centre
        for (int k = 0; k < 4; ++k) {
            const float a = static_cast<float>(k) * kPi / 2.f, ca = std::cos(a), sa = std::sin(a);
            // Turns a point given as distance from the centre and sideways offset by a quarter
            // turn per k: right, down, left, up. P(58, 0) is 122, 64 for k = 0 and 64, 122 for k =
            // 1. The marks lie between 49 and 58, on the rim between the dish at 45 and the edge
            // at 61.
            auto P = [&](float along, float across) {
                return Pt{64.f + ca * along - sa * across, 64.f + sa * along + ca * across};
            };
            base.fillPoly({P(58.f, 0.f), P(49.f, -7.f), P(49.f, 7.f)}, pal::W);
            base.line(P(49.f, -7.f).x, P(49.f, -7.f).y, P(49.f, 7.f).x, P(49.f, 7.f).y, pal::G3);
        }
        base.outline();
        book.add("ui_joystick_base", base);
    }
    {
        Canvas knob(64, 64);
        part(knob, [](Canvas& l) {
            l.shadeEllipse(32.f, 32.f, 29.f, 29.f, ramp::red, 0.f);
            l.shadeEllipse(32.f, 32.f, 19.f, 19.f, Ramp{{pal::O1, pal::R1, pal::R0, pal::R0}}, 0.f);
            l.fillEllipse(22.f, 20.f, 5.f, 3.f, pal::Y2);
            l.fillEllipse(21.f, 19.f, 2.f, 1.f, pal::W);
        });
        book.add("ui_joystick_knob", knob);
    }
    // Each further direction is one more clockwise quarter turn of the up arrow, so the highlight
    // on its edge turns with it.
    const Canvas up = dirArrow();
    book.add("ui_joystick_arrow_up", up);
    book.add("ui_joystick_arrow_right", up.rotatedCw());
    book.add("ui_joystick_arrow_down", up.rotatedCw().rotatedCw());
    book.add("ui_joystick_arrow_left", up.rotatedCw().rotatedCw().rotatedCw());
    {
        Canvas action(96, 96);
        action.shadeEllipse(48.f, 48.f, 45.f, 45.f, ramp::red, 0.05f);
        action.shadeEllipse(48.f, 48.f, 36.f, 36.f, Ramp{{pal::R0, pal::R1, pal::O1, pal::Y1}}, 0.1f);
        part(action, [](Canvas& l) {  // a pick: the hero's grab-and-dig action
            l.thickLine(36.f, 66.f, 60.f, 32.f, 5.f, pal::B3);
            l.thickLine(42.f, 24.f, 72.f, 42.f, 6.f, pal::G3);
            l.set(43, 23, pal::W), l.set(44, 23, pal::W);
        });
        action.outline();
        book.add("ui_action_button", action);
        Canvas item(96, 96);
        item.shadeEllipse(48.f, 48.f, 45.f, 45.f, ramp::blue, 0.05f);
        item.shadeEllipse(48.f, 48.f, 33.f, 33.f, Ramp{{pal::C1, pal::U1, pal::U0, pal::V1}}, 0.f);
        item.outline();
        book.add("ui_item_button", item);
    }
    {
        // Scale 1 belongs to a 32-pixel cell, so 1.5 would match this 48-pixel canvas exactly; the
        // motifs are drawn close to that.
        Canvas b(48, 48), m(48, 48), s(48, 48);
        drawBomb(b, 24.f, 24.f, 1.4f, false, 0);
        drawMine(m, 24.f, 24.f, 1.6f, pal::R1, 0.f);
        drawBomb(s, 24.f, 24.f, 1.4f, true, 0);
        book.add("ui_item_icon_bomb", b);
        book.add("ui_item_icon_mine", m);
        book.add("ui_item_icon_sticky_bomb", s);
    }
    book.add("ui_pause_icon", badgeIcon([](Canvas& l) {
                 l.fillRect(15, 12, 7, 24, pal::W);
                 l.fillRect(27, 12, 7, 24, pal::W);
             }));
    book.add("ui_unpause_icon", badgeIcon([](Canvas& l) { l.fillPoly({{17, 11}, {36, 24}, {17, 37}}, pal::W); }));
    book.add("ui_options_icon", gear());
    book.add("ui_close_icon", badgeIcon([](Canvas& l) {
                 l.thickLine(15.f, 15.f, 33.f, 33.f, 6.f, pal::W);
                 l.thickLine(33.f, 15.f, 15.f, 33.f, 6.f, pal::W);
             }));
    book.add("ui_editor_icon", badgeIcon([](Canvas& l) {  // a pencil, point down-left
                 l.thickLine(16.f, 32.f, 32.f, 16.f, 7.f, pal::W);
                 l.fillPoly({{10, 38}, {12, 29}, {19, 36}}, pal::W);
                 // A narrow cut at a right angle to the shaft, across its upper end; the outline
                 // darkens what it clears.
                 l.thickLine(29.f, 13.f, 35.f, 19.f, 2.f, kClear);
             }));
    book.add("ui_leaderboard_icon", badgeIcon([](Canvas& l) {  // a podium: the middle step highest
                 // The three steps have different tops but share one floor: 24 + 13, 15 + 22 and
                 // 28 + 9 all give 37.
                 l.fillRect(11, 24, 9, 13, pal::W);
                 l.fillRect(20, 15, 9, 22, pal::W);
                 l.fillRect(29, 28, 9, 9, pal::W);
                 l.fillRect(23, 19, 3, 4, kClear);
             }));
    book.add("ui_about_icon", badgeIcon([](Canvas& l) {
                 l.fillEllipse(24.f, 13.f, 3.5f, 3.5f, pal::W);
                 l.fillRect(21, 20, 6, 17, pal::W);
                 l.fillRect(18, 20, 4, 3, pal::W);
                 l.fillRect(18, 34, 12, 3, pal::W);
             }));
    book.add("ui_exit_icon", badgeIcon([](Canvas& l) {  // a door frame, the arrow going out of it
                 l.fillRect(12, 11, 15, 3, pal::W);
                 l.fillRect(12, 11, 3, 26, pal::W);
                 l.fillRect(12, 34, 15, 3, pal::W);
                 l.thickLine(19.f, 24.f, 34.f, 24.f, 3.5f, pal::W);
                 l.fillPoly({{39, 24}, {31, 17}, {31, 31}}, pal::W);
             }));
    // The two arrows mirror each other, x becoming 48 - x: 30 turns into 18 and 13 into 35.
    // Drawing both, not flipping one, keeps the badge lit from the upper left in each.
    book.add("ui_arrow_left", badgeIcon([](Canvas& l) { l.fillPoly({{30, 11}, {30, 37}, {13, 24}}, pal::W); }));
    book.add("ui_arrow_right", badgeIcon([](Canvas& l) { l.fillPoly({{18, 11}, {18, 37}, {35, 24}}, pal::W); }));
    book.add("ui_video_icon", badgeIcon([](Canvas& l) {
                 l.fillRect(11, 15, 20, 18, pal::W);
                 l.fillPoly({{31, 22}, {38, 16}, {38, 32}, {31, 26}}, pal::W);
                 // Film holes at x = 13, 17, 21, 25 and 29 along both edges. They are single
                 // pixels, so the outline turns them dark.
                 for (int x = 13; x < 30; x += 4) l.set(x, 17, kClear), l.set(x, 30, kClear);
             }));
    {
        Canvas star(48, 48);
        drawStar(star, 24.f, 25.f, 21.f, 0.45f, 5, ramp::gold, 0.f);
        book.add("ui_star_icon", star);
    }
    book.add("ui_panel", panel(ramp::stone, pal::W));
    book.add("ui_panel_dark", panel(Ramp{{pal::V0, pal::V1, pal::V2, pal::G0}}, pal::G2));
    book.add("ui_button_bg", button(false));
    book.add("ui_button_bg_pressed", button(true));
    {
        Canvas heart(32, 32), gem(32, 32), timer(32, 32), lock(32, 32);
        drawHeart(heart, 16.f, 15.f, 1.f);
        drawGem(gem, 16.f, 16.f, 1.f, ramp::cyan, 3);
        // Knobs first, dial second: the dial's part covers the foot of the stem and keeps a dark
        // line against it.
        part(timer, [](Canvas& l) {
            l.fillRect(13, 2, 6, 3, pal::G2);
            l.fillRect(15, 4, 2, 3, pal::G1);
            l.thickLine(24.f, 6.f, 26.f, 8.f, 2.5f, pal::G2);
        });
        part(timer, [](Canvas& l) {
            l.shadeEllipse(16.f, 18.f, 12.f, 12.f, ramp::metal, 0.f);
            l.shadeEllipse(16.f, 18.f, 9.f, 9.f, Ramp{{pal::G3, pal::W, pal::W, pal::W}}, 0.f);
            l.fillPoly({{16, 18}, {16, 10}, {22, 12}}, pal::R1);
            l.thickLine(16.f, 18.f, 16.f, 11.f, 1.5f, pal::K);
            l.set(16, 18, pal::R0);
        });
        // The legs of the shackle run down to row 15 and the body starts at row 14, so the body,
        // laid on afterwards, hides their ends.
        part(lock, [](Canvas& l) {
            l.thickLine(10.f, 15.f, 10.f, 9.f, 3.f, pal::G2);
            l.thickLine(22.f, 15.f, 22.f, 9.f, 3.f, pal::G2);
            l.thickLine(11.f, 6.5f, 21.f, 6.5f, 3.f, pal::G2);
            l.set(10, 8, pal::W), l.set(12, 5, pal::G3);
        });
        part(lock, [](Canvas& l) {
            l.fillRect(6, 14, 20, 15, pal::Y1);
            shadeVertical(l, 14, 29, ramp::gold, 0.1f);
            l.fillEllipse(16.f, 19.5f, 2.f, 2.f, pal::K);
            l.fillRect(15, 20, 2, 5, pal::K);
        });
        book.add("ui_heart_icon", heart);
        book.add("ui_diamond_icon", gem);
        book.add("ui_timer_icon", timer);
        book.add("ui_lock_icon", lock);
    }
    book.add("ui_level_button_bg", levelButton(ramp::stone, 0));
    book.add("ui_level_button_bg_locked", levelButton(Ramp{{pal::V0, pal::V1, pal::V2, pal::G0}}, 1));
    book.add("ui_level_button_bg_done", levelButton(ramp::green, 2));
    {
        Canvas track(64, 16);
        part(track, [](Canvas& l) {
            // A groove: the gradient runs from the bottom up and the bevel takes its dark colour
            // first, so the upper edge lies in shadow and the lower one catches the light.
            roundRect(l, 2, 4, 60, 8, 3, pal::V1);
            shadeVertical(l, 12, 4, Ramp{{pal::V0, pal::V1, pal::V2, pal::G0}}, 0.f);
            bevel(l, pal::V0, pal::G1);
            l.fillRect(5, 7, 20, 2, pal::C1);
        });
        book.add("ui_slider_track", track);
        Canvas knob(24, 24);
        part(knob, [](Canvas& l) {
            l.shadeEllipse(12.f, 12.f, 10.f, 10.f, ramp::gold, 0.05f);
            l.set(8, 8, pal::W);
        });
        book.add("ui_slider_knob", knob);
    }
    book.add("ui_toggle_on", toggle(true));
    book.add("ui_toggle_off", toggle(false));

    // The level editor's tools.
    book.add("ui_editor_selection", selectionFrame());
    book.add("ui_editor_eraser", badgeIcon([](Canvas& l) {
                 l.fillPoly({{11, 29}, {25, 13}, {37, 23}, {23, 39}}, pal::W);
                 l.thickLine(16.f, 23.f, 28.f, 33.f, 2.f, kClear);
             }));
    book.add("ui_editor_rectangle", badgeIcon([](Canvas& l) {
                 // Taking 16 x 12 out of 24 x 20 leaves a border 4 pixels wide on all four sides.
                 l.fillRect(12, 14, 24, 20, pal::W);
                 l.fillRect(16, 18, 16, 12, kClear);
             }));
    book.add("ui_editor_fill", badgeIcon([](Canvas& l) {
                 l.fillPoly({{12, 19}, {30, 19}, {27, 36}, {15, 36}}, pal::W);
                 l.thickLine(14.f, 19.f, 21.f, 11.f, 2.5f, pal::W);
                 l.thickLine(21.f, 11.f, 28.f, 19.f, 2.5f, pal::W);
                 l.fillPoly({{35, 22}, {39, 30}, {31, 30}}, pal::W);
                 l.fillEllipse(35.f, 31.f, 4.f, 4.f, pal::W);
             }));
    book.add("ui_editor_move", badgeIcon([](Canvas& l) {
                 l.thickLine(24.f, 12.f, 24.f, 36.f, 3.5f, pal::W);
                 l.thickLine(12.f, 24.f, 36.f, 24.f, 3.5f, pal::W);
                 l.fillPoly({{24, 8}, {30, 15}, {18, 15}}, pal::W);
                 l.fillPoly({{24, 40}, {18, 33}, {30, 33}}, pal::W);
                 l.fillPoly({{8, 24}, {15, 18}, {15, 30}}, pal::W);
                 l.fillPoly({{40, 24}, {33, 30}, {33, 18}}, pal::W);
             }));
    // The whole level brought back into view: a frame's four corners round a small cave.
    book.add("ui_editor_centre", badgeIcon([](Canvas& l) {
                 for (int sx : {0, 1})
                     for (int sy : {0, 1}) {
                         // Each pass draws one corner of the frame. The corners lie at 11 or 37,
                         // equally far from the middle at 24, and the sign of dx and dy makes both
                         // 8-pixel arms point inwards.
                         const float x = sx ? 37.f : 11.f, y = sy ? 37.f : 11.f, dx = sx ? -8.f : 8.f,
                                     dy = sy ? -8.f : 8.f;
                         l.thickLine(x, y, x + dx, y, 3.f, pal::W);
                         l.thickLine(x, y, x, y + dy, 3.f, pal::W);
                     }
                 l.fillRect(19, 19, 10, 10, pal::W);
             }));
    book.add("ui_editor_zoom_in", magnifier(true));
    book.add("ui_editor_zoom_out", magnifier(false));
    const Canvas undo = undoArrow();
    book.add("ui_editor_undo", undo);
    book.add("ui_editor_redo", undo.flippedX());
    book.add("ui_editor_delete", badgeIcon([](Canvas& l) {
                 l.fillRect(14, 13, 20, 4, pal::W);
                 l.fillRect(20, 10, 8, 3, pal::W);
                 l.fillPoly({{15, 19}, {33, 19}, {31, 38}, {17, 38}}, pal::W);
                 // Three slots, each 2 pixels wide, so both columns touch the bin's wall and the
                 // outline fills them in as dark ribs.
                 for (int x : {20, 24, 28}) l.fillRect(x - 1, 22, 2, 13, kClear);
             }));

    // Starting-bonus icons: cave motifs at double size, so they match the cave's pixels.
    auto icon = [&](const std::string& name, auto paint) {
        // Painted at cell size and then doubled, so each pixel becomes a 2 x 2 block and the
        // sprite measures 64 x 64. Painting at scale 2 would give finer pixels than the cave has.
        Canvas c(32, 32);
        paint(c);
        book.add(name, c.scaled(2));
    };
    icon("bonus_icon_timer", [](Canvas& c) { drawClock(c, 16.f, 17.5f, 1.f, 0.4f, 0.f); });
    icon("bonus_icon_life", [](Canvas& c) { drawHeart(c, 16.f, 15.f, 1.f); });
    icon("bonus_icon_item_bomb", [](Canvas& c) { drawBomb(c, 16.f, 15.5f, 1.f, false, 2); });
    icon("bonus_icon_item_mine", [](Canvas& c) { drawMine(c, 16.f, 16.f, 1.f, pal::R1, 0.f); });
    icon("bonus_icon_item_sticky_bomb", [](Canvas& c) { drawBomb(c, 16.f, 15.5f, 1.f, true, 2); });
    icon("bonus_icon_diamonds", [](Canvas& c) {
        // One canvas per gem, so drawing one cannot touch the others. They are laid down in order,
        // the upper gem last and therefore in front.
        Canvas a(32, 32), b(32, 32), d(32, 32);
        drawGem(a, 10.f, 19.f, 0.55f, ramp::cyan, 0);
        drawGem(b, 22.f, 19.f, 0.55f, ramp::magenta, 0);
        drawGem(d, 16.f, 12.f, 0.6f, ramp::cyan, 1);
        c.blit(a, 0, 0), c.blit(b, 0, 0), c.blit(d, 0, 0);
    });
}

}  // namespace tg::art
