/*
 * Counts the pointers over and pressing a widget, derives one state from those counts, the focus
 * and the interactable flag, and brings the target graphic's tint to that state's colour. The
 * handlers and setters change these inputs and then call ApplyTint, which sets the colour at once
 * or starts a fade that Update advances. A widget is listed in EnabledList while enabled, and
 * leaves both that list and FocusNavigator when disabled or destroyed.
 */
#include "engine/ui/Selectable.h"

#include "engine/Engine.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {

namespace {

// The multiplier scales alpha along with the colour, and results stop at 1: 0.78 times 2 gives 1,
// not 1.56.
Color Scaled(Color c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), Clamp01(c.a * k)}; }

}  // namespace

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    EnabledList<Selectable>::Add(this, _enabledSlot);
    ApplyTint(true);
}

void Selectable::OnDisable() {
    EnabledList<Selectable>::Remove(_enabledSlot);
    FocusNavigator::Forget(this);
    // An exit or release that arrives after this finds a zero count, and the guards in those
    // handlers keep it from going negative.
    _hoverCount = _pressCount = 0;
    _focused = false;
    ApplyTint(true);
}

Selectable::~Selectable() {
    EnabledList<Selectable>::Remove(_enabledSlot);
    FocusNavigator::Forget(this);
}

void Selectable::SetFocused(bool on) {
    if (_focused == on) return;
    _focused = on;
    ApplyTint(false);
}

void Selectable::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    // Dropping held presses means that making the widget interactable again under a finger still
    // down does not show it as pressed.
    if (!on) _pressCount = 0;
    ApplyTint(false);
}

Selectable::State Selectable::CurrentState() const {
    // The order sets the priority: disabled hides a press, and a press hides hover and focus.
    if (!_interactable) return State::Disabled;
    if (_pressCount > 0) return State::Pressed;
    if (_hoverCount > 0 || _focused) return State::Highlighted;
    return State::Normal;
}

Color Selectable::StateColor(State s) const {
    switch (s) {
        case State::Normal: return Scaled(colors.normalColor, colors.colorMultiplier);
        case State::Highlighted: return Scaled(colors.highlightedColor, colors.colorMultiplier);
        case State::Pressed: return Scaled(colors.pressedColor, colors.colorMultiplier);
        case State::Disabled: return Scaled(colors.disabledColor, colors.colorMultiplier);
    }
    return Color::White();
}

void Selectable::ApplyTint(bool instant) {
    if (!targetGraphic) targetGraphic = gameObject().GetComponent<Graphic>();
    if (!targetGraphic) return;
    const Color goal = StateColor(CurrentState());
    if (instant || colors.fadeDuration <= 0) {
        targetGraphic->tint = goal;
        _fading = false;
        return;
    }
    // A fade already heading for this colour keeps its clock; restarting it on repeated calls
    // would delay its end.
    if (_fading && _fadeTo == goal) return;
    // Starting from the tint now shown lets a fade interrupted halfway turn to its new goal
    // without a jump.
    _fadeFrom = targetGraphic->tint;
    _fadeTo = goal;
    _fadeTime = 0;
    _fading = true;
}

void Selectable::Update() {
    // A template may change the colours at any time (a level button's tint), so follow them.
    const Color goal = StateColor(CurrentState());
    if (!_fading && targetGraphic && !(targetGraphic->tint == goal)) ApplyTint(false);
    if (!_fading || !targetGraphic) return;
    _fadeTime += Time::unscaledDeltaTime;
    // With a fadeDuration of 0.1, 0.05 seconds in gives t = 0.5, halfway between the two colours.
    const float t = colors.fadeDuration > 0 ? Clamp01(_fadeTime / colors.fadeDuration) : 1.f;
    targetGraphic->tint = Color::Lerp(_fadeFrom, _fadeTo, t);
    if (t >= 1)
        _fading = false;
    else
        RequestFrame();  // the fade goes on in the next frame
}

void Selectable::OnPointerEnter(const PointerEventData& e) {
    ++_hoverCount;
    if (e.pointerId < 0) FocusNavigator::Hovered(this, true);  // the mouse, not a finger
    ApplyTint(false);
}

void Selectable::OnPointerExit(const PointerEventData& e) {
    if (_hoverCount > 0) --_hoverCount;
    if (e.pointerId < 0) FocusNavigator::Hovered(this, false);
    ApplyTint(false);
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!_interactable) return;
    ++_pressCount;
    FocusNavigator::Pressed(this);
    ApplyTint(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // A release can come without a counted press, since OnPointerDown ignores a widget that is not
    // interactable.
    if (_pressCount > 0) --_pressCount;
    ApplyTint(false);
}

}  // namespace eng::ui
