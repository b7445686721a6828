#pragma once
// The play screen's heads-up display: the counters (diamonds, lives, timer, title), the
// end-of-run banners and buttons, the pause look, the on-screen controls as the hero uses
// them (pressed colours, the item button) and the arrow to the nearest open exit. It only
// reads: the level run's state when the run says it changed, and the hero's once a frame.
// Nothing in the cave writes to a widget.
#include <string>

#include "engine/Math.h"
#include "world/Event.h"

namespace eng {
class Component;
class GameObject;
class Transform;
namespace ui {
class Button;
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
    eng::GameObject* OptionsPanel = nullptr;         // in-game options panel, hidden at start
    eng::ui::RectTransform* HudGroup = nullptr;      // scaled by the HUD scale option
    eng::ui::Text* DiamondsCollectedText = nullptr;  // "3 / 12"; the Image of its parent is the background
    eng::ui::Text* LivesText = nullptr;              // lives left
    eng::ui::Text* LevelTitleText = nullptr;         // the level's title
    eng::ui::Text* TimerText = nullptr;              // whole seconds left; the Image of its parent is the background
    eng::ui::Button* TryAgainButton = nullptr;       // end-of-run choices, hidden at start
    eng::ui::Button* ContinueButton = nullptr;
    eng::ui::Button* RewardedVideoExtraLifeButton = nullptr;
    eng::ui::Text* ContinueButtonText = nullptr;  // "CONTINUE" or "GAME OVER"
    eng::GameObject* GameOverDisplay = nullptr;   // banners, hidden at start
    eng::GameObject* LevelWonDisplay = nullptr;
    eng::GameObject* PerfectWinDisplay = nullptr;
    eng::GameObject* GamePausedDisplay = nullptr;
    eng::ui::Button* PauseButton = nullptr;  // its first child Image shows the pause icon

    // The on-screen controls: moved and scaled by the input options, coloured as the hero
    // takes its orders, shown while it plays.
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

    // --- from the hero's state, once a frame (null: no hero any more) ---
    void ShowHero(const Hero* hero, eng::Transform* nearestExit);
    // The camera follows the hero from its registration.
    void FollowHero(Hero& hero);

private:
    void ShowControls(const Hero* hero);
    static void SetShown(eng::GameObject* obj, bool shown);
    static void SetShown(eng::Component* c, bool shown);
    void SetColour(eng::ui::Image* img, bool on);

    LevelRun* _run = nullptr;
    Subscription _changed, _won, _died, _withdrawn;
    eng::ui::Image* _timerTextBg = nullptr;
    eng::ui::Image* _diamondTextBg = nullptr;
    eng::ui::Image* _pauseButtonImg = nullptr;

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
};

}  // namespace tg
