#include "presentation/ShakingUIElement.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

namespace tg {

void ShakingUIElement::Awake() { _rt = gameObject().GetComponent<eng::ui::RectTransform>(); }

void ShakingUIElement::Shake() { _left = Seconds; }

void ShakingUIElement::LateUpdate() {
    if (!_rt || (_left <= 0 && _offset == 0)) return;
    float& x = _rt->anchoredPosition.x;
    const float base = x == _written ? x - _offset : x;
    // Real time: a press on a menu is answered the same whatever the game's clock does.
    _left -= eng::Time::unscaledDeltaTime;
    _offset = 0;
    if (_left > 0) {
        const float t = Seconds - _left;
        _offset = Amplitude * (_left / Seconds) * std::sin(t * ShakesPerSecond * 6.2831855f);
    } else {
        _left = 0;
    }
    x = base + _offset;
    _written = x;
}

}  // namespace tg
