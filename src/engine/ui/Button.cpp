/*
 * Pointer clicks and Press share one path and obey the same check.
 */
#include "engine/ui/Button.h"

namespace eng::ui {

void Button::Press() {
    if (!IsActiveAndEnabled() || !Interactable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) { Press(); }

}  // namespace eng::ui
