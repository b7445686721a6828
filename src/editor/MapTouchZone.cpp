/*
 * Turns pointer events into map cells for its listeners, dropping those that come while the
 * pointer is outside.
 */
#include "editor/MapTouchZone.h"

#include "engine/Camera.h"
#include "engine/TileMap.h"

namespace tg {

void MapTouchZone::OnPointerEnter(const eng::ui::PointerEventData&) { _isHoverMe = true; }

void MapTouchZone::OnPointerExit(const eng::ui::PointerEventData&) { _isHoverMe = false; }

void MapTouchZone::OnPointerDown(const eng::ui::PointerEventData& e) { Process(e, true); }

void MapTouchZone::OnDrag(const eng::ui::PointerEventData& e) { Process(e, false); }

void MapTouchZone::Process(const eng::ui::PointerEventData& e, bool isDown) {
    if (!_isHoverMe || !_Map) return;
    const eng::Camera* cam = eng::Camera::Main();
    if (!cam) return;
    eng::Vec3 world = cam->ScreenToWorld({e.position.x, e.position.y, 0});
    // The cell centred on 3 covers 2.5 to 3.5; the shift makes that 3 to 4, so it starts on a
    // whole number.
    world.x += 0.5f;
    world.y += 0.5f;
    OnMapTouched.Invoke(_Map->WorldToCell(world).XY(), isDown);
}

}  // namespace tg
