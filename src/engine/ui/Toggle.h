#pragma once
// An on/off switch: a click (or, with the focus, Enter, Space or pad A) flips it; the check
// graphic is shown while on; onValueChanged runs each time the state changes.
#include "engine/Event.h"
#include "engine/ui/Selectable.h"

namespace eng::ui {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Graphic* graphic = nullptr;  // the check mark
    Event<bool> onValueChanged;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;
    void OnSubmit() override;

private:
    void UpdateGraphic();
    bool _isOn = false;
};

}  // namespace eng::ui
