#include "scenes/PlayKeys.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"

namespace tg {

namespace {

void PressIfShown(eng::ui::Button* button) {
    if (button && button->IsActiveAndEnabled()) button->Press();
}

}  // namespace

void PlayKeys::Update() {
    using eng::Input;
    using eng::Key;
    if (Input::GetKeyDown(Key::R)) PressIfShown(TryAgainButton);
    if (Input::GetKeyDown(Key::Enter)) PressIfShown(ContinueButton);
    if (Input::GetKeyDown(Key::Escape) || Input::GetKeyDown(Key::P)) PressIfShown(PauseButton);
}

}  // namespace tg
