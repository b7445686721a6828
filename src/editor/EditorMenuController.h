#pragma once
// The "editor - menu" screen: twelve slot buttons built from the user level files. A used slot
// opens its level, a free one starts a new level, a disabled one waits until the slots below
// it are reached.
#include <cstdint>
#include <functional>

#include "editor/EditorContext.h"
#include "editor/LevelSlotButton.h"
#include "engine/Component.h"

namespace eng {
class GameObject;
namespace ui {
class GridLayout;
}
}  // namespace eng

namespace tg {

class EditorMenuController : public eng::Component {
public:
    static constexpr int32_t MAX_SLOTS = 12;
    using eStatus = LevelSlotButton::eStatus;

    // Fills a fresh object with a slot button (picture, button, label, LevelSlotButton).
    std::function<void(eng::GameObject&)> _LevelSlotButtonTemplate;
    eng::ui::GridLayout* _SlotsGrid = nullptr;
    EditorContext Context;

    void Start() override { Setup(); }
    // Builds the twelve buttons "slot_0" ... "slot_11" into the grid, in slot order.
    void Setup();
    // A slot that is not disabled is opened in the editor.
    void OnSlotClicked(int32_t iSlot, eStatus status);
    // Makes iSlot the slot being edited (new unless used), reports it, opens "editor - edit".
    void EditLevel(int32_t iSlot, eStatus status);
    // The exit button: back to the main menu.
    void OnExitClicked();

    // USED with a file; else FREE below the highest used slot, just after it, or at 0.
    static eStatus SlotStatus(int32_t slot, int32_t lastUsed, bool exists);
};

}  // namespace tg
