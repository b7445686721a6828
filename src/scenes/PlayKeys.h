#pragma once
// Keys and pad buttons of the play screen: R presses "try again" (after a win, "replay"),
// Enter the continue button, N "next level", P or pad Start the pause button; back (Esc, pad B) closes the options
// panel when it is open and otherwise pauses. Each button is pressed only while it is shown.
#include "engine/Component.h"

namespace eng::ui {
class Button;
}

namespace tg {

class PlayKeys : public eng::Component {
public:
    eng::ui::Button* TryAgainButton = nullptr;
    eng::ui::Button* ContinueButton = nullptr;
    eng::ui::Button* ReplayButton = nullptr;
    eng::ui::Button* NextLevelButton = nullptr;
    eng::ui::Button* PauseButton = nullptr;
    eng::ui::Button* OptionsOkButton = nullptr;  // shown while the options panel is open

    void Awake() override;  // the game's controls are known (back, pause)
    void Update() override;
};

}  // namespace tg
