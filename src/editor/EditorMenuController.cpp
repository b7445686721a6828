/*
 * Turns the user level files into a grid of slot buttons and a click into a scene change. Setup
 * works out each slot's status and listens to its button. A click comes back with slot and status,
 * and unless disabled goes on to EditLevel, which records the choice in UserLevels before loading
 * the edit scene.
 */
#include "editor/EditorMenuController.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/GridLayout.h"
#include "levels/GameScenes.h"
#include "levels/UserLevels.h"

namespace tg {

EditorMenuController::eStatus EditorMenuController::SlotStatus(int32_t slot, int32_t lastUsed, bool exists) {
    if (exists) return eStatus::USED;
    // With lastUsed 3, empty slots 0 to 2 and 4 are free and 5 onwards are disabled. Slot 0 is
    // free whatever lastUsed is, so a first level can always be started.
    if (slot < lastUsed || slot == lastUsed + 1 || slot == 0) return eStatus::FREE;
    return eStatus::DISABLED;
}

void EditorMenuController::Setup() {
    const int32_t last = UserLevels::FindLastUsedSlot(MAX_SLOTS);
    eng::Transform* grid = _SlotsGrid ? &_SlotsGrid->transform() : nullptr;
    for (int32_t s = 0; s < MAX_SLOTS; ++s) {
        const eStatus status = SlotStatus(s, last, UserLevels::Exists(s));
        eng::GameObject* obj = gameObject().GetScene().Instantiate(
            "slot_" + std::to_string(s),
            [this](eng::GameObject& o) {
                if (_LevelSlotButtonTemplate) _LevelSlotButtonTemplate(o);
            },
            grid);
        auto* slot = obj->GetComponent<LevelSlotButton>();
        // Covers an unset template, or one that adds no LevelSlotButton.
        if (!slot) slot = obj->AddComponent<LevelSlotButton>();
        slot->Setup(s, status);
        slot->OnSlotClicked.AddListener([this](int32_t i, eStatus st) { OnSlotClicked(i, st); });
    }
    // Arranged once, after all buttons are in the grid.
    if (_SlotsGrid) _SlotsGrid->Arrange();
}

void EditorMenuController::OnSlotClicked(int32_t iSlot, eStatus status) {
    if (status != eStatus::DISABLED) EditLevel(iSlot, status);
}

void EditorMenuController::EditLevel(int32_t iSlot, eStatus status) {
    UserLevels::CurrentSaveSlot = iSlot;
    UserLevels::IsCurrentSlotNewlyCreatedLevel = status != eStatus::USED;
    Context.AnalyticsOrNull().SendOpenEditorEvent(iSlot);
    Context.ScenesOrNull().LoadScene(GameScenes::EDITOR_EDIT);
}

void EditorMenuController::OnExitClicked() { Context.ScenesOrNull().LoadScene(GameScenes::MAIN_MENU); }

}  // namespace tg
