#include "presentation/OrthoCameraSmoothFollow.h"

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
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
    // An empty reference counts as a change, so the first node tracked is jumped to, not glided
    // to.
    const bool changed = !_target || _target.Get() != target;
    _target = target;
    _offset = offset;
    if (changed) JumpToTarget();
}

void OrthoCameraSmoothFollow::JumpToTarget() {
    eng::Transform* target = _target.Get();
    if (!target) return;
    const eng::Vec3 p = target->DrawnPosition();
    eng::Vec2 goal{p.x + _offset.x, p.y + _offset.y};
    if (TakeFraming()) goal = _framing->Follow(goal);
    PlaceCamera({goal.x, goal.y, _z}, nullptr);
}

void OrthoCameraSmoothFollow::FrameCave(const CameraFraming::Input& input, bool keepInView) {
    _frameInput = input;
    _keepInView = keepInView;
}

bool OrthoCameraSmoothFollow::TakeFraming() {
    if (!_frameInput) {
        _framing.reset();
        return false;
    }
    _framing = _keepInView ? CameraFraming::Frame(*_frameInput) : CameraFraming::Free(*_frameInput);
    if (_cam && _framing->orthoSize > 0) _cam->orthographicSize = _framing->orthoSize;
    return true;
}

void OrthoCameraSmoothFollow::PlaceCamera(eng::Vec3 p, eng::Vec3* velocity) {
    if (_framing) {
        const eng::Vec2 held = _framing->Clamp(p.XY());
        // A spring pushing against the edge would only build up speed there.
        if (velocity && held.x != p.x) velocity->x = 0;
        if (velocity && held.y != p.y) velocity->y = 0;
        p = {held.x, held.y, p.z};
    }
    transform().SetPosition(p);
}

std::optional<eng::Rect> OrthoCameraSmoothFollow::ShownArea() const {
    if (!_framing) return std::nullopt;
    const eng::Vec2 screen{static_cast<float>(eng::Screen::width), static_cast<float>(eng::Screen::height)};
    return _framing->AreaInWorld(screen, transform().Position().XY());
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
            // Pixels to world units at the camera's present size: the world keeps under the finger.
            const float ppu = _cam ? _cam->PixelsPerUnit() : 1.f;
            _dragDelta = (p - _dragFrom) * (DragScaling / ppu);
            const eng::Vec3 cam = transform().Position();
            // A finger that has not yet left the spot it touched holds the view; past that,
            // every step counts, the first one with all it moved so far.
            if (!_dragPastMin && _dragDelta.Length() <= DragMin) {
                _dragTo = cam;
                break;
            }
            _dragPastMin = true;
            _dragTo = {cam.x - _dragDelta.x, cam.y - _dragDelta.y, _z};
            _dragFrom = p;
            break;
        }
        case eng::TouchPhase::Began:
            if (!_isDragging && IsInDraggingZone(p)) {
                _dragStarted = true;
                _dragPastMin = false;
                _dragFrom = p;
                _dragDelta = {0, 0};
                _dragTo = transform().Position();
            }
            break;
        case eng::TouchPhase::Stationary: break;
    }
}

void OrthoCameraSmoothFollow::UpdateCamera() {
    const float dt = eng::Time::deltaTime;
    const bool framed = TakeFraming();
    if (EnableDragging) {
        UpdateDrag();
        if (_isDragging) {
            PlaceCamera(_dragTo, nullptr);
            return;
        }
    }
    if (eng::Transform* target = _target.Get()) {
        // Where the target is drawn, so that it glides on the screen as it glides in the cave.
        const eng::Vec3 p = target->DrawnPosition();
        eng::Vec3 goal{p.x + _offset.x, p.y + _offset.y, _z};
        if (_framing) {
            const eng::Vec2 held = _framing->Follow(goal.XY());
            goal = {held.x, held.y, _z};
        }
        GlideTo(goal, _dampVel, dt);
    } else if (framed) {
        PlaceCamera(transform().Position(), &_dampVel);  // new sizes may have moved the bounds
    }
}

void OrthoCameraSmoothFollow::GlideTo(eng::Vec3 goal, eng::Vec3& velocity, float dt) {
    PlaceCamera(eng::SmoothDamp(transform().Position(), goal, velocity, DampTime, dt), &velocity);
    const eng::Vec3 at = transform().Position();
    // Where the framing holds it, its goal is as far as it can go.
    if (_framing) {
        const eng::Vec2 held = _framing->Clamp(goal.XY());
        goal = {held.x, held.y, goal.z};
    }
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
