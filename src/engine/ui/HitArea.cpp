/*
 * Grows a rectangle about its centre to a minimum touch size.
 */
#include "engine/ui/HitArea.h"

#include <algorithm>

#include "engine/Platform.h"

namespace eng::ui {

Rect HitArea::Grow(const Rect& r, float pixelsPerUnit) const {
    // With 2 pixels per dp and 4 pixels per unit, 48 dp make 24 units.
    const float k = Screen::PixelsPerDp() / (pixelsPerUnit > 0 ? pixelsPerUnit : 1.f);
    const float w = std::max(r.w, minSizeDp.x * k), h = std::max(r.h, minSizeDp.y * k);
    return {r.x - (w - r.w) / 2, r.y - (h - r.h) / 2, w, h};
}

}  // namespace eng::ui
