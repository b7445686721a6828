#pragma once
// Keyboard shortcuts of the play screen: R presses "try again", Enter the continue button,
// Esc or P the pause button, each only while that button is shown.
#include "engine/Component.h"

namespace eng::ui {
class Button;
}

namespace tg {

class PlayKeys : public eng::Component {
public:
    eng::ui::Button* TryAgainButton = nullptr;
    eng::ui::Button* ContinueButton = nullptr;
    eng::ui::Button* PauseButton = nullptr;

    void Update() override;
};

}  // namespace tg
