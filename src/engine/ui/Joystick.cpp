/*
 * Turns one captured pointer into a stick value and publishes it to two virtual axes and the
 * handle. OnPointerDown captures, OnDrag follows that pointer alone, and OnPointerUp or OnDisable
 * lets go.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Joystick::OnPointerDown(const PointerEventData& e) {
    if (_pointer != kNone) return;  // a second finger does not steal the stick
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    const float radius = std::min(r.w, r.h) * 0.5f;
    const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // The rect's corners lie outside the disc: in a 100 x 100 rect a corner is about 71 from the
    // centre, past the radius of 50. Such a press captures nothing, so its drags are ignored too.
    if (radius <= 0 || (e.position - centre).Length() > radius) return;
    _pointer = e.pointerId;
    // The stick deflects at the press itself, before any drag.
    SetFromScreen(e.position);
}

void Joystick::OnDrag(const PointerEventData& e) {
    if (e.pointerId == _pointer) SetFromScreen(e.position);
}

void Joystick::OnPointerUp(const PointerEventData& e) {
    if (e.pointerId != _pointer) return;
    _pointer = kNone;
    _value = {0, 0};
    Publish();
}

void Joystick::OnDisable() {
    _pointer = kNone;
    _value = {0, 0};
    Publish();
}

void Joystick::Update() {
    // Written every frame so the axes stay right even if something else wrote them.
    Publish();
}

void Joystick::SetFromScreen(Vec2 screen) {
    const RectTransform* rt = gameObject().GetComponent<RectTransform>();
    if (!rt) return;
    const Rect r = rt->ScreenRect();
    const float radius = std::min(r.w, r.h) * 0.5f;
    if (radius <= 0) return;
    const Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Vec2 v = (screen - centre) / radius;
    const float len = v.Length();
    // Shortens the offset but keeps its direction: (1.2, 1.6) has length 2 and becomes (0.6, 0.8).
    if (len > 1) v = v / len;
    _value = v;
    Publish();
}

void Joystick::Publish() {
    Input::SetVirtualAxis(horizontalAxis, _value.x);
    Input::SetVirtualAxis(verticalAxis, _value.y);
    if (handle) {
        const RectTransform* rt = gameObject().GetComponent<RectTransform>();
        const Vec2 size = rt ? rt->Size() : Vec2{0, 0};
        // Taken from Size, not the pixel rectangle used for input, because the handle is placed in
        // layout units.
        const float radius = std::min(size.x, size.y) * 0.5f * handleRange;
        handle->anchoredPosition = _value * radius;
    }
}

}  // namespace eng::ui
