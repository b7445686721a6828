/*
 * Scales the object along a sine of its own timer, from the scale and angular speed that Start
 * records once, so PulsesPerSecond has to be set before Start.
 */
#include "presentation/WigglingUIElement.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/ui/RectTransform.h"

namespace tg {

void WigglingUIElement::Awake() { _rt = gameObject().GetComponent<eng::ui::RectTransform>(); }

void WigglingUIElement::Start() {
    _initialScale = transform().localScale;
    _k = PulsesPerSecond * 6.2831855f;
    _started = true;
}

eng::Vec3 WigglingUIElement::RestScale() const { return _started ? _initialScale : transform().localScale; }

void WigglingUIElement::OnEnable() { _timer = 0; }

void WigglingUIElement::Update() {
    // With ScaleIncrease 0.2 the factor runs from 1 to 1.2, and is 1.1 at timer 0.
    const float f = 1 + ScaleIncrease * (std::sin(_timer * _k) + 1) / 2;
    transform().localScale = _initialScale * f;
    _timer += eng::Time::deltaTime;
    eng::RequestFrame();  // a pulse grows or shrinks in every frame
}

}  // namespace tg
