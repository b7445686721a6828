#pragma once
// One page of the pack strip: the pack's name (pulsing while the pack is new), its lives and
// seconds per level, the arrows to its neighbours, and either the grid of its level buttons
// with the count of levels won (where, for a moment after a locked level is pressed, the
// page says which level opens it) or, for an adventure, the lock counter or the statistics
// and the five size buttons. Its
// bonus corner shows the pending bonus, or the button of a rewarded video that wins one, or
// nothing.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OwnedCallback.h"
#include "levels/PlayState.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class GridLayout;
class Image;
class Selectable;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class LevelsPack;
class PackLevelButton;
class PacksPanel;

class PackView : public eng::Component {
public:
    eng::ui::Text* Title = nullptr;  // carries a WigglingUIElement
    eng::ui::GridLayout* Grid = nullptr;
    eng::ui::Button* PrevButton = nullptr;  // each arrow carries a WigglingUIElement
    eng::ui::Button* NextButton = nullptr;
    // Fills a fresh object with a level button (a PackLevelButton and its child button).
    std::function<void(eng::GameObject&)> LevelButtonTemplate;
    eng::ui::Button* PlayVideoForBonusButton = nullptr;  // shown and hidden through its parent
    eng::ui::Image* BonusIcon = nullptr;                 // shown and hidden through its parent
    eng::ui::Text* BonusText = nullptr;
    eng::ui::Text* LivesText = nullptr;
    eng::ui::Text* TimerText = nullptr;
    eng::ui::Text* LevelsWonText = nullptr;        // "3 / 12 WON"; its parent shows and hides it
    eng::ui::Text* LockedLevelHintText = nullptr;  // "Win level 4 to open level 5", in its place
    float LockedLevelHintSeconds = 3;
    eng::GameObject* AdventureModeDisplay = nullptr;
    eng::GameObject* LockedAventureModeDisplay = nullptr;
    eng::GameObject* UnlockedAventureModeDisplay = nullptr;
    eng::ui::Text* AdventureModeLockCounterText = nullptr;
    eng::ui::Text* AdventureGamesPlayedCounterText = nullptr;
    eng::ui::Text* AdventureDiamondsWonCounterText = nullptr;
    eng::ui::Text* AdventureGamesWonFirstTryCounterText = nullptr;
    eng::ui::Text* AdventureGamesWonCounterText = nullptr;
    eng::GameObject* AdventurePlayButtonsGroup = nullptr;
    eng::ui::Text* AdventureGeneratingText = nullptr;
    eng::ui::Button* AdventureTinyButton = nullptr;  // each with a child text label
    eng::ui::Button* AdventureSmallButton = nullptr;
    eng::ui::Button* AdventureMediumButton = nullptr;
    eng::ui::Button* AdventureLargeButton = nullptr;
    eng::ui::Button* AdventureExtraLargeButton = nullptr;

    // The five size buttons as an adventure pack's progress makes them: how many answer
    // (always the first ones, TINY upwards) and the label of each.
    struct SizeButtons {
        int interactable = 0;
        std::array<std::string, 5> labels;
    };
    static SizeButtons AdventureSizeButtons(LevelsPack& pack);
    // "---%" of nothing; else the whole percentage, three digits at least ("033%").
    static std::string PercentString(int32_t value, int32_t maxValue);
    // "2 / 5".
    static std::string WinsToUnlockString(int32_t wins, int32_t winsToUnlock);
    // "Win level 4 to open level 5", for a level counted from 0.
    static std::string LockedLevelHint(int32_t level);

    // Fills the page for the pack; the arrows shown, and pulsing when highlighted.
    void Setup(PacksPanel* panel, LevelsPack* pack, bool enablePrev, bool highlightPrev, bool enableNext,
               bool highlightNext);
    LevelsPack* Pack() const { return _pack; }
    const std::vector<PackLevelButton*>& LevelButtons() const { return _levelButtons; }
    // What the keys start on: the next level to win (else the last one won), the largest
    // adventure size open; an arrow when the page has nothing to play.
    eng::ui::Selectable* PreferredFocus() const;

    // The bonus corner.
    void ShowVideoAdButton();
    void ShowBonus(const std::string& bonusSprite, const std::string& bonusText);
    void ShowNoBonus();

    // The buttons.
    void OnPackLevelClicked(int32_t level);
    // A locked level was pressed: the hint for a while, in place of the count of levels won.
    void ShowLockedLevelHint(int32_t level);
    bool LockedLevelHintShown() const { return _hintLeft > 0; }
    void OnPlayTinyAdventureClicked() { OnPlayAdventureClicked(LevelSize::TINY); }
    void OnPlaySmallAdventureClicked() { OnPlayAdventureClicked(LevelSize::SMALL); }
    void OnPlayMediumAdventureClicked() { OnPlayAdventureClicked(LevelSize::MEDIUM); }
    void OnPlayLargeAdventureClicked() { OnPlayAdventureClicked(LevelSize::LARGE); }
    void OnPlayExtraLargeAdventureClicked() { OnPlayAdventureClicked(LevelSize::EXTRA_LARGE); }
    // Hides the size buttons, shows "GENERATING <SIZE> LEVEL..." and asks the main menu for
    // the level.
    void OnPlayAdventureClicked(LevelSize size);
    void OnNextPackClicked();
    void OnPrevPackClicked();
    void OnPlayRewardedVideoAdClicked();

    // The video's answers: they may come from another thread, so each only records, and the
    // page passes them on in its next frame.
    void OnVideoAdReward();
    void OnVideoAdClosed();

    void Update() override;
    void OnDestroy() override { _callbacks.Cut(); }

private:
    void SetupAdventure(LevelsPack& pack);
    void ShowHint(bool shown);

    PacksPanel* _panel = nullptr;
    LevelsPack* _pack = nullptr;
    std::vector<PackLevelButton*> _levelButtons;
    std::atomic<bool> _rewarded{false};
    std::atomic<bool> _closed{false};
    float _hintLeft = 0;  // seconds the locked level's hint stays
    eng::CallbackOwner _callbacks;
};

}  // namespace tg
