#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

RectTransform* ScrollView::View() const { return viewport ? viewport : gameObject().GetComponent<RectTransform>(); }

// Screen pixels per unit of the content's anchoredPosition (its parent's space).
float ScrollView::PixelsPerUnit() const {
    if (!content) return 1;
    const RectTransform::Frame f = content->ComputeFrame();
    const float own = content->transform().localScale.x;
    const float parentScale = own != 0 ? f.scale.x / own : 1.f;
    const float k = (f.canvas ? f.canvas->ScaleFactor() : 1.f) * parentScale;
    return k != 0 ? k : 1.f;
}

float ScrollView::HorizontalNormalizedPosition() const {
    const RectTransform* view = View();
    if (!content || !view) return 0;
    const Rect c = content->CanvasRect(), v = view->CanvasRect();
    const float range = c.w - v.w;
    if (range <= 0) return v.x > c.x ? 1.f : 0.f;
    return (v.x - c.x) / range;
}

Vec2 ScrollView::Clamped(Vec2 position) const {
    const RectTransform* view = View();
    if (movementType != Movement::Clamped || !content || !view) return position;
    // How far the content may travel, measured with its current rect, then shifted.
    const Vec2 saved = content->anchoredPosition;
    content->anchoredPosition = position;
    const Rect c = content->CanvasRect(), v = view->CanvasRect();
    content->anchoredPosition = saved;
    const Canvas* canvas = content->RootCanvas();
    const float k = PixelsPerUnit() / (canvas ? canvas->ScaleFactor() : 1.f);  // canvas units per local unit
    float shift = 0;
    if (c.w <= v.w)
        shift = v.x - c.x;
    else if (c.x > v.x)
        shift = v.x - c.x;
    else if (c.XMax() < v.XMax())
        shift = v.XMax() - c.XMax();
    return {position.x + (k != 0 ? shift / k : shift), position.y};
}

void ScrollView::Start() {
    if (content) _prevReported = content->anchoredPosition;
    _havePrev = content != nullptr;
}

void ScrollView::OnBeginDrag(const PointerEventData& e) {
    if (!content || !IsActiveAndEnabled()) return;
    _dragging = true;
    _velocity = {0, 0};
    _dragStartContent = content->anchoredPosition;
    _dragStartPointer = e.pressPosition;  // the content stays under the finger
    _lastPosition = content->anchoredPosition;
}

void ScrollView::OnDrag(const PointerEventData& e) {
    if (!_dragging || !content) return;
    const Vec2 moved = (e.position - _dragStartPointer) / PixelsPerUnit();
    Vec2 target = _dragStartContent;
    if (horizontal) target.x += moved.x;
    if (vertical) target.y += moved.y;
    content->anchoredPosition = Clamped(target);
}

void ScrollView::OnEndDrag(const PointerEventData&) { _dragging = false; }

void ScrollView::LateUpdate() {
    if (!content) return;
    const float dt = Time::unscaledDeltaTime;
    if (_dragging) {
        if (dt > 0) {
            const Vec2 v = (content->anchoredPosition - _lastPosition) / dt;
            _velocity = _velocity + (v - _velocity) * Clamp01(dt * 10);
        }
    } else if (inertia && dt > 0 && _velocity.Length() > 1) {
        _velocity = _velocity * std::pow(decelerationRate, dt);
        Vec2 p = content->anchoredPosition;
        if (horizontal) p.x += _velocity.x * dt;
        if (vertical) p.y += _velocity.y * dt;
        const Vec2 clamped = Clamped(p);
        if (!(clamped == p)) _velocity = {0, 0};
        content->anchoredPosition = clamped;
        RequestFrame();  // it glides on
    } else {
        _velocity = {0, 0};
    }
    _lastPosition = content->anchoredPosition;
    if (!_havePrev) {
        _prevReported = content->anchoredPosition;
        _havePrev = true;
    }
    if (!(content->anchoredPosition == _prevReported)) {
        _prevReported = content->anchoredPosition;
        onValueChanged.Invoke(HorizontalNormalizedPosition());
    }
}

}  // namespace eng::ui
