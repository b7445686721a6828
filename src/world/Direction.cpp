/*
 * Turns and angles are looked up by comparing with the four unit directions, so a diagonal, zero
 * or longer offset matches none and is logged.
 */
#include "world/Direction.h"

#include "engine/Log.h"

namespace tg {

eng::Vec2i LeftOfDir(eng::Vec2i dir) {
    if (dir == DIR_UP) return DIR_LEFT;
    if (dir == DIR_DOWN) return DIR_RIGHT;
    if (dir == DIR_LEFT) return DIR_DOWN;
    if (dir == DIR_RIGHT) return DIR_UP;
    eng::Log::Error("LeftOfDir: invalid dir4 " + dir.ToString());
    return {0, 0};
}

eng::Vec2i RightOfDir(eng::Vec2i dir) {
    if (dir == DIR_UP) return DIR_RIGHT;
    if (dir == DIR_DOWN) return DIR_LEFT;
    if (dir == DIR_LEFT) return DIR_UP;
    if (dir == DIR_RIGHT) return DIR_DOWN;
    eng::Log::Error("RightOfDir: invalid dir4 " + dir.ToString());
    return {0, 0};
}

// Angles grow counter-clockwise from up, so left is 90 and right is -90; each agrees with one
// LeftOfDir or RightOfDir turn from up.
float DirToRotation(eng::Vec2i dir) {
    if (dir == DIR_UP) return 0.f;
    if (dir == DIR_DOWN) return 180.f;
    if (dir == DIR_LEFT) return 90.f;
    if (dir == DIR_RIGHT) return -90.f;
    eng::Log::Error("DirToRotation: invaldi dir4 " + dir.ToString());
    return 0.f;
}

}  // namespace tg
