#pragma once
// An arrow at the screen's edge pointing at a target outside the view (the nearest exit once
// the exits are open). Hidden while the target is on screen or there is none.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "presentation/NodeRef.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace tg {

class OffscreenTarget2DArrow : public eng::Component {
public:
    int32_t DistanceFromScreenBorder = 16;  // pixels
    float Z = 0;
    float RotationOffsetDegs = 0;  // 0 for an arrow sprite drawn pointing up

    // targetSize is the target's full size; half of it widens the on-screen test.
    void PointTo(eng::Transform* target, float targetSize);
    eng::Transform* Target() const { return _target.Get(); }
    float TargetHalfSize() const { return _targetHalfSize; }
    eng::SpriteRenderer* Arrow() const { return _sr; }

    // Where the segment A-B first crosses the rectangle's edges, tried right, left, top,
    // bottom; bounds included. result is left alone when it crosses none.
    static bool LineRectIntersection(eng::Vec2 lineStartPoint, eng::Vec2 lineEndPoint, const eng::Rect& rectangle,
                                     eng::Vec2& result);

    void Awake() override;
    void LateUpdate() override;

private:
    void SetArrowShown(bool shown);

    eng::SpriteRenderer* _sr = nullptr;
    NodeRef _target;
    float _targetHalfSize = 0;
};

}  // namespace tg
