// Where the editor looks: the camera marker, the zoom, and the desktop mouse (the wheel zooms
// about the pointer, the right or middle button drags the view).
#include <algorithm>

#include "editor/LevelEditorController.h"
#include "editor/MapTouchZone.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/TileMap.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"

namespace tg {

// Without a map the cell's coordinates are used directly as world units. The marker is only given
// to the follower to track here; unlike MoveViewTo, there is no jump to it.
void LevelEditorController::CenterCamOn(eng::Vec2i cell) {
    if (!_CamTargetDummy) return;
    const eng::Vec3 p =
        _map ? _map->CellToWorld(cell) : eng::Vec3(static_cast<float>(cell.x), static_cast<float>(cell.y));
    _CamTargetDummy->SetPosition({p.x, p.y, 0});
    if (_camFollow) _camFollow->Track(_CamTargetDummy, {0, 0});
}

// ZoomAbout and the mouse drag work out the new position from where the camera stands now, so it
// jumps there instead of easing. Only x and y are used; the marker stays at z 0.
void LevelEditorController::MoveViewTo(eng::Vec3 cameraPosition) {
    if (!_CamTargetDummy) return;
    _CamTargetDummy->SetPosition({cameraPosition.x, cameraPosition.y, 0});
    if (_camFollow) {
        _camFollow->Track(_CamTargetDummy, {0, 0});
        _camFollow->JumpToTarget();
    }
}

void LevelEditorController::ZoomAbout(eng::Vec2 screenPoint, float delta) {
    eng::Camera* cam = eng::Camera::Main();
    if (!_orthoCam || !cam) return;
    const float zoom = std::clamp(_orthoCam->Zoom() + delta, _ZoomMin, _ZoomMax);
    // At a zoom limit the clamp gives back the current value, and the view must not shift.
    if (zoom == _orthoCam->Zoom()) return;
    const eng::Vec3 before = cam->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
    _orthoCam->SetZoom(zoom);
    const eng::Vec3 after = cam->ScreenToWorld({screenPoint.x, screenPoint.y, 0});
    const eng::Vec3 at = cam->transform().Position();
    // Moves the camera by as much as the point under the pointer slipped. If that point was at x
    // 10 and reads 8 after the zoom, a camera at 5 goes to 7, and the pointer is over 10 again.
    MoveViewTo({at.x + before.x - after.x, at.y + before.y - after.y, at.z});
}

void LevelEditorController::UpdateMouseView() {
    using eng::Input;
    const bool overMap = _MapTouchZone && _MapTouchZone->IsHoverMe();
    if (const float wheel = Input::MouseWheel(); wheel != 0 && overMap && !IsDeleteDialogShown())
        ZoomAbout(Input::MousePosition(), wheel * _ZoomStep);

    const bool held = Input::GetMouseButton(eng::MouseButton::Right) || Input::GetMouseButton(eng::MouseButton::Middle);
    if (!held) {
        _panning = false;
        return;
    }
    const eng::Vec2 mouse = Input::MousePosition();
    if (!_panning) {
        // A drag of the view starts on the map, never on the palette.
        _panning = overMap && !IsDeleteDialogShown();
        _panFrom = mouse;
        return;
    }
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return;
    const float ppu = cam->PixelsPerUnit();
    // Pixels become world units: 64 pixels at 32 pixels per unit move the view by 2. The start
    // point is then renewed, so each call handles only the movement since the last.
    const eng::Vec2 moved = (mouse - _panFrom) / ppu;
    _panFrom = mouse;
    if (moved.x == 0 && moved.y == 0) return;
    // The world follows the pointer.
    const eng::Vec3 at = cam->transform().Position();
    MoveViewTo({at.x - moved.x, at.y - moved.y, at.z});
}

}  // namespace tg
