#pragma once
// Base of the editor's palette buttons (tiles, entities, tools): a selection mark and a click
// event that carries the button itself. The screen binds its button's click to OnClicked.
#include "engine/Component.h"
#include "engine/Event.h"

namespace eng {
class GameObject;
}

namespace tg {

class BaseEditorButton : public eng::Component {
public:
    eng::GameObject* _IsSelectedGraphic = nullptr;  // shown while the button is selected
    eng::Event<BaseEditorButton*> OnEditorButtonClicked;

    // Raises OnEditorButtonClicked with this button.
    void OnClicked();
    // Shows or hides the selection mark.
    void SetSelected(bool on);
    bool IsSelected() const { return _selected; }

private:
    bool _selected = false;
};

}  // namespace tg
