/*
 * Places an arrow near the screen's edge, on the line from the screen centre to a target outside
 * the view. LateUpdate projects the target to screen coordinates and hides the arrow if the target
 * is visible; otherwise it finds where the line meets the edge, moves that point inwards and
 * converts it back to a world position. Awake has to find the arrow's sprite in a child before
 * there is anything to place.
 */
#include "presentation/OffscreenTarget2DArrow.h"

#include <cmath>

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Transform.h"

namespace tg {

void OffscreenTarget2DArrow::Awake() {
    for (eng::Transform* child : transform().Children()) {
        if ((_sr = child->gameObject().GetComponentInChildren<eng::SpriteRenderer>(true))) break;
    }
}

void OffscreenTarget2DArrow::PointTo(eng::Transform* target, float targetSize) {
    _target = target;
    _targetHalfSize = targetSize * 0.5f;
}

void OffscreenTarget2DArrow::SetArrowShown(bool shown) {
    // Switches only the sprite's object, so the object carrying this component stays active.
    if (_sr && _sr->gameObject().ActiveSelf() != shown) _sr->gameObject().SetActive(shown);
}

void OffscreenTarget2DArrow::LateUpdate() {
    eng::Transform* target = _target.Get();
    eng::Camera* cam = eng::Camera::Main();
    if (!target || !cam) {
        SetArrowShown(false);
        return;
    }
    const eng::Vec3 p = cam->WorldToScreen(target->Position());
    const auto W = static_cast<float>(eng::Screen::width);
    const auto H = static_cast<float>(eng::Screen::height);
    const float h = _targetHalfSize;
    // The half size is added to screen coordinates, so it counts in pixels: with 16, a target at x
    // = -10 is still on screen and one at x = -20 is not.
    if (p.x + h >= 0 && p.x - h < W && p.y + h > 0 && p.y - h < H) {
        SetArrowShown(false);
        return;
    }
    SetArrowShown(true);
    if (!_sr) return;

    const eng::Vec2 centre{W / 2, H / 2};
    eng::Vec2 q{0, 0};
    LineRectIntersection(centre, p.XY(), eng::Rect{0, 0, W, H}, q);
    const auto B = static_cast<float>(DistanceFromScreenBorder);
    // Moves the crossing in from the edge: on an 800 by 600 screen with a border of 16, (800, 300)
    // becomes (784, 300).
    if (q.x < B) q.x = B;
    if (q.x > W - B) q.x = W - B;
    if (q.y < B) q.y = B;
    if (q.y > H - B) q.y = H - B;

    const eng::Vec3 world = cam->ScreenToWorld({q.x, q.y, 0});
    eng::Transform& arrow = _sr->transform();
    arrow.SetPosition({world.x, world.y, Z});
    // This angle is 0 for a target straight above and grows counterclockwise: 90 degrees to the
    // left, -90 to the right. The factor turns radians into degrees.
    arrow.localRotation = std::atan2(-(p.x - centre.x), p.y - centre.y) * 57.29578f + RotationOffsetDegs;
}

bool OffscreenTarget2DArrow::LineRectIntersection(eng::Vec2 lineStartPoint, eng::Vec2 lineEndPoint,
                                                  const eng::Rect& rectangle, eng::Vec2& result) {
    const eng::Vec2 a = lineStartPoint;
    const eng::Vec2 b = lineEndPoint;
    const eng::Vec2 left = b.x < a.x ? b : a;
    const eng::Vec2 right = b.x < a.x ? a : b;
    const eng::Vec2 bottom = b.y < a.y ? b : a;
    const eng::Vec2 top = b.y < a.y ? a : b;
    const float minX = left.x, maxX = right.x, minY = bottom.y, maxY = top.y;

    for (const float edge : {rectangle.XMax(), rectangle.x}) {
        if (minX <= edge && edge <= maxX) {
            // Interpolates along the segment: from (400, 300) to (1200, 500), the edge at 800
            // gives y = 300 + 400 * 200 / 800 = 400. A vertical segment lying on the edge divides
            // 0 by 0; the NaN fails the comparisons below and the horizontal edges are tried next.
            const float y = left.y + (edge - minX) * (right.y - left.y) / (maxX - minX);
            if (y >= minY && y <= maxY && y >= rectangle.y && y <= rectangle.YMax()) {
                result = {edge, y};
                return true;
            }
        }
    }
    for (const float edge : {rectangle.YMax(), rectangle.y}) {
        if (minY <= edge && edge <= maxY) {
            const float x = bottom.x + (edge - minY) * (top.x - bottom.x) / (maxY - minY);
            if (x >= minX && x <= maxX && x >= rectangle.x && x <= rectangle.XMax()) {
                result = {x, edge};
                return true;
            }
        }
    }
    return false;
}

}  // namespace tg
