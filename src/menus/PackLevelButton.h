#pragma once
// One level of a pack page: its score label and its colour by the level's state: won before
// (the hiscore, replay colour), the next to win ("---", its own colour) or locked ("---", the
// lock). A press on a locked level starts nothing: the button shakes and its page says which
// level opens it.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class LevelsPack;
class PackView;
class ShakingUIElement;

class PackLevelButton : public eng::Component {
public:
    eng::Color LockedTint{0.45f, 0.45f, 0.5f, 1};
    eng::Color ReplayTint{0.55f, 1, 0.6f, 1};
    eng::Color PlayToUnlockTint{1, 0.85f, 0.35f, 1};
    eng::GameObject* LockIcon = nullptr;  // shown while the level is locked, when the template has one
    eng::ui::Text* NumberText = nullptr;  // the level's number from 1, when the template has one
    ShakingUIElement* Shaker = nullptr;   // shakes it when pressed while locked, when the template has one

    // Remembers the page, the pack and the level, takes the child button (and its label, the
    // first text below it), listens to its click, then Refresh().
    void Setup(PackView* view, LevelsPack* pack, int32_t level);
    void Refresh();
    void OnLevelButtonClicked();

    int32_t Level() const { return _level; }
    bool IsLocked() const { return _locked; }
    eng::ui::Button* GetButton() const { return _button; }
    eng::ui::Text* ScoreText() const { return _scoreText; }

private:
    eng::ui::Button* _button = nullptr;
    eng::ui::Text* _scoreText = nullptr;
    PackView* _view = nullptr;
    LevelsPack* _pack = nullptr;
    int32_t _level = 0;
    bool _locked = false;
};

}  // namespace tg
