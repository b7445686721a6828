#include "play/StepCommandBuilder.h"

#include <cmath>

#include "engine/Input.h"
#include "play/GameActions.h"

namespace tg {

StepCommandBuilder::StepCommandBuilder() { GameActions::Define(); }

StepKeys StepCommandBuilder::Build(float inputSensitivity) {
    using eng::Input;
    const float h = Input::GetAxis(GameActions::HORIZONTAL);
    const float v = Input::GetAxis(GameActions::VERTICAL);
    const float t = 1.f - inputSensitivity;
    StepKeys keys;
    keys.dx = h > t ? 1 : (h < -t ? -1 : 0);
    keys.dy = v > t ? 1 : (v < -t ? -1 : 0);
    if (keys.dx != 0 && keys.dy != 0) {
        // One axis only: the stronger one, vertical on a tie.
        if (std::abs(h) > std::abs(v))
            keys.dy = 0;
        else
            keys.dx = 0;
    }
    keys.action = Input::GetButton(GameActions::ACTION);
    keys.item = Input::GetButton(GameActions::ITEM);
    return keys;
}

}  // namespace tg
