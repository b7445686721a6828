#include "scenes/PlayKeys.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "play/GameActions.h"

namespace tg {

namespace {

bool IsShown(const eng::ui::Button* button) { return button && button->IsActiveAndEnabled(); }

void PressIfShown(eng::ui::Button* button) {
    if (IsShown(button)) button->Press();
}

}  // namespace

void PlayKeys::Awake() { GameActions::Define(); }

void PlayKeys::Update() {
    using eng::Input;
    using eng::Key;
    // The open options panel takes the keys: back closes it, the rest waits.
    const bool panelOpen = IsShown(OptionsOkButton);
    if (Input::GetButtonDown(GameActions::BACK)) {
        PressIfShown(panelOpen ? OptionsOkButton : PauseButton);
        return;
    }
    if (panelOpen) return;
    // Never two of a key's buttons at once: try again after a death, replay after a win.
    if (Input::GetKeyDown(Key::R)) {
        PressIfShown(TryAgainButton);
        PressIfShown(ReplayButton);
    }
    if (Input::GetKeyDown(Key::Enter)) PressIfShown(ContinueButton);
    if (Input::GetKeyDown(Key::N)) PressIfShown(NextLevelButton);
    if (Input::GetButtonDown(GameActions::PAUSE)) PressIfShown(PauseButton);
}

}  // namespace tg
