/*
 * Turns SDL events into calls on Input. Keys, mouse buttons, the wheel and the pad reach Input as
 * soon as Handle sees their event, while fingers are only recorded and Publish turns the records
 * into one list of touches a frame. Handle therefore has to see all of a frame's events before
 * Publish runs, and SetSizes has to come before pointer events, because positions are scaled when
 * the event arrives. A held left mouse button fills the same Finger record as a real finger, so a
 * click also arrives as a touch.
 */
#include "platform/sdl/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace eng::sdl {

namespace {

// Measured on the stick's length, not on each axis. It must stay below 1, since UpdateStick
// divides by 1 minus this.
constexpr float kStickDeadZone = 0.2f;
// Cannot clash with a real finger, as FreeFingerId counts up from 0.
constexpr int kMouseFinger = -1;

}  // namespace

SdlInput::SdlInput() {
    // An environment variable can outrank these hints, so Handle also drops the synthetic events
    // by their device id.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

SdlInput::~SdlInput() {
    for (SDL_GameController* pad : _pads) SDL_GameControllerClose(pad);
}

void SdlInput::SetSizes(int windowW, int windowH, int pixelW, int pixelH) {
    // UpdateScreenSize passes 0 for a size it could not get; the floor of 1 keeps FromWindow from
    // dividing by zero.
    _winW = std::max(1, windowW);
    _winH = std::max(1, windowH);
    _pixW = std::max(1, pixelW);
    _pixH = std::max(1, pixelH);
}

// SDL gives a finger's place as 0 to 1 across the window with y growing downwards. On an 800x600
// output (0.25, 0.25) becomes (200, 450).
Vec2 SdlInput::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(_pixW), (1.f - y) * static_cast<float>(_pixH)};
}

// The added half aims at the middle of the window's pixel rather than its corner. With a 400x300
// window and an 800x600 output, (10, 0) becomes (21, 599).
Vec2 SdlInput::FromWindow(int x, int y) const {
    const float sx = static_cast<float>(_pixW) / static_cast<float>(_winW);
    const float sy = static_cast<float>(_pixH) / static_cast<float>(_winH);
    return {(static_cast<float>(x) + 0.5f) * sx, static_cast<float>(_pixH) - (static_cast<float>(y) + 0.5f) * sy};
}

Key SdlInput::MapKey(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_LEFT: return Key::Left;
        case SDL_SCANCODE_RIGHT: return Key::Right;
        case SDL_SCANCODE_UP: return Key::Up;
        case SDL_SCANCODE_DOWN: return Key::Down;
        case SDL_SCANCODE_W: return Key::W;
        case SDL_SCANCODE_A: return Key::A;
        case SDL_SCANCODE_S: return Key::S;
        case SDL_SCANCODE_D: return Key::D;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_X: return Key::X;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_AC_BACK: return Key::Escape;  // the phone's back button
        case SDL_SCANCODE_P: return Key::P;
        case SDL_SCANCODE_R: return Key::R;
        case SDL_SCANCODE_N: return Key::N;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Enter;
        case SDL_SCANCODE_F11: return Key::F11;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_LCTRL: return Key::LeftCtrl;
        case SDL_SCANCODE_RCTRL: return Key::RightCtrl;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_1:
        case SDL_SCANCODE_KP_1: return Key::Num1;
        case SDL_SCANCODE_2:
        case SDL_SCANCODE_KP_2: return Key::Num2;
        case SDL_SCANCODE_3:
        case SDL_SCANCODE_KP_3: return Key::Num3;
        case SDL_SCANCODE_4:
        case SDL_SCANCODE_KP_4: return Key::Num4;
        default: return Key::Unknown;
    }
}

// Z and Y are left out of MapKey on purpose of this split: on a German keyboard the two trade
// places, and mapping them by place as well would set both for one press.
Key SdlInput::MapLetterKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_z: return Key::Z;
        case SDLK_y: return Key::Y;
        default: return Key::Unknown;
    }
}

// On false, out is left as it was, so a caller must test the result before reading it.
bool SdlInput::MapMouseButton(Uint8 sdlButton, MouseButton& out) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: out = MouseButton::Left; return true;
        case SDL_BUTTON_RIGHT: out = MouseButton::Right; return true;
        case SDL_BUTTON_MIDDLE: out = MouseButton::Middle; return true;
        default: return false;
    }
}

bool SdlInput::MapPadButton(Uint8 b, PadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: out = PadButton::A; return true;
        case SDL_CONTROLLER_BUTTON_B: out = PadButton::B; return true;
        case SDL_CONTROLLER_BUTTON_X: out = PadButton::X; return true;
        case SDL_CONTROLLER_BUTTON_Y: out = PadButton::Y; return true;
        case SDL_CONTROLLER_BUTTON_START: out = PadButton::Start; return true;
        case SDL_CONTROLLER_BUTTON_BACK: out = PadButton::Back; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: out = PadButton::DPadUp; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = PadButton::DPadDown; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = PadButton::DPadLeft; return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = PadButton::DPadRight; return true;
        default: return false;
    }
}

// A lifted finger keeps its id until Publish has reported the end and erased it. With 0 and 1
// down, lifting 0 makes 0 free again for the next finger after that.
int SdlInput::FreeFingerId() const {
    // The lowest id not in use, as fingers are numbered on phones.
    for (int id = 0;; ++id) {
        const bool used =
            std::any_of(_fingers.begin(), _fingers.end(), [id](const auto& f) { return f.second.id == id; });
        if (!used) return id;
    }
}

// The axes arrive in separate events, so the length is worked out afresh from both raw values each
// time. Raw (0.6, 0) gives (0.6 - 0.2) / 0.8, so (0.5, 0); a corner at (1, 1) is cut to length 1.
// A centred stick takes the dead zone branch, which avoids dividing by a zero length.
void SdlInput::UpdateStick() {
    Vec2 v = _stickRaw;
    const float len = v.Length();
    // Radial dead zone, rescaled so the stick still reaches 1.
    v = len <= kStickDeadZone ? Vec2{0, 0} : v * ((std::min(len, 1.f) - kStickDeadZone) / (1 - kStickDeadZone) / len);
    Input::SetPadStick(v);
}

// Events that change nothing, such as an unmapped key, still count as consumed; only event types
// without a case here return false.
bool SdlInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (e.key.repeat) return true;
            const Key k = MapKey(e.key.keysym.scancode);
            if (k != Key::Unknown) Input::SetKey(k, e.type == SDL_KEYDOWN);
            // Shortcut letters go by the printed letter (Ctrl+Z on any layout), as well as by
            // the key's place that the movement keys use.
            const Key letter = MapLetterKey(e.key.keysym.sym);
            // One press can set two keys: on a French keyboard the key in the W place prints z, so
            // both W and Z go down, and both come up on release.
            if (letter != Key::Unknown) Input::SetKey(letter, e.type == SDL_KEYDOWN);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return true;
            Input::SetMousePosition(FromWindow(e.motion.x, e.motion.y));
            // Without the left button held the pointer moves but no touch does.
            if (_mouseDown) {
                MouseFinger().position = FromWindow(e.motion.x, e.motion.y);
                MouseFinger().moved = true;
            }
            return true;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return true;
            const float notches = static_cast<float>(e.wheel.y);
            // With natural scrolling SDL reports the wheel flipped; negating it undoes that.
            Input::AddMouseWheel(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches : notches);
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return true;
            MouseButton b;
            if (!MapMouseButton(e.button.button, b)) return true;
            const Vec2 p = FromWindow(e.button.x, e.button.y);
            Input::SetMousePosition(p);
            Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            if (b != MouseButton::Left) return true;
            if (e.type == SDL_MOUSEBUTTONDOWN && !_mouseDown) {
                _mouseDown = true;
                // _mouseActive outlasts _mouseDown: it stays set until Publish is done with the
                // release. A press that finds it set must not overwrite _mouse, or the earlier
                // release would be lost.
                if (!_mouseActive) {
                    _mouse = Finger{kMouseFinger, p, p, p, true, false, false};
                    _mouseActive = true;
                } else {
                    _mouseNext = Finger{kMouseFinger, p, p, p, true, false, false};  // after the release
                }
            } else if (e.type == SDL_MOUSEBUTTONUP && _mouseDown) {
                _mouseDown = false;
                MouseFinger().position = p;
                // Only marked here; Publish still needs the record to report the end.
                MouseFinger().ended = true;
            }
            return true;
        }
        case SDL_FINGERDOWN: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            const Vec2 p = FromNormalized(e.tfinger.x, e.tfinger.y);
            // The right side is evaluated first, so FreeFingerId does not see the new entry. If
            // the entry were made earlier, its default id 0 would count as used and the first
            // finger would get 1.
            _fingers[e.tfinger.fingerId] = Finger{FreeFingerId(), p, p, p, true, false, false};
            return true;
        }
        case SDL_FINGERMOTION: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            // Looked up with find, as indexing would create a touch for a finger that never went
            // down.
            auto it = _fingers.find(e.tfinger.fingerId);
            if (it != _fingers.end()) {
                it->second.position = FromNormalized(e.tfinger.x, e.tfinger.y);
                it->second.moved = true;
            }
            return true;
        }
        case SDL_FINGERUP: {
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return true;
            auto it = _fingers.find(e.tfinger.fingerId);
            if (it != _fingers.end()) {
                it->second.position = FromNormalized(e.tfinger.x, e.tfinger.y);
                it->second.ended = true;
            }
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, but in the removed event it is an instance id, hence
            // the different lookup there.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) _pads.push_back(pad);
            return true;
        case SDL_CONTROLLERDEVICEREMOVED: {
            SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
            if (gone) {
                std::erase(_pads, gone);
                SDL_GameControllerClose(gone);
            }
            // An unplugged pad sends no more axis events, so a stick held at that moment would
            // stay pushed.
            _stickRaw = {0, 0};
            UpdateStick();
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            PadButton b;
            if (MapPadButton(e.cbutton.button, b)) Input::SetPadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // The axis runs from -32768 to 32767, so its lowest value would land just below -1
            // without the clamp.
            const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.f, -1.f, 1.f);
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
                _stickRaw.x = v;
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                _stickRaw.y = -v;  // SDL's y grows downwards
            else
                return true;
            UpdateStick();
            return true;
        }
        default: return false;
    }
}

void SdlInput::Publish() {
    std::vector<Touch> touches;
    // A finger that went down and up within one frame is reported as began now and ended
    // next frame, so a quick tap still presses an on-screen button for a frame. A press is
    // reported where it went down, and a move made in the same frame next frame, so a fast
    // stroke starts on the cell it was pressed on.
    auto report = [&](Finger& f) {
        Touch t;
        t.fingerId = f.id;
        // Pressed at (10, 10) and dragged to (30, 10) before one Publish, a finger is reported as
        // Began at (10, 10), then next frame as Moved with a delta of (20, 0).
        if (f.began) {
            t.position = f.pressed;
            t.phase = TouchPhase::Began;
            t.deltaPosition = {0, 0};
            f.began = false;
            f.reported = f.pressed;
            f.moved = !(f.position == f.pressed);
        } else {
            t.position = f.position;
            // Measured from the last reported place, so several motions in one frame add up to a
            // single delta.
            t.deltaPosition = f.position - f.reported;
            t.phase = f.ended ? TouchPhase::Ended : (f.moved ? TouchPhase::Moved : TouchPhase::Stationary);
            f.reported = f.position;
            f.moved = false;
        }
        touches.push_back(t);
        // True tells the caller to drop the record.
        return t.phase == TouchPhase::Ended;
    };
    for (auto it = _fingers.begin(); it != _fingers.end();)
        it = report(it->second) ? _fingers.erase(it) : std::next(it);
    // The mouse stands in as a touch only while no finger is on the screen.
    if (_mouseActive) {
        // Has to follow the finger loop: at this point the list holds fingers only, including
        // those that ended this frame.
        if (touches.empty()) {
            if (report(_mouse)) _mouseActive = false;
        } else if (_mouse.ended) {
            _mouseActive = false;
        }
    }
    // Has to follow the report above. For press, release, press in one frame, the first Publish
    // gives Began, the second Ended and moves the waiting press up, and the third gives Began
    // again. After the reset MouseFinger returns _mouse, so a button still held goes on moving the
    // same press.
    if (!_mouseActive && _mouseNext) {  // reported from the next frame on
        _mouse = *_mouseNext;
        _mouseNext.reset();
        _mouseActive = true;
    }
    // Also called with an empty list, so Input hears that no touch is left.
    Input::SetTouches(std::move(touches));
}

}  // namespace eng::sdl
