#pragma once

#include "Canvas.h"

namespace tg::art {

// Shapes that appear both in the cave and on the interface (a bomb on the floor and on
// the item button), drawn at any size: s = 1 is the 32-pixel cell size.
void drawGem(Canvas& c, float cx, float cy, float s, const Ramp& r, int sparkle);
void drawBomb(Canvas& c, float cx, float cy, float s, bool sticky, int spark);
void drawMine(Canvas& c, float cx, float cy, float s, Rgba light, float glow);
void drawClock(Canvas& c, float cx, float cy, float s, float handTurns, float bellShake);
void drawHeart(Canvas& c, float cx, float cy, float s);
void drawStar(Canvas& c, float cx, float cy, float r, float inner, int points, const Ramp& ramp, float turn = 0.f);
void drawSparkle(Canvas& c, int cx, int cy, int arm, Rgba core, Rgba rays);
// A vertical linear light: top of the shape bright, bottom dark, over its opaque pixels.
void shadeVertical(Canvas& c, int y0, int y1, const Ramp& r, float bias = 0.f);

}  // namespace tg::art
