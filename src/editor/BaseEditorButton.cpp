/*
 * Keeps the selected flag even without a mark object, and hands itself to click listeners.
 */
#include "editor/BaseEditorButton.h"

#include "engine/GameObject.h"

namespace tg {

void BaseEditorButton::OnClicked() { OnEditorButtonClicked.Invoke(this); }

void BaseEditorButton::SetSelected(bool on) {
    _selected = on;
    if (_IsSelectedGraphic) _IsSelectedGraphic->SetActive(on);
}

}  // namespace tg
