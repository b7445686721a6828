#pragma once
// Glides the camera after a tracked node (the hero, the editor's marker) and lets a finger
// drag the view while dragging is enabled (the hero switches it off while it walks): the
// world moves with the finger, one to one, at any screen density. The play screen frames the
// cave (CameraFraming): given the sizes every frame, the camera keeps the cave in view, or,
// with that off, follows freely as before.
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "presentation/CameraFraming.h"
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
    // World movement per world unit the finger moves: 1 keeps the world under the finger.
    float DragScaling = 1;
    // How far (world units) the finger moves from where it touched before the view follows.
    float DragMin = 0.2f;

    // A new node makes the camera jump to it; the same node again only changes the offset.
    void Track(eng::Transform* target, eng::Vec2 offset = {});
    void JumpToTarget();
    eng::Transform* Target() const { return _target.Get(); }
    eng::Vec2 Offset() const { return _offset; }
    bool IsDragStarted() const { return _dragStarted; }
    bool IsDragging() const { return _isDragging; }
    bool IsInDraggingZone(eng::Vec2 screenPoint) const;

    // The cave's framing for this frame's sizes: kept in view, or followed freely (the view
    // is the player's, its centre anywhere). Taken at the next camera update.
    void FrameCave(const CameraFraming::Input& input, bool keepInView);
    void StopFraming() { _frameInput.reset(); }
    bool KeepsCaveInView() const { return _frameInput && _keepInView; }
    // The framing the camera used last (none until the play screen gave one).
    const std::optional<CameraFraming>& Framing() const { return _framing; }
    // What the framed area of the screen shows of the world now (none while not framed).
    std::optional<eng::Rect> ShownArea() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;

private:
    void UpdateCamera();
    void UpdateDrag();
    // Applies the framing to the camera's size; false when there is none.
    bool TakeFraming();
    // Puts the camera at p, held within the framing (the spring's velocity stops where held).
    void PlaceCamera(eng::Vec3 p, eng::Vec3* velocity);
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
    bool _dragPastMin = false;
    std::optional<CameraFraming::Input> _frameInput;
    bool _keepInView = true;
    std::optional<CameraFraming> _framing;
};

}  // namespace tg
