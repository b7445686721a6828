/*
 * Keeps a value between two bounds and shows it through the anchors of the fill and handle rects.
 * Pointer, key and setter input all end in Set, which clamps, rounds for whole numbers and stops
 * when nothing changed. Otherwise it updates the visuals before it notifies, so listeners see the
 * slider already moved.
 */
#include "engine/ui/Slider.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

void Slider::Start() { UpdateVisuals(); }

void Slider::SetMinValue(float v) {
    if (_min == v) return;
    _min = v;
    Set(_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    if (_max == v) return;
    _max = v;
    Set(_value, true);
    // Needed even when Set changes nothing, because the value's share of the range moves: 5 in
    // 0..10 stands at 0.5, but in 0..20 at 0.25.
    UpdateVisuals();
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// Equal bounds would divide by zero, so they count as position 0.
float Slider::NormalizedValue() const { return _max == _min ? 0.f : Clamp01((_value - _min) / (_max - _min)); }

void Slider::SetNormalizedValue(float t) { SetValue(Lerp(_min, _max, Clamp01(t))); }

void Slider::Set(float v, bool notify) {
    // The bounds may be given in reverse, so they are sorted before clamping.
    const float lo = _min < _max ? _min : _max, hi = _min < _max ? _max : _min;
    v = Clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    // This also ends the recursion when a listener sets the same value again.
    if (v == _value) return;
    _value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(_value);
}

void Slider::MoveToPointer(Vec2 screen) {
    if (!Interactable()) return;
    RectTransform* track = handleRect && handleRect->transform().Parent()
                               ? handleRect->transform().Parent()->gameObject().GetComponent<RectTransform>()
                               : nullptr;
    if (!track) track = gameObject().GetComponent<RectTransform>();
    if (!track) return;
    const Rect r = track->LocalRect();
    if (r.w <= 0) return;
    // With a track from x = -100 and 200 wide, a pointer at local x 50 gives 150 / 200 = 0.75.
    SetNormalizedValue((track->ScreenToLocal(screen).x - r.x) / r.w);
}

void Slider::OnPointerDown(const PointerEventData& e) {
    Selectable::OnPointerDown(e);
    MoveToPointer(e.position);
}

void Slider::OnDrag(const PointerEventData& e) { MoveToPointer(e.position); }

bool Slider::OnMove(Vec2i direction) {
    if (direction.x == 0) return false;
    const float step = wholeNumbers ? 1.f : (_max - _min) / 20;
    SetValue(_value + step * static_cast<float>(direction.x));
    // Left and right count as used even at the end of the range, so the focus stays here.
    return true;
}

void Slider::UpdateVisuals() {
    const float t = NormalizedValue();
    if (fillRect) {
        fillRect->anchorMin = {0, fillRect->anchorMin.y};
        fillRect->anchorMax = {t, fillRect->anchorMax.y};
    }
    if (handleRect) {
        handleRect->anchorMin = {t, handleRect->anchorMin.y};
        handleRect->anchorMax = {t, handleRect->anchorMax.y};
    }
}

}  // namespace eng::ui
