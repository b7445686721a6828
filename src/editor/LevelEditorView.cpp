// Where the editor looks: the camera marker, the zoom, two fingers that pan and pinch, the
// move tool that drags the view, the level kept in sight, and the desktop mouse (the wheel
// zooms about the pointer, the right or middle button drags the view).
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

float LevelEditorController::Zoom() const { return _orthoCam ? _orthoCam->Zoom() : 1.f; }

eng::Vec3 LevelEditorController::KeptNearLevel(eng::Vec3 p) const {
    const eng::Camera* cam = eng::Camera::Main();
    if (!_map || !cam) return p;
    const eng::BoundsInt b = _map->CellBounds();
    if (b.size.x <= 0 || b.size.y <= 0) return p;
    const eng::Vec3 lo = _map->CellToWorld({b.XMin(), b.YMin(), 0}),
                    hi = _map->CellToWorld({b.XMax() - 1, b.YMax() - 1, 0});
    const float halfH = cam->orthographicSize, halfW = halfH * cam->Aspect();
    // Two cells of the level (all of it, when it is smaller) stay inside the view.
    const float keepX = std::min(2.f, hi.x - lo.x + 1), keepY = std::min(2.f, hi.y - lo.y + 1);
    const float x0 = lo.x - 0.5f, x1 = hi.x + 0.5f, y0 = lo.y - 0.5f, y1 = hi.y + 0.5f;
    return {std::clamp(p.x, x0 + keepX - halfW, std::max(x0 + keepX - halfW, x1 - keepX + halfW)),
            std::clamp(p.y, y0 + keepY - halfH, std::max(y0 + keepY - halfH, y1 - keepY + halfH)), p.z};
}

void LevelEditorController::MoveViewTo(eng::Vec3 cameraPosition) {
    if (!_CamTargetDummy) return;
    cameraPosition = KeptNearLevel(cameraPosition);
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

void LevelEditorController::PinchView(eng::Vec2 midBefore, eng::Vec2 midNow, float spread) {
    eng::Camera* cam = eng::Camera::Main();
    if (!_orthoCam || !cam || IsDeleteDialogShown()) return;
    const eng::Vec3 before = cam->ScreenToWorld({midBefore.x, midBefore.y, 0});
    const float zoom = std::clamp(_orthoCam->Zoom() * spread, _ZoomMin, _ZoomMax);
    if (zoom != _orthoCam->Zoom()) _orthoCam->SetZoom(zoom);
    const eng::Vec3 after = cam->ScreenToWorld({midNow.x, midNow.y, 0});
    const eng::Vec3 at = cam->transform().Position();
    MoveViewTo({at.x + before.x - after.x, at.y + before.y - after.y, at.z});
}

void LevelEditorController::DragView(eng::Vec2 from, eng::Vec2 to) {
    eng::Camera* cam = eng::Camera::Main();
    if (!cam) return;
    const eng::Vec3 a = cam->ScreenToWorld({from.x, from.y, 0}), b = cam->ScreenToWorld({to.x, to.y, 0});
    const eng::Vec3 at = cam->transform().Position();
    MoveViewTo({at.x + a.x - b.x, at.y + a.y - b.y, at.z});
}

void LevelEditorController::BringLevelIntoView() {
    eng::Camera* cam = eng::Camera::Main();
    if (!_map || !cam) return;
    const eng::BoundsInt b = _map->CellBounds();
    if (b.size.x <= 0 || b.size.y <= 0) return;
    const eng::Vec3 lo = _map->CellToWorld({b.XMin(), b.YMin(), 0}),
                    hi = _map->CellToWorld({b.XMax() - 1, b.YMax() - 1, 0});
    if (_orthoCam && _orthoCam->ScaledCamSize() > 0) {
        // The level and a cell round it in the middle half of the view's height (the palette
        // takes the rest on a phone), and within its width.
        const float w = hi.x - lo.x + 3, h = hi.y - lo.y + 3;
        const float fitH = _orthoCam->ScaledCamSize() / h, fitW = _orthoCam->ScaledCamSize() * cam->Aspect() * 2 / w;
        _orthoCam->SetZoom(std::clamp(std::min(fitH, fitW), _ZoomMin, std::min(_ZoomMax, _StartZoom)));
    }
    MoveViewTo({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, cam->transform().Position().z});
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
