#pragma once
// A view that scrolls its content object sideways by dragging, with inertia after release.
// onValueChanged runs in LateUpdate of each frame in which the content moved, whether by
// a drag, by inertia or by code setting the content's anchoredPosition; its argument is the
// horizontal position, 0 with the content's left edge at the viewport's left edge and 1
// with its right edge at the viewport's right edge.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/ui/PointerHandlers.h"

namespace eng::ui {

class RectTransform;

class ScrollView : public Component, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    enum class Movement { Unrestricted, Clamped };

    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // null: this object's rect
    bool horizontal = true;
    bool vertical = false;
    Movement movementType = Movement::Unrestricted;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Event<float> onValueChanged;

    float HorizontalNormalizedPosition() const;
    Vec2 Velocity() const { return _velocity; }
    void StopMovement() { _velocity = {0, 0}; }

    void Start() override;
    void LateUpdate() override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnEndDrag(const PointerEventData& e) override;

private:
    RectTransform* View() const;
    Vec2 Clamped(Vec2 position) const;
    float PixelsPerUnit() const;

    bool _dragging = false;
    Vec2 _dragStartContent;
    Vec2 _dragStartPointer;
    Vec2 _velocity;  // canvas units per second
    Vec2 _lastPosition;
    Vec2 _prevReported;
    bool _havePrev = false;
};

}  // namespace eng::ui
