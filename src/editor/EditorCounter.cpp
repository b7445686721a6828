/*
 * Shows a value, checks it against optional bounds and words the complaint; Problem relies on the
 * validity found by the last refresh.
 */
#include "editor/EditorCounter.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace tg {

void EditorCounter::SetAndRefreshValidity(int32_t newValue) {
    _value = newValue;
    if (_Text) _Text->text = std::to_string(_value);
    RefreshValidity();
}

void EditorCounter::RefreshValidity() {
    // A bound of -1 is switched off; both bounds are inclusive.
    _isValid = !((_MinValue != -1 && _value < _MinValue) || (_MaxValue != -1 && _value > _MaxValue));
    if (_BgImage) _BgImage->color = _isValid ? _ValidColor : _InvalidColor;
}

std::string EditorCounter::Count(int32_t n) const { return std::to_string(n) + " " + (n == 1 ? _Noun : _NounPlural); }

std::string EditorCounter::Problem() const {
    if (_isValid) return "";
    const std::string has = ", has " + std::to_string(_value);
    // Equal bounds demand an exact count: bounds of 1 with value 3 read "needs 1 ..., has 3".
    if (_MinValue == _MaxValue) return "needs " + Count(_MinValue) + has;
    if (_MinValue != -1 && _value < _MinValue) return "needs at least " + Count(_MinValue) + has;
    return "takes at most " + Count(_MaxValue) + has;
}

}  // namespace tg
