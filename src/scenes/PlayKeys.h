#pragma once
// Keys and pad buttons of the play screen. While the hero plays the arrows, Space and the rest
// are the game's; paused, or at the end of a run, they move the focus through the screen's
// buttons (the end of a run starts on CONTINUE, else TRY AGAIN). R presses "try again" (after
// a win, "replay"), N "next level", P or pad Start the pause button. Back (Esc, pad B), handed
// on by the screen's focus navigator when no question or view is open: closes the options
// panel, means CONTINUE at the end of a run, the exit button after a death with lives left,
// and otherwise pauses or resumes. Each button is pressed only while it is shown.
#include "engine/Component.h"

namespace eng::ui {
class Button;
class FocusNavigator;
class Selectable;
}  // namespace eng::ui

namespace tg {

class GameController;

class PlayKeys : public eng::Component {
public:
    eng::ui::Button* TryAgainButton = nullptr;
    eng::ui::Button* ContinueButton = nullptr;
    eng::ui::Button* ExtraLifeButton = nullptr;
    eng::ui::Button* ReplayButton = nullptr;
    eng::ui::Button* NextLevelButton = nullptr;
    eng::ui::Button* PauseButton = nullptr;
    eng::ui::Button* ExitButton = nullptr;
    eng::ui::Button* OptionsOkButton = nullptr;  // shown while the options panel is open
    GameController* Controller = nullptr;
    eng::ui::FocusNavigator* Navigator = nullptr;

    void Awake() override;  // the game's controls are known (back, pause)
    void Update() override;
    // The back key on the screen itself.
    void OnBack();
    // Where the focus starts on the screen's own buttons.
    eng::ui::Selectable* PreferredFocus() const;
    // The keys are the screen's buttons' rather than the game's: paused, or the run is over.
    bool ButtonsTakeTheKeys() const;
};

}  // namespace tg
