#pragma once
// One of the twelve slot buttons of the editor menu: a used slot shows its number, a free one
// "+", a disabled one "-" and cannot be clicked.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace tg {

class LevelSlotButton : public eng::Component {
public:
    enum class eStatus : int32_t { DISABLED = 0, FREE = 1, USED = 2 };

    eng::Color _EmptySlotColor{0.85f, 0.9f, 1, 1};
    eng::Color _UsedSlotColor{0.55f, 1, 0.6f, 1};
    eng::Color _DisabledSlotColor{0.4f, 0.4f, 0.45f, 1};
    eng::Event<int32_t, eStatus> OnSlotClicked;

    eStatus Status() const { return _status; }
    int32_t iSlot() const { return _iSlot; }
    eng::ui::Button* Button() const { return _button; }
    eng::ui::Text* Label() const { return _text; }

    // Finds the first button among the children and the first label under it.
    void Awake() override;
    void Setup(int32_t iSlot, eStatus status);
    void SetStatus(eStatus status);
    // Label, colours and whether the button can be clicked, from the status.
    void Refresh();
    // Raises OnSlotClicked with the slot and its status.
    void OnClicked();

private:
    eng::ui::Button* _button = nullptr;
    eng::ui::Text* _text = nullptr;
    eStatus _status = eStatus::DISABLED;
    int32_t _iSlot = 0;
};

}  // namespace tg
