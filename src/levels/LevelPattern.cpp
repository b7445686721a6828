/*
 * Stamps a pattern into the level grid. ApplyAt draws the orientation and ApplyRect turns each
 * target cell back into a source line and column; both use the shared generator, and the number of
 * draws depends on the pattern's settings.
 */
#include "levels/LevelPattern.h"

#include "engine/Random.h"

namespace tg {

void LevelPattern::ApplyAt(LevelArray& array, int32_t x, int32_t y) const {
    auto& rng = eng::Random::Shared();
    const bool mirrorX = CanMirrorHorizontal && rng.Value() <= 0.5f;
    const bool mirrorY = CanMirrorVertical && rng.Value() <= 0.5f;
    const bool rotate = CanRotate90 && Width() == Height() && rng.Value() <= 0.5f;
    ApplyRect(array, x, y, 0, 0, Width(), Height(), mirrorX, mirrorY, rotate);
}

void LevelPattern::ApplyRect(LevelArray& array, int32_t x, int32_t y, int32_t pxMin, int32_t pyMin, int32_t pWidth,
                             int32_t pHeight, bool mirrorX, bool mirrorY, bool rotate90) const {
    auto& rng = eng::Random::Shared();
    const int32_t w = Width();
    const int32_t h = Height();
    for (int32_t i = pxMin; i < pWidth; ++i) {
        for (int32_t j = pyMin; j < pHeight; ++j) {
            const int32_t px = mirrorX ? w - 1 - i : i;
            const int32_t py = mirrorY ? h - 1 - j : j;
            const int32_t line = rotate90 ? px : py;
            const int32_t column = rotate90 ? py : px;
            char16_t c = u' ';
            if (line >= 0 && line < h && column >= 0 && column < static_cast<int32_t>(Lines[line].size()))
                c = Lines[line][column];
            // Earth cells make no draw, so the pattern's content also shifts the random sequence.
            if (ProbabilisticPattern && c != EarthToken && rng.Value() >= ProbOfNonEarth) c = EarthToken;
            if (array.Contains(x + i, y + j)) array(x + i, y + j) = c;
        }
    }
}

}  // namespace tg
