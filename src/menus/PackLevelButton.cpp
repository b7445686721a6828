/*
 * Turns the state a pack gives for one level into a button's label, colour and lock, and routes
 * its presses. Setup ties the button to its page, pack and level and ends in Refresh, which works
 * out _locked; the click handler relies on that stored flag, so a change in the pack counts only
 * after another Refresh.
 */
#include "menus/PackLevelButton.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levels/LevelsPack.h"
#include "menus/PackView.h"
#include "presentation/ShakingUIElement.h"

namespace tg {

void PackLevelButton::Setup(PackView* view, LevelsPack* pack, int32_t level) {
    _view = view;
    _pack = pack;
    _level = level;
    _button = gameObject().GetComponentInChildren<eng::ui::Button>(true);
    if (_button) {
        _scoreText = _button->gameObject().GetComponentInChildren<eng::ui::Text>(true);
        // Each Setup adds one more listener, so calling it twice on the same button would make one
        // press count twice.
        _button->onClick.AddListener([this] { OnLevelButtonClicked(); });
    }
    // Levels count from 0 in code and from 1 on screen.
    if (NumberText) NumberText->text = std::to_string(level + 1);
    Refresh();
}

void PackLevelButton::Refresh() {
    if (!_pack || !_button) return;
    std::string label = "---";
    eng::Color tint = LockedTint;
    _locked = false;
    // Asked first, so a level that can be replayed shows its hiscore whatever the second test
    // would say.
    if (_pack->IsReplayLevel(_level)) {
        label = std::to_string(_pack->GetHiscore(_level));
        tint = ReplayTint;
    } else if (_pack->IsPlayToUnlockLevel(_level)) {
        tint = PlayToUnlockTint;
    } else {
        _locked = true;
    }
    if (_scoreText) _scoreText->text = label;
    _button->colors.normalColor = tint;
    _button->colors.highlightedColor = tint;
    // A locked level still answers a press: with a shake and a word on which level opens it.
    _button->SetInteractable(true);
    if (LockIcon) LockIcon->SetActive(_locked);
}

void PackLevelButton::OnLevelButtonClicked() {
    if (!_locked) {
        if (_view) _view->OnPackLevelClicked(_level);
        return;
    }
    if (Shaker) Shaker->Shake();
    // The page gets the index from 0 and words the hint itself.
    if (_view) _view->ShowLockedLevelHint(_level);
}

}  // namespace tg
