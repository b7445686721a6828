#pragma once
// Limits the drawing and the pointer hits of everything below this object to its rectangle
// (the viewport of a scroll view).
#include "engine/Component.h"

namespace eng::ui {

class RectMask : public Component {};

}  // namespace eng::ui
