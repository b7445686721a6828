#pragma once
// An invisible graphic that takes the pointer over at least minSizeDp round its object's
// rectangle, centred on it: a widget drawn smaller than a fingertip is still easy to hit, and
// one drawn larger keeps its own rectangle. Nothing draws it; the hit test and the list of
// visible widgets see the grown rectangle.
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

class HitArea : public Graphic {
public:
    Vec2 minSizeDp{48, 48};

    // r grown about its centre to the least size, measured in units of which pixelsPerUnit
    // screen pixels make one (1 for a rectangle in pixels).
    Rect Grow(const Rect& r, float pixelsPerUnit = 1) const;
};

}  // namespace eng::ui
