#pragma once
// A horizontal slider from minValue (left) to maxValue (right). Pressing or dragging inside
// it moves the value to the pointer; with the focus, left and right move it a step (one
// twentieth of the range, or one for whole numbers). onValueChanged runs each time the value
// changes, whether by the pointer, the keys or SetValue.
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class RectTransform;

class Slider : public Selectable, public IDragHandler {
public:
    RectTransform* fillRect = nullptr;    // stretched from the left edge to the value
    RectTransform* handleRect = nullptr;  // moved to the value; its parent is the track
    bool wholeNumbers = false;
    Event<float> onValueChanged;

    float MinValue() const { return _min; }
    float MaxValue() const { return _max; }
    float Value() const { return _value; }
    // Changing a bound clamps the value into the range (notifying when that moves it).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }
    bool OnMove(Vec2i direction) override;

private:
    void Set(float v, bool notify);
    void MoveToPointer(Vec2 screen);
    void UpdateVisuals();
    float _min = 0, _max = 1, _value = 0;
};

}  // namespace eng::ui
