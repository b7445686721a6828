#pragma once
// What a UI component implements to hear the pointer (a finger, or the mouse as pointer -1).
// PointerEvents hits the topmost raycast-target graphic and sends each event to the nearest
// object, from the hit one up through its parents, that has a handler of that kind.
#include "engine/Math.h"

namespace eng::ui {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;         // screen pixels, origin bottom-left
    Vec2 delta;            // since the last event of this pointer
    Vec2 pressPosition;    // where it went down
    double pressTime = 0;  // when (the unscaled time of that frame)
    bool dragging = false;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};

// Released over the object it went down on, without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& e) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& e) = 0;
    // Off: drag from the first movement (joystick, slider); on: only past the threshold, so
    // a tap on a button inside a scroll view stays a tap.
    virtual bool UseDragThreshold() const { return true; }
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& e) = 0;
};

}  // namespace eng::ui
