#pragma once

#include "SpriteBook.h"

namespace tg::art {

// The game's icon, for a phone's home screen: the hero in a dug-out hollow of the earth,
// painted from the game's own sprites. Rounded, 64 x 64, for showing as it is; or maskable,
// 128 x 128: earth to every edge, the hero well inside the middle 80 % that any mask keeps.
Canvas appIcon(const SpriteBook& book, bool maskable);

}  // namespace tg::art
