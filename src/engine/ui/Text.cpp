/*
 * Picks the larger of the scaled font size and the dp minimum.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/Platform.h"

namespace eng::ui {

float Text::PixelSize(float pixelScale) const { return std::max(fontSize * pixelScale, Screen::DpToPixels(minSizeDp)); }

}  // namespace eng::ui
