#pragma once
// Shakes a UI element sideways for a moment, to say "no" (a locked level pressed). Each Shake
// starts it again. After the frame's layout (a grid places its cells every frame) it moves
// the element by a small offset from where the layout left it, and ends where the layout
// puts it.
#include "engine/Component.h"

namespace eng::ui {
class RectTransform;
}

namespace tg {

class ShakingUIElement : public eng::Component {
public:
    float Amplitude = 10;  // canvas units at the start, dying away
    float Seconds = 0.4f;
    float ShakesPerSecond = 12;

    void Shake();
    bool IsShaking() const { return _left > 0; }
    // How far it stands from where the layout put it.
    float Offset() const { return _offset; }

    void Awake() override;
    void LateUpdate() override;

private:
    eng::ui::RectTransform* _rt = nullptr;
    float _left = 0;
    float _offset = 0;
    float _written = 0;  // the x it set last: another value means the layout placed it again
};

}  // namespace tg
