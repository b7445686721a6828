/*
 * Feeds scripted button and stick commands to a virtual SDL joystick. Each Poll either lets go of
 * a tapped button or takes one line from the queue, refilling the queue from the script file when
 * it has run dry. Bytes gather in _partial, become whole lines in _lines, and Run turns a line
 * into SDL calls. Without a joystick Poll does nothing.
 */
#include "platform/sdl/VirtualPad.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "engine/Log.h"

namespace eng::sdl {

namespace {

struct ButtonName {
    const char* name;
    SDL_GameControllerButton button;
};
constexpr ButtonName kButtons[] = {
    {"a", SDL_CONTROLLER_BUTTON_A},
    {"b", SDL_CONTROLLER_BUTTON_B},
    {"x", SDL_CONTROLLER_BUTTON_X},
    {"y", SDL_CONTROLLER_BUTTON_Y},
    {"start", SDL_CONTROLLER_BUTTON_START},
    {"back", SDL_CONTROLLER_BUTTON_BACK},
    {"up", SDL_CONTROLLER_BUTTON_DPAD_UP},
    {"down", SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {"left", SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {"right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
};

// Clamping first keeps the product within a Sint16: 1 gives 32767, -1 gives -32767 and 2 also
// gives 32767.
Sint16 AxisValue(float v) { return static_cast<Sint16>(std::clamp(v, -1.f, 1.f) * 32767); }

}  // namespace

VirtualPad::VirtualPad(std::string scriptPath) : _path(std::move(scriptPath)) {
    _index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                       SDL_CONTROLLER_BUTTON_MAX, 0);
    if (_index >= 0) _joystick = SDL_JoystickOpen(_index);
    if (!_joystick) {
        Log::Error(std::string("virtual pad: SDL gave none: ") + SDL_GetError());
        return;
    }
    Log::Info("virtual pad: attached, reading " + _path);
}

VirtualPad::~VirtualPad() {
    // Each step has its own guard, since attaching can succeed where opening failed; the joystick
    // is closed before its device goes.
    if (_joystick) SDL_JoystickClose(_joystick);
    if (_index >= 0) SDL_JoystickDetachVirtual(_index);
}

void VirtualPad::Poll() {
    if (!_joystick) return;
    // Letting go takes a whole poll: "tap a" followed by "press b" presses a, releases a, then
    // presses b over three polls.
    if (!_release.empty()) {
        SetButton(_release, false);
        _release.clear();
        return;
    }
    if (_lines.empty()) {
        if (FILE* f = std::fopen(_path.c_str(), "rb")) {
            if (std::fseek(f, _readTo, SEEK_SET) == 0) {
                char buffer[4096];
                size_t n = 0;
                while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
                    _partial.append(buffer, n);
                    _readTo += static_cast<long>(n);
                }
            }
            std::fclose(f);
        }
        // "press a\npre" queues "press a" and keeps "pre" until the rest of it and its newline
        // arrive.
        for (size_t end; (end = _partial.find('\n')) != std::string::npos; _partial.erase(0, end + 1))
            _lines.push_back(_partial.substr(0, end));
    }
    if (_lines.empty()) return;
    const std::string line = _lines.front();
    _lines.pop_front();
    Run(line);
}

bool VirtualPad::SetButton(const std::string& name, bool down) {
    for (const ButtonName& b : kButtons)
        if (name == b.name) {
            SDL_JoystickSetVirtualButton(_joystick, b.button, down ? SDL_PRESSED : SDL_RELEASED);
            return true;
        }
    return false;
}

void VirtualPad::Run(const std::string& line) {
    std::istringstream in(line);
    std::string command, name;
    in >> command;
    bool ok = true;
    if (command == "press" || command == "release" || command == "tap") {
        in >> name;
        ok = SetButton(name, command != "release");
        if (ok && command == "tap") _release = name;
    } else if (command == "stick") {
        float x = 0, y = 0;
        ok = static_cast<bool>(in >> x >> y);
        if (ok) {
            SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTX, AxisValue(x));
            SDL_JoystickSetVirtualAxis(_joystick, SDL_CONTROLLER_AXIS_LEFTY, AxisValue(-y));  // SDL's y grows down
        }
    } else {
        // A blank line is no error, yet it uses up a poll, so it can serve as a one-frame wait.
        ok = command.empty();
    }
    if (!ok) Log::Warning("virtual pad: cannot read '" + line + "'");
}

}  // namespace eng::sdl
