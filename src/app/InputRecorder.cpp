#include "app/InputRecorder.h"

#include <cmath>

#include "engine/Files.h"
#include "engine/Input.h"

namespace tg {

StepKeys InputRecorder::FromInput(float inputSensitivity) {
    using eng::Input;
    const float h = Input::GetAxis("Horizontal");
    const float v = Input::GetAxis("Vertical");
    const float t = 1.f - inputSensitivity;
    StepKeys keys;
    keys.dx = h > t ? 1 : (h < -t ? -1 : 0);
    keys.dy = v > t ? 1 : (v < -t ? -1 : 0);
    if (keys.dx != 0 && keys.dy != 0) {
        if (std::fabs(h) > std::fabs(v))
            keys.dy = 0;
        else
            keys.dx = 0;
    }
    keys.action = Input::GetButton("Jump");
    keys.item = Input::GetButton("UseItem");
    return keys;
}

std::string InputRecorder::ToText() const {
    std::string text;
    for (const std::string& line : _header) text += "# " + line + "\n";
    return text + _script.ToText();
}

bool InputRecorder::WriteTo(const std::string& path, std::string* error) const {
    return eng::Files::System().WriteFileAtomic(path, ToText(), error);
}

}  // namespace tg
