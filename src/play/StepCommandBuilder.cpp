#include "play/StepCommandBuilder.h"

#include <cmath>

#include "engine/Input.h"

namespace tg {

StepCommandBuilder::StepCommandBuilder() : _controls(GameActions::Define()) {}

StepKeys StepCommandBuilder::Build(float inputSensitivity) {
    using eng::Input;
    const float h = Input::GetAxis(_controls.horizontal);
    const float v = Input::GetAxis(_controls.vertical);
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
    keys.action = Input::GetButton(_controls.action);
    keys.item = Input::GetButton(_controls.item);
    return keys;
}

}  // namespace tg
