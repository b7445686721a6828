#include "presentation/OrthoCameraSmoothFollow.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SmoothDamp.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace tg {

void OrthoCameraSmoothFollow::Awake() {
    _cam = gameObject().GetComponent<eng::Camera>();
    _z = transform().Position().z;
}

void OrthoCameraSmoothFollow::Track(eng::Transform* target, eng::Vec2 offset) {
    const bool changed = !_target || _target.Get() != target;
    _target = target;
    _offset = offset;
    if (changed) JumpToTarget();
}

void OrthoCameraSmoothFollow::JumpToTarget() {
    eng::Transform* target = _target.Get();
    if (!target) return;
    const eng::Vec3 p = target->DrawnPosition();
    transform().SetPosition({p.x + _offset.x, p.y + _offset.y, _z});
}

void OrthoCameraSmoothFollow::Update() {
    if (!RunAfterFrame) UpdateCamera();
}

void OrthoCameraSmoothFollow::LateUpdate() {
    if (RunAfterFrame) UpdateCamera();
}

void OrthoCameraSmoothFollow::UpdateDrag() {
    _dragDelta = {0, 0};
    const auto& touches = eng::Input::Touches();
    if (touches.empty()) return;
    const eng::Touch& touch = touches.front();
    const eng::Vec2 p = touch.position;
    switch (touch.phase) {
        case eng::TouchPhase::Ended:
        case eng::TouchPhase::Canceled:
            _dragStarted = false;
            _isDragging = false;
            break;
        case eng::TouchPhase::Moved: {
            if (_dragStarted) _isDragging = true;
            if (!_dragStarted && !_isDragging) break;
            _dragDelta = (p - _dragFrom) * DragScaling;
            const eng::Vec3 cam = transform().Position();
            // Small finger steps hold the view still instead of adding up.
            _dragTo = _dragDelta.Length() > DragMin ? eng::Vec3{cam.x - _dragDelta.x, cam.y - _dragDelta.y, _z} : cam;
            _dragFrom = p;
            break;
        }
        case eng::TouchPhase::Began:
            if (!_isDragging && IsInDraggingZone(p)) {
                _dragStarted = true;
                _dragFrom = p;
                _dragDelta = {0, 0};
                _dragDampVel = {};
            }
            break;
        case eng::TouchPhase::Stationary: break;
    }
}

void OrthoCameraSmoothFollow::UpdateCamera() {
    const float dt = eng::Time::deltaTime;
    if (EnableDragging) {
        UpdateDrag();
        if (_isDragging) {
            GlideTo(_dragTo, _dragDampVel, dt);
            return;
        }
    }
    if (eng::Transform* target = _target.Get()) {
        // Where the target is drawn, so that it glides on the screen as it glides in the cave.
        const eng::Vec3 p = target->DrawnPosition();
        GlideTo({p.x + _offset.x, p.y + _offset.y, _z}, _dampVel, dt);
    }
}

void OrthoCameraSmoothFollow::GlideTo(eng::Vec3 goal, eng::Vec3& velocity, float dt) {
    const eng::Vec3 at = eng::SmoothDamp(transform().Position(), goal, velocity, DampTime, dt);
    transform().SetPosition(at);
    // Until it has settled, well under a pixel from its goal, the view moves in every frame.
    constexpr float kSettled = 1e-3f;
    if ((goal - at).Length() > kSettled || velocity.Length() > kSettled)
        eng::RequestFrame();
    else
        velocity = {};
}

bool OrthoCameraSmoothFollow::IsInDraggingZone(eng::Vec2 screenPoint) const {
    for (eng::ui::RectTransform* zone : DraggingExclusionZones) {
        if (zone && zone->gameObject().ActiveInHierarchy() && zone->ContainsScreenPoint(screenPoint)) return false;
    }
    return true;
}

}  // namespace tg
