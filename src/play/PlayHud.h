#pragma once
// The play screen's heads-up display: the counters (diamonds, lives, timer, title), the
// end-of-run banners and buttons, the pause look, the on-screen controls as the hero uses
// them (pressed colours, the item button), the arrow to the nearest open exit and the hint
// that tells how an item is used. It only reads: the level run's state when the run says it
// changed, and the hero's once a frame. Nothing in the cave writes to a widget. Where each
// widget stands on the screen is PlayHudLayout's.
#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"
#include "play/PlayHudLayout.h"
#include "world/WorldTypes.h"

namespace eng {
class Component;
class GameObject;
class Transform;
namespace ui {
class Button;
class Canvas;
class Image;
class Joystick;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class Hero;
class LevelRun;
class OffscreenTarget2DArrow;
class OrthoCameraSmoothFollow;

// The widgets the screen builder made for the HUD; any may stay null (tests, sim).
struct PlayHudWidgets {
    eng::ui::Canvas* Canvas = nullptr;           // the play screen's canvas, for the layout
    eng::GameObject* OptionsPanel = nullptr;     // in-game options panel, hidden at start
    eng::ui::RectTransform* HudGroup = nullptr;  // scaled by the HUD scale option
    // What a finger presses is never narrower than this, in dp (0: no least size): the HUD
    // scale option stops where the HUD's buttons would be.
    float FingertipDp = 0;
    eng::ui::Text* DiamondsCollectedText = nullptr;  // "3 / 12"; the Image of its parent is the background
    eng::ui::Text* LivesText = nullptr;              // lives left
    eng::ui::Text* LevelTitleText = nullptr;         // the level's title; the Image of its parent is its plate
    eng::ui::Text* TimerText = nullptr;              // whole seconds left; the Image of its parent is the background
    eng::ui::Button* TryAgainButton = nullptr;       // end-of-run choices, hidden at start
    eng::ui::Button* ContinueButton = nullptr;
    eng::ui::Button* RewardedVideoExtraLifeButton = nullptr;
    eng::ui::Button* ReplayButton = nullptr;      // after a win, beside CONTINUE: the level again
    eng::ui::Button* NextLevelButton = nullptr;   // and the next level, when there is one
    eng::ui::Text* ContinueButtonText = nullptr;  // "CONTINUE" or "GAME OVER"
    // The small line under each end-of-run button: what it does (and its key).
    eng::ui::Text* TryAgainLine = nullptr;
    eng::ui::Text* ContinueLine = nullptr;
    eng::ui::Text* ExtraLifeLine = nullptr;
    eng::ui::Text* ReplayLine = nullptr;
    eng::ui::Text* NextLevelLine = nullptr;
    eng::GameObject* GameOverDisplay = nullptr;  // banners, hidden at start
    eng::GameObject* LevelWonDisplay = nullptr;
    eng::GameObject* PerfectWinDisplay = nullptr;  // "PERFECT x2" beside the diamond counter
    eng::GameObject* GamePausedDisplay = nullptr;
    eng::GameObject* DeathDisplay = nullptr;     // a death with lives left: its cause
    eng::ui::Text* DeathCauseText = nullptr;     // "CRUSHED", "OUT OF TIME", ...
    eng::ui::Text* DeathLivesText = nullptr;     // "2 lives left"
    eng::ui::Text* GameOverCauseText = nullptr;  // under GAME OVER: what killed the hero
    eng::ui::Text* LevelWonLineText = nullptr;   // under LEVEL WON: why the count doubled
    eng::ui::Button* PauseButton = nullptr;      // its first child Image shows the pause icon
    eng::ui::Button* OptionsButton = nullptr;
    eng::ui::Button* ExitButton = nullptr;
    eng::GameObject* ItemHint = nullptr;  // how to use an item, shown once per install
    eng::ui::Text* ItemHintText = nullptr;
    eng::ui::Text* FpsText = nullptr;  // the frame-rate line, placed by the layout

    // The on-screen controls: moved and scaled by the input options, coloured as the hero
    // takes its orders, shown while it plays and the player plays by touch.
    eng::ui::Joystick* InputJoystick = nullptr;
    eng::ui::RectTransform* InputButtonsGroup = nullptr;  // action and item buttons
    eng::ui::Image* LeftIndicator = nullptr;              // the joystick's direction arrows
    eng::ui::Image* RightIndicator = nullptr;
    eng::ui::Image* UpIndicator = nullptr;
    eng::ui::Image* DownIndicator = nullptr;
    eng::ui::Image* ActionButton = nullptr;
    eng::ui::Image* ItemButton = nullptr;
    eng::ui::Image* ItemButtonSprite = nullptr;  // the carried item's icon
    eng::ui::Text* ItemButtonText = nullptr;     // shown when nothing is carried
    eng::ui::Text* ItemButtonCounter = nullptr;  // how many are carried

    OffscreenTarget2DArrow* ExitArrow = nullptr;
    OrthoCameraSmoothFollow* CameraFollow = nullptr;
};

class PlayHud {
public:
    PlayHudWidgets Widgets;
    eng::Color DefaultDiamondsCollectedColor{92 / 255.f, 92 / 255.f, 92 / 255.f, 127 / 255.f};
    eng::Color AllDiamondsCollectedColor{0, 1, 1, 1};
    eng::Color AlarmColor{1, 0, 0, 1};
    eng::Color NoAlarmColor{92 / 255.f, 92 / 255.f, 92 / 255.f, 127 / 255.f};
    std::string PauseGameIcon, UnpauseGameIcon;  // sprite names: running / paused
    float ItemHintSeconds = 8;                   // how long the item hint stays at most

    // The preference key that remembers the item hint was shown on this install.
    static constexpr const char* ITEM_HINT_KEY = "hint_item_use_shown";
    static constexpr const char* ITEM_HINT_KEYS = "Hold X and press a direction to place it";
    static constexpr const char* ITEM_HINT_TOUCH = "Hold the item button and push the stick to place it";

    // The screen is set up: takes the labels' backgrounds and the pause icon, listens to the
    // run, hides the end-of-run widgets and the options panel and shows the counters.
    void Begin(LevelRun& run);

    // --- from the run's state ---
    void RefreshDiamonds();
    void RefreshLives();
    void RefreshTimer();
    void RefreshAll();
    void ShowWin();
    void ShowDeath();
    void HideExtraLife();
    // The pause banner, the pause button's icon and its pulse.
    void ShowPaused(bool paused);
    void ShowOptionsPanel(bool shown);

    // --- the player's way of playing ---
    // Touch: the on-screen controls show while the hero plays, hints speak of them, and the
    // end-of-run lines leave the keys out.
    void UseTouchControls(bool touch) { UseTouchControls(touch, touch); }
    // The controls shown or not, and the words for a player who plays by touch with them or
    // by keys (the controls may show to a player of the keys, by option).
    void UseTouchControls(bool shown, bool touchWords);
    bool TouchControls() const { return _touch; }

    // --- from the hero's state, once a frame (null: no hero any more) ---
    void ShowHero(const Hero* hero, eng::Transform* nearestExit);
    // The camera follows the hero from its registration.
    void FollowHero(Hero& hero);
    // Once a frame, after the rest: every widget where the screen's shape wants it.
    void Arrange() { _layout.Arrange(); }
    PlayHudLayout& Layout() { return _layout; }
    bool ItemHintShown() const;

    // --- words and colours ---
    // The banner headline of a death ("CRUSHED", "CAUGHT BY A MONSTER", ...).
    static std::string DeathHeadline(EntityDeath cause);
    // The same cause as a line under GAME OVER ("Crushed by a falling boulder or diamond").
    static std::string DeathPhrase(EntityDeath cause);
    // WCAG contrast ratio of two opaque colours (1 to 21).
    static float ContrastRatio(eng::Color a, eng::Color b);
    // A label colour readable on the background: white or dark, whichever contrasts more with
    // it as drawn over the dark cave.
    static eng::Color LabelColourOn(eng::Color background);
    // The background as drawn over the cave's darkest (its alpha blended over black).
    static eng::Color OverCave(eng::Color background);

private:
    void ShowControls(const Hero* hero);
    void WatchItems(const Hero* hero);
    void ShowItemHint(bool shown);
    void RefreshButtonLines();
    static void SetShown(eng::GameObject* obj, bool shown);
    static void SetShown(eng::Component* c, bool shown);
    void SetColour(eng::ui::Image* img, bool on);

    LevelRun* _run = nullptr;
    eng::Subscription _changed, _won, _died, _withdrawn;
    eng::ui::Image* _timerTextBg = nullptr;
    eng::ui::Image* _diamondTextBg = nullptr;
    float _diamondFontSize = 34;  // the counter's size as built, for short counts
    eng::ui::Image* _pauseButtonImg = nullptr;
    bool _touch = false;
    bool _touchWords = false;
    PlayHudLayout _layout{Widgets};

    // What the controls show now, so a step without change writes nothing.
    struct ControlsLook {
        bool shown = true;
        bool known = false;
        eng::Vec2i direction;
        bool action = false, item = false;
        int32_t quantity = -1;
        std::string sprite;
        bool operator==(const ControlsLook&) const = default;
    };
    ControlsLook _look;
    eng::Color _on{1, 1, 1, 1}, _off{1, 1, 1, 0.5f};
    int32_t _carried = -1;    // items carried at the last frame the hero played (-1: not yet seen)
    float _itemHintLeft = 0;  // seconds the hint stays on
};

}  // namespace tg
