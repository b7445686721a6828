#pragma once
// The on-screen stick: a press inside the disc (the circle inscribed in the rect) takes that
// pointer; while it is held and dragged, the offset from the disc centre over the radius,
// kept inside the unit circle, is written to the two named axes the game gives it (x and y,
// each in -1..1). Release or disabling sets both back to 0.
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/PointerHandlers.h"

namespace eng::ui {

class RectTransform;

class Joystick : public Component, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
public:
    std::string horizontalAxis;  // the game's names; empty: not written
    std::string verticalAxis;
    RectTransform* handle = nullptr;  // moved with the stick, by up to handleRange x radius
    float handleRange = 1;

    Vec2 Value() const { return _value; }
    bool IsHeld() const { return _pointer != kNone; }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    bool UseDragThreshold() const override { return false; }

private:
    static constexpr int kNone = -1000;
    void SetFromScreen(Vec2 screen);
    void Publish();
    int _pointer = kNone;
    Vec2 _value;
};

}  // namespace eng::ui
