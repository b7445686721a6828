#include "scenes/PlayKeys.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "play/GameActions.h"
#include "play/GameController.h"

namespace tg {

namespace {

bool IsShown(const eng::ui::Button* button) { return button && button->IsActiveAndEnabled(); }

void PressIfShown(eng::ui::Button* button) {
    if (IsShown(button)) button->Press();
}

}  // namespace

void PlayKeys::Awake() { GameActions::Define(); }

bool PlayKeys::ButtonsTakeTheKeys() const {
    return (Controller && Controller->IsPaused()) || IsShown(ContinueButton) || IsShown(TryAgainButton);
}

eng::ui::Selectable* PlayKeys::PreferredFocus() const {
    for (eng::ui::Button* b : {ContinueButton, TryAgainButton, ExtraLifeButton, PauseButton})
        if (IsShown(b)) return b;
    return nullptr;
}

void PlayKeys::OnBack() {
    if (IsShown(OptionsOkButton)) {
        OptionsOkButton->Press();
    } else if (IsShown(ContinueButton)) {
        ContinueButton->Press();  // the end of a run: never a pause over its banner
    } else if (IsShown(TryAgainButton)) {
        PressIfShown(ExitButton);  // a life lost: leaving asks first
    } else {
        PressIfShown(PauseButton);
    }
}

void PlayKeys::Update() {
    using eng::Input;
    using eng::Key;
    // An open panel, question or view takes the keys.
    if (IsShown(OptionsOkButton) || (Navigator && Navigator->ALayerIsOpen())) return;
    // Never two of a key's buttons at once: try again after a death, replay after a win.
    // Enter presses the focused button (the end of a run starts on CONTINUE).
    if (Input::GetKeyDown(Key::R)) {
        PressIfShown(TryAgainButton);
        PressIfShown(ReplayButton);
    }
    if (Input::GetKeyDown(Key::N)) PressIfShown(NextLevelButton);
    if (Input::GetButtonDown(GameActions::PAUSE) && !IsShown(ContinueButton) && !IsShown(TryAgainButton))
        PressIfShown(PauseButton);
}

}  // namespace tg
