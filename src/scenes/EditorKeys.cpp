/*
 * Turns shortcuts into presses of the screen's own buttons, so a key does what a click would; the
 * panel keys call the editor directly. While the delete dialog is up, Update ignores its shortcuts
 * and back, which arrives through OnBack, goes to the dialog's cancel button.
 */
#include "scenes/EditorKeys.h"

#include "editor/LevelEditorController.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "play/GameActions.h"

namespace tg {

namespace {

void PressIfShown(eng::ui::Button* button) {
    if (button && button->IsActiveAndEnabled()) button->Press();
}

}  // namespace

void EditorKeys::Awake() { GameActions::Define(); }

void EditorKeys::OnBack() {
    if (Editor && Editor->IsDeleteDialogShown())
        PressIfShown(DeleteCancelButton);
    else
        PressIfShown(ExitButton);
}

void EditorKeys::Update() {
    using eng::Input;
    using eng::Key;
    if (!Editor || Editor->IsDeleteDialogShown()) return;
    if (Input::CtrlHeld()) {
        // Redo is tested first, since Ctrl+Shift+Z would also match the plain Z below.
        if (Input::GetKeyDown(Key::Y) || (Input::GetKeyDown(Key::Z) && Input::ShiftHeld()))
            PressIfShown(RedoButton);
        else if (Input::GetKeyDown(Key::Z))
            PressIfShown(UndoButton);
        return;
    }
    const Key panels[] = {Key::Num1, Key::Num2, Key::Num3, Key::Num4};
    for (int i = 0; i < 4; ++i)
        if (Input::GetKeyDown(panels[i])) Editor->ShowEntitiesGroupButtons(i);
}

}  // namespace tg
