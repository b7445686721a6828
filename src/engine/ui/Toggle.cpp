/*
 * Flips a flag and shows or hides the check graphic to match. Clicks go through OnSubmit, so they
 * share its enabled and interactable checks, while the setters work without them.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace eng::ui {

void Toggle::Start() { UpdateGraphic(); }

void Toggle::SetIsOn(bool on) {
    if (_isOn == on) return;
    _isOn = on;
    UpdateGraphic();
    onValueChanged.Invoke(_isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    UpdateGraphic();
}

void Toggle::OnPointerClick(const PointerEventData&) { OnSubmit(); }

void Toggle::OnSubmit() {
    if (!IsActiveAndEnabled() || !Interactable()) return;
    SetIsOn(!_isOn);
}

void Toggle::UpdateGraphic() {
    if (graphic) graphic->SetEnabled(_isOn);
}

}  // namespace eng::ui
