#pragma once
// The four unit cell offsets and their quarter turns. Sprites are drawn facing up.
#include "engine/Math.h"

namespace tg {

inline constexpr eng::Vec2i DIR_UP{0, 1};
inline constexpr eng::Vec2i DIR_DOWN{0, -1};
inline constexpr eng::Vec2i DIR_LEFT{-1, 0};
inline constexpr eng::Vec2i DIR_RIGHT{1, 0};

// Quarter turn counter-clockwise; anything but a unit direction logs and gives (0, 0).
eng::Vec2i LeftOfDir(eng::Vec2i dir);
// Quarter turn clockwise; anything but a unit direction logs and gives (0, 0).
eng::Vec2i RightOfDir(eng::Vec2i dir);
// Degrees (counter-clockwise) that turn an up-facing picture to face dir; 0 for invalid.
float DirToRotation(eng::Vec2i dir);

}  // namespace tg
