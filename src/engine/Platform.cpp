/*
 * Defines the shared screen values with the defaults they start from.
 */
#include "engine/Platform.h"

namespace eng {

int Screen::width = 1280;
int Screen::height = 720;
float Screen::dpi = 96;
ScreenInsets Screen::safeArea;

}  // namespace eng
