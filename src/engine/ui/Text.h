#pragma once
// A text label drawn in DejaVu Sans: lines break at '\n' and, with wrap, at the rect's width.
// fontSize is in canvas units, so labels keep their size relative to the canvas; minSizeDp
// keeps them readable where the canvas is small in dp.
#include <string>

#include "engine/ui/Graphic.h"

namespace eng::ui {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }
    std::string text;
    float fontSize = 24;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1;
    float minSizeDp = 0;  // the least size it is drawn at, in dp

    // The size it is drawn at, in pixels, with pixelScale pixels to a canvas unit.
    float PixelSize(float pixelScale) const;

    // 0 left/bottom, 1 centre, 2 right/top.
    static int Column(TextAnchor a) { return static_cast<int>(a) % 3; }
    static int Row(TextAnchor a) { return 2 - static_cast<int>(a) / 3; }
};

}  // namespace eng::ui
