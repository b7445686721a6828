#pragma once
// A clickable selectable: onClick listeners run, in the order added, when a pointer is
// released over the button it went down on, or the button is submitted with the focus (and
// it is interactable).
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // Clicks the button from code (keyboard shortcuts); nothing when not interactable.
    void Press();
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override { Press(); }
};

}  // namespace eng::ui
