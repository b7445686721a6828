#pragma once
// Makes a UI element pulse in size to draw the eye (new packs, the pause button while
// paused). Each enable starts at the middle of a pulse, growing first; disabling leaves the
// element at its last scale, so owners that need the rest size set it back themselves.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/AnimatedScale.h"

namespace eng::ui {
class RectTransform;
}

namespace tg {

class WigglingUIElement : public eng::Component, public eng::ui::IAnimatedScale {
public:
    float ScaleIncrease = 0.2f;  // 0.2: 20 % larger at the top of a pulse
    float PulsesPerSecond = 1;

    eng::Vec3 InitialScale() const { return _initialScale; }
    float Timer() const { return _timer; }
    eng::ui::RectTransform* Rect() const { return _rt; }
    // The scale the pulse grows from (the object's own until the pulse has started).
    eng::Vec3 RestScale() const override;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    eng::Vec3 _initialScale{1, 1, 1};
    float _k = 0;
    float _timer = 0;
    bool _started = false;
    eng::ui::RectTransform* _rt = nullptr;
};

}  // namespace tg
