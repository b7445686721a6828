/*
 * Keeps one level slot's button in step with its status: Setup and SetStatus store the values and
 * Refresh redraws from them, while a click passes the slot and status on to the listeners. Awake
 * has to come before Setup, since Refresh skips a label or button that has not been found and
 * nothing draws it again later.
 */
#include "editor/LevelSlotButton.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace tg {

void LevelSlotButton::Awake() {
    _button = gameObject().GetComponentInChildren<eng::ui::Button>(true);
    _text = _button ? _button->gameObject().GetComponentInChildren<eng::ui::Text>(true) : nullptr;
}

void LevelSlotButton::Setup(int32_t iSlot, eStatus status) {
    _iSlot = iSlot;
    _status = status;
    Refresh();
}

void LevelSlotButton::SetStatus(eStatus status) {
    _status = status;
    Refresh();
}

void LevelSlotButton::Refresh() {
    std::string label = "?";
    eng::Color color = eng::Color::White();
    int clickable = -1;  // -1: left as it is
    switch (_status) {
        case eStatus::USED:
            // Slots count from 0 but are shown from 1, so slot 0 reads "1"; OnClicked still sends
            // the 0-based number.
            label = std::to_string(_iSlot + 1);
            color = _UsedSlotColor;
            clickable = 1;
            break;
        case eStatus::FREE:
            label = "+";
            color = _EmptySlotColor;
            clickable = 1;
            break;
        case eStatus::DISABLED:
            label = "-";
            color = _DisabledSlotColor;
            clickable = 0;
            break;
    }
    if (_text) _text->text = label;
    if (!_button) return;
    // The disabled colour, the multiplier and the fade stay the template's.
    _button->colors.normalColor = color;
    _button->colors.highlightedColor = color;
    _button->colors.pressedColor = color;
    // A status outside the enum keeps "?" and white, and leaves clickability alone.
    if (clickable >= 0) _button->SetInteractable(clickable == 1);
}

void LevelSlotButton::OnClicked() { OnSlotClicked.Invoke(_iSlot, _status); }

}  // namespace tg
