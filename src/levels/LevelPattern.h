#pragma once
// A small hand-made piece of cave that the pattern generator tiles levels with, copied
// mirrored or rotated at random.
#include <cstdint>
#include <string>
#include <vector>

#include "levels/GenGrid.h"

namespace tg {

class LevelPattern {
public:
    std::string Name;
    std::vector<std::u16string> Lines;  // level-text tokens, first line on top, equal lengths
    bool CanMirrorHorizontal = true;
    bool CanMirrorVertical = true;
    bool CanRotate90 = true;  // only square patterns are ever rotated
    bool ProbabilisticPattern = false;
    float ProbOfNonEarth = 0.5f;
    char16_t EarthToken = u'-';

    int32_t Width() const { return Lines.empty() ? 0 : static_cast<int32_t>(Lines.front().size()); }
    int32_t Height() const { return static_cast<int32_t>(Lines.size()); }

    // Draws the orientation (only the draws that are allowed), then copies the whole pattern
    // with its top-left corner at (x, y).
    void ApplyAt(LevelArray& array, int32_t x, int32_t y) const;
    // Copies pattern cells i in [pxMin, pWidth), j in [pyMin, pHeight) to (x + i, y + j).
    void ApplyRect(LevelArray& array, int32_t x, int32_t y, int32_t pxMin, int32_t pyMin, int32_t pWidth,
                   int32_t pHeight, bool mirrorX, bool mirrorY, bool rotate90) const;
};

}  // namespace tg
