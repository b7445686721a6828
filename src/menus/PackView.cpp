/*
 * Fills one page of the packs panel from its pack and passes the player's presses on to the panel.
 * Setup takes one of two ways: a grid with a button for each level, or the adventure display with
 * its statistics and five size buttons. Level, adventure and paging clicks go straight to the
 * panel, while the rewarded video's answers only set flags that Update later acts on. Widgets may
 * be missing from a page, so the helpers below accept null and do nothing.
 */
#include "menus/PackView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levels/LevelsPack.h"
#include "menus/MainMenuController.h"
#include "menus/PackLevelButton.h"
#include "menus/PacksPanel.h"
#include "play/ScreenServices.h"
#include "presentation/WigglingUIElement.h"

namespace tg {

namespace {

void Show(const eng::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

void Show(eng::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetText(eng::ui::Text* label, const std::string& text) {
    if (label) label->text = text;
}

// Switches the wiggle on or off where the widget has one; a widget without it stays still.
void Pulse(const eng::Component* c, bool on) {
    if (!c) return;
    if (auto* wiggle = c->gameObject().GetComponent<WigglingUIElement>()) wiggle->SetEnabled(on);
}

// The parent of a corner widget, which shows and hides it.
eng::GameObject* ParentOf(const eng::Component* c) {
    if (!c) return nullptr;
    eng::Transform* parent = c->transform().Parent();
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace

// Rounds down, so 100% appears only when value reaches maxValue: 2 of 3 gives 66.67 and reads
// "066%". A maximum of zero, as before the first game, has no share and reads "---%". The product
// is taken in float, where a large count cannot overflow.
std::string PackView::PercentString(int32_t value, int32_t maxValue) {
    if (maxValue == 0) return "---%";
    const float share = static_cast<float>(value) * 100.f / static_cast<float>(maxValue);
    char text[32];
    std::snprintf(text, sizeof text, "%03d%%", static_cast<int>(std::floor(share)));
    return text;
}

std::string PackView::WinsToUnlockString(int32_t wins, int32_t winsToUnlock) {
    return std::to_string(wins) + " / " + std::to_string(winsToUnlock);
}

// level counts from 0, so the same number is also the on-screen number of the level before it:
// index 3 gives "Win level 3 to open level 4".
std::string PackView::LockedLevelHint(int32_t level) {
    return "Win level " + std::to_string(level) + " to open level " + std::to_string(level + 1);
}

PackView::SizeButtons PackView::AdventureSizeButtons(LevelsPack& pack) {
    auto unlocked = [&pack](LevelSize s) { return pack.IsAdventureSizeUnlocked(s); };
    auto progress = [&pack](LevelSize below, int32_t needed) {
        return WinsToUnlockString(pack.AdventureSizeWins(below), needed);
    };
    if (!unlocked(LevelSize::SMALL))
        return {1, {"TINY", progress(LevelSize::TINY, pack.WinsToUnlockSmall), "???", "???", "???"}};
    if (!unlocked(LevelSize::MEDIUM))
        return {2, {"TINY", "SMALL", progress(LevelSize::SMALL, pack.WinsToUnlockMedium), "???", "???"}};
    if (unlocked(LevelSize::LARGE) && unlocked(LevelSize::EXTRA_LARGE))
        return {5, {"TINY", "SMALL", "MEDIUM", "LARGE", "EXTRA\nLARGE"}};
    if (unlocked(LevelSize::LARGE))
        return {4, {"TINY", "SMALL", "MEDIUM", "LARGE", progress(LevelSize::LARGE, pack.WinsToUnlockExtraLarge)}};
    // Reached whenever LARGE is closed, even if EXTRA_LARGE reports itself open.
    return {3, {"TINY", "SMALL", "MEDIUM", progress(LevelSize::MEDIUM, pack.WinsToUnlockLarge), "???"}};
}

void PackView::Setup(PacksPanel* panel, LevelsPack* pack, bool enablePrev, bool highlightPrev, bool enableNext,
                     bool highlightNext) {
    // Kept before anything else, since ShowHint below reads _pack to decide whether the wins count
    // is shown.
    _panel = panel;
    _pack = pack;
    if (!pack) return;
    SetText(Title, pack->Name);
    Pulse(Title, pack->IsNew());
    SetText(LivesText, std::to_string(pack->LivesPerLevel));
    SetText(TimerText, std::to_string(pack->TimerPerLevel));
    Show(PrevButton, enablePrev);
    if (enablePrev) Pulse(PrevButton, highlightPrev);
    Show(NextButton, enableNext);
    if (enableNext) Pulse(NextButton, highlightNext);

    // Also brings back the wins count on a level page; an adventure page hides that count just
    // after, so this has to come first.
    ShowHint(false);
    if (pack->IsAdventureMode) {
        Show(ParentOf(LevelsWonText), false);
        SetupAdventure(*pack);
        return;
    }
    SetText(LevelsWonText, std::to_string(pack->LevelsWon()) + " / " + std::to_string(pack->LevelCount()) + " WON");
    Show(AdventureModeDisplay, false);
    Show(Grid, true);
    // A page without a grid takes the buttons as its own children.
    eng::Transform* grid = Grid ? &Grid->transform() : &transform();
    // Buttons are added and none removed, so a second Setup on the same page would put another set
    // beside the first.
    for (int32_t level = 0; level < pack->LevelCount(); ++level) {
        eng::GameObject* obj = gameObject().GetScene().Instantiate(
            "Level " + std::to_string(level + 1),
            [this](eng::GameObject& o) {
                if (LevelButtonTemplate) LevelButtonTemplate(o);
            },
            grid);
        auto* button = obj->GetComponent<PackLevelButton>();
        // The template may bring its own PackLevelButton; one is added only when it did not, so a
        // button never gets two.
        if (!button) button = obj->AddComponent<PackLevelButton>();
        button->Setup(this, pack, level);
        _levelButtons.push_back(button);
    }
    // Arranged once, when all buttons are in place.
    if (Grid) Grid->Arrange();
}

void PackView::SetupAdventure(LevelsPack& pack) {
    Show(AdventureModeDisplay, true);
    Show(Grid, false);
    const bool unlocked = pack.IsAdventureUnlocked();
    Show(UnlockedAventureModeDisplay, unlocked);
    Show(LockedAventureModeDisplay, !unlocked);
    if (!unlocked) {
        SetText(AdventureModeLockCounterText,
                std::to_string(pack.UnlockCounter()) + " / " + std::to_string(pack.DiamondsToUnlock));
        // A locked adventure shows only its diamond counter; the statistics and size buttons below
        // are not filled.
        return;
    }
    SetText(AdventureGamesPlayedCounterText, std::to_string(pack.AdventureStatGamesPlayed()));
    SetText(AdventureDiamondsWonCounterText, std::to_string(pack.AdventureStatDiamondsWon()));
    // Both shares are taken of the games played, so they can be compared with each other.
    SetText(AdventureGamesWonFirstTryCounterText,
            PercentString(pack.AdventureStatGamesWonFirstLife(), pack.AdventureStatGamesPlayed()));
    SetText(AdventureGamesWonCounterText, PercentString(pack.AdventureStatGamesWon(), pack.AdventureStatGamesPlayed()));
    Show(AdventureGeneratingText, false);

    const SizeButtons look = AdventureSizeButtons(pack);
    const std::array<eng::ui::Button*, 5> buttons{AdventureTinyButton, AdventureSmallButton, AdventureMediumButton,
                                                  AdventureLargeButton, AdventureExtraLargeButton};
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (!buttons[i]) continue;
        // The open sizes are the first ones: with 2, indexes 0 and 1 can be pressed and the other
        // three cannot.
        buttons[i]->SetInteractable(static_cast<int>(i) < look.interactable);
        SetText(buttons[i]->gameObject().GetComponentInChildren<eng::ui::Text>(true), look.labels[i]);
    }
}

// The video button and the bonus icon share one corner: this, ShowBonus and ShowNoBonus each set
// both parents, so whichever is called last decides alone what is seen.
void PackView::ShowVideoAdButton() {
    Show(ParentOf(PlayVideoForBonusButton), true);
    Show(ParentOf(BonusIcon), false);
}

void PackView::ShowBonus(const std::string& bonusSprite, const std::string& bonusText) {
    Show(ParentOf(PlayVideoForBonusButton), false);
    Show(ParentOf(BonusIcon), true);
    if (BonusIcon) BonusIcon->sprite = bonusSprite;
    SetText(BonusText, bonusText);
}

void PackView::ShowNoBonus() {
    Show(ParentOf(PlayVideoForBonusButton), false);
    Show(ParentOf(BonusIcon), false);
}

void PackView::OnPackLevelClicked(int32_t level) {
    if (_panel && _pack) _panel->OnPackLevelClicked(*_pack, level);
}

void PackView::ShowLockedLevelHint(int32_t level) {
    SetText(LockedLevelHintText, LockedLevelHint(level));
    ShowHint(true);
}

// The hint and the wins count take turns. Showing it again restarts the full time, and hiding it
// zeroes _hintLeft so that Update stops counting.
void PackView::ShowHint(bool shown) {
    _hintLeft = shown ? LockedLevelHintSeconds : 0;
    Show(LockedLevelHintText, shown);
    if (_pack && !_pack->IsAdventureMode) Show(ParentOf(LevelsWonText), !shown);
}

void PackView::OnPlayAdventureClicked(LevelSize size) {
    if (!_pack) return;
    Show(AdventurePlayButtonsGroup, false);
    std::string name = ToString(size);
    // Makes a name with an underscore, such as EXTRA_LARGE, fit to read on screen.
    std::replace(name.begin(), name.end(), '_', ' ');
    SetText(AdventureGeneratingText, "GENERATING " + name + " LEVEL...");
    // The message is up before the panel is asked to start, so it is already set if the start
    // takes long.
    Show(AdventureGeneratingText, true);
    if (_panel) _panel->OnPlayAdventureClicked(*_pack, size);
}

void PackView::OnNextPackClicked() {
    if (_panel) _panel->OnNextPackClicked(_pack);
}

void PackView::OnPrevPackClicked() {
    if (_panel) _panel->OnPrevPackClicked(_pack);
}

void PackView::OnPlayRewardedVideoAdClicked() {
    MainMenuController* menu = _panel ? _panel->MainMenu() : nullptr;
    if (!menu) return;
    // Reward and close are separate answers: a video may be closed without a reward, and the close
    // still has to reach the panel.
    menu->Ads().ShowRewardedVideoAd(_callbacks.Bind<>([this] { OnVideoAdReward(); }),
                                    _callbacks.Bind<>([this] { OnVideoAdClosed(); }));
}

// Only a flag is set here, so the work on the panel stays in the frame step, whenever the answer
// comes.
void PackView::OnVideoAdReward() { _rewarded = true; }

void PackView::OnVideoAdClosed() { _closed = true; }

void PackView::Update() {
    if (_hintLeft > 0) {
        // Unscaled, so the hint also runs out while the game's time is stopped.
        _hintLeft -= eng::Time::unscaledDeltaTime;
        if (_hintLeft <= 0) ShowHint(false);
    }
    // Without a panel the two flags stay set and wait, as they are cleared only below.
    if (!_panel) return;
    // The reward first: the roulette must find this page remembered when the close refreshes.
    if (_rewarded.exchange(false)) _panel->RewardWithBonus(*this);
    // exchange reads and clears in one step: each answer is acted on once, and one arriving just
    // afterwards is kept for the next frame.
    if (_closed.exchange(false)) _panel->OnRewardClosed(*this);
}

// Picks where the focus goes: the level next to be won, else the last usable level button, else
// the largest open adventure size, else the next and then the previous page's button. Null means
// nothing on the page can be pressed.
eng::ui::Selectable* PackView::PreferredFocus() const {
    auto usable = [](eng::ui::Button* b) { return b && b->IsActiveAndEnabled() && b->Interactable(); };
    if (_pack && !_pack->IsAdventureMode) {
        eng::ui::Button* lastWon = nullptr;
        for (PackLevelButton* level : _levelButtons) {
            if (!level || !usable(level->GetButton())) continue;
            if (_pack->IsPlayToUnlockLevel(level->Level())) return level->GetButton();
            lastWon = level->GetButton();
        }
        if (lastWon) return lastWon;
    }
    eng::ui::Button* largest = nullptr;
    // Listed from small to large without stopping, so the last usable one found is the largest.
    // Buttons under a hidden display are not active and drop out.
    for (eng::ui::Button* b : {AdventureTinyButton, AdventureSmallButton, AdventureMediumButton, AdventureLargeButton,
                               AdventureExtraLargeButton})
        if (usable(b)) largest = b;
    if (largest) return largest;
    if (usable(NextButton)) return NextButton;
    return usable(PrevButton) ? PrevButton : nullptr;
}

}  // namespace tg
