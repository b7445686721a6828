#pragma once

#include "Canvas.h"

namespace tg::art {

// Paints one body part on its own layer, outlines it and lays it over dst, so overlapping
// parts keep a dark line between them as hand-drawn sprites do.
template <class F>
void part(Canvas& dst, F paint) {
    Canvas layer(dst.width(), dst.height());
    paint(layer);
    layer.outline();
    dst.blit(layer, 0, 0);
}

}  // namespace tg::art
