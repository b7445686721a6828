#pragma once
// Keyboard shortcuts of the editor's screens. Editing: Ctrl+Z undoes, Ctrl+Shift+Z or Ctrl+Y
// redoes, 1 to 4 show the entity panels, back (Esc, a pad's B, handed on by the screen's
// focus navigator) leaves, or keeps the level when the delete dialog asks. Slot menu: back
// leaves. Buttons are pressed only while they are shown.
#include "engine/Component.h"

namespace eng::ui {
class Button;
}

namespace tg {

class LevelEditorController;

class EditorKeys : public eng::Component {
public:
    LevelEditorController* Editor = nullptr;  // null on the slot menu
    eng::ui::Button* UndoButton = nullptr;
    eng::ui::Button* RedoButton = nullptr;
    eng::ui::Button* ExitButton = nullptr;
    eng::ui::Button* DeleteCancelButton = nullptr;

    void Awake() override;  // the game's controls are known (back, pause)
    void Update() override;
    // The back key.
    void OnBack();
};

}  // namespace tg
