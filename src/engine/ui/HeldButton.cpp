/*
 * Keeps the set of pointers holding the button and writes the result on each press, release and
 * frame, so lifting one of two fingers leaves it down.
 */
#include "engine/ui/HeldButton.h"

#include "engine/Input.h"

namespace eng::ui {

void HeldButton::OnPointerDown(const PointerEventData& e) {
    _pointers.insert(e.pointerId);
    Input::SetVirtualButton(buttonName, true);
}

void HeldButton::OnPointerUp(const PointerEventData& e) {
    _pointers.erase(e.pointerId);
    Input::SetVirtualButton(buttonName, IsHeld());
}

void HeldButton::OnDisable() {
    _pointers.clear();
    Input::SetVirtualButton(buttonName, false);
}

void HeldButton::Update() { Input::SetVirtualButton(buttonName, IsHeld()); }

}  // namespace eng::ui
