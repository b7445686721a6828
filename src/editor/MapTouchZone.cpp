/*
 * Sorts the pointers pressed on the map into painting or view gestures and raises the matching
 * events. Presses add to _fingers, drags move the entries and lifts remove them. A second finger
 * sets _gesture, which then holds until the list is empty; that flag decides whether a drag
 * becomes touched cells or a pinch.
 */
#include "editor/MapTouchZone.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/TileMap.h"
#include "engine/Time.h"

namespace tg {

void MapTouchZone::OnPointerEnter(const eng::ui::PointerEventData&) { _isHoverMe = true; }

void MapTouchZone::OnPointerExit(const eng::ui::PointerEventData&) { _isHoverMe = false; }

// The result points into _fingers, so it holds only until an entry is added or removed.
MapTouchZone::Finger* MapTouchZone::FingerOf(int id) {
    auto it = std::find_if(_fingers.begin(), _fingers.end(), [id](const Finger& f) { return f.id == id; });
    return it == _fingers.end() ? nullptr : &*it;
}

void MapTouchZone::OnPointerDown(const eng::ui::PointerEventData& e) {
    // A repeated press of a tracked pointer must not count as a second finger.
    if (FingerOf(e.pointerId)) return;
    _fingers.push_back({e.pointerId, e.position});
    if (_fingers.size() == 1 && !_gesture) {
        _firstDownAt = eng::Time::unscaledTime;
        Process(e, true);
        return;
    }
    if (_fingers.size() == 2 && !_gesture) {
        _gesture = true;
        OnSecondFinger.Invoke(eng::Time::unscaledTime - _firstDownAt);
    }
}

void MapTouchZone::OnPointerUp(const eng::ui::PointerEventData& e) {
    std::erase_if(_fingers, [&e](const Finger& f) { return f.id == e.pointerId; });
    if (_fingers.empty()) _gesture = false;
}

void MapTouchZone::OnDisable() {
    _fingers.clear();
    _gesture = false;
}

void MapTouchZone::OnDrag(const eng::ui::PointerEventData& e) {
    Finger* finger = FingerOf(e.pointerId);
    if (!finger) return;
    // Copied before finger->at is overwritten, because the drag and pinch events need the old
    // place.
    const eng::Vec2 from = finger->at;
    if (!_gesture) {
        finger->at = e.position;
        Process(e, false);
        if (_isHoverMe) OnMapDragged.Invoke(from, e.position);
        return;
    }
    // The first two fingers steer the view; a finger left after a pinch paints nothing.
    if (_fingers.size() < 2 || (finger != &_fingers[0] && finger != &_fingers[1])) {
        finger->at = e.position;
        return;
    }
    const Finger& other = finger == &_fingers[0] ? _fingers[1] : _fingers[0];
    const eng::Vec2 midBefore = (from + other.at) * 0.5f, midNow = (e.position + other.at) * 0.5f;
    const float before = (from - other.at).Length(), now = (e.position - other.at).Length();
    finger->at = e.position;
    // With the other finger at x 100, a drag from 200 to 300 moves the midpoint from 150 to 200
    // and gives 200 / 100 = 2. Fingers a pixel or less apart give 1, which avoids a division by
    // almost nothing.
    OnPinch.Invoke(midBefore, midNow, before > 1 && now > 1 ? now / before : 1.f);
}

void MapTouchZone::Process(const eng::ui::PointerEventData& e, bool isDown) {
    if (!_isHoverMe || !_Map) return;
    const eng::Camera* cam = eng::Camera::Main();
    if (!cam) return;
    eng::Vec3 world = cam->ScreenToWorld({e.position.x, e.position.y, 0});
    world.x += 0.5f;
    world.y += 0.5f;
    OnMapTouched.Invoke(_Map->WorldToCell(world).XY(), isDown);
}

}  // namespace tg
