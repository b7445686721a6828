#pragma once
// Glides the camera after a tracked node (the hero, the editor's marker) and lets a finger
// drag the view while dragging is enabled (the hero switches it off while it walks).
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "presentation/NodeRef.h"

namespace eng {
class Camera;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace eng

namespace tg {

class OrthoCameraSmoothFollow : public eng::Component {
public:
    float DampTime = 0.25f;
    bool RunAfterFrame = true;
    bool EnableDragging = true;
    // Screen areas where a drag may not start (the on-screen joystick and buttons); a zone
    // counts only while its object is active.
    std::vector<eng::ui::RectTransform*> DraggingExclusionZones;
    float DragScaling = 0.25f;
    float DragMin = 0.2f;

    // A new node makes the camera jump to it; the same node again only changes the offset.
    void Track(eng::Transform* target, eng::Vec2 offset = {});
    void JumpToTarget();
    eng::Transform* Target() const { return _target.Get(); }
    eng::Vec2 Offset() const { return _offset; }
    bool IsDragStarted() const { return _dragStarted; }
    bool IsDragging() const { return _isDragging; }
    bool IsInDraggingZone(eng::Vec2 screenPoint) const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdateCamera();
    void UpdateDrag();
    // One frame's glide towards goal; asks for the next frame until it has settled.
    void GlideTo(eng::Vec3 goal, eng::Vec3& velocity, float dt);

    eng::Camera* _cam = nullptr;
    float _z = 0;
    NodeRef _target;
    eng::Vec2 _offset;
    eng::Vec3 _dampVel;
    bool _dragStarted = false;
    bool _isDragging = false;
    eng::Vec2 _dragFrom;
    eng::Vec2 _dragDelta;
    eng::Vec3 _dragTo;
    eng::Vec3 _dragDampVel;
};

}  // namespace tg
