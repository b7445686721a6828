#include "engine/Input.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace eng {

namespace {

// A control latched for the frame: a press and release between two frames still counts.
struct Latch {
    bool held = false;
    bool down = false;  // went down this frame
    bool up = false;    // went up this frame
    void Set(bool v) {
        if (v && !held) down = true;
        if (!v && held) up = true;
        held = v;
    }
    bool Get() const { return held || down; }
    void EndFrame() { down = up = false; }
};

struct InputState {
    std::array<Latch, static_cast<size_t>(Key::Count)> keys{};
    std::array<Latch, static_cast<size_t>(PadButton::Count)> pad{};
    std::array<Latch, static_cast<size_t>(MouseButton::Count)> mouseButtons{};
    float wheel = 0;
    Vec2 stick;
    std::vector<Touch> touches;
    Vec2 mouse;
    std::map<std::string, float> virtualAxes;
    std::map<std::string, Latch> virtualButtons;
};

InputState& S() {
    static InputState state;
    return state;
}

Latch& KeyLatch(Key k) { return S().keys[static_cast<size_t>(k)]; }
Latch& PadLatch(PadButton b) { return S().pad[static_cast<size_t>(b)]; }

float VirtualAxis(const std::string& name) {
    auto it = S().virtualAxes.find(name);
    return it == S().virtualAxes.end() ? 0.f : it->second;
}

const Latch* VirtualButton(const std::string& name) {
    auto it = S().virtualButtons.find(name);
    return it == S().virtualButtons.end() ? nullptr : &it->second;
}

float KeyPair(Key minus1, Key minus2, Key plus1, Key plus2) {
    float v = 0;
    if (Input::GetKey(minus1) || Input::GetKey(minus2)) v -= 1;
    if (Input::GetKey(plus1) || Input::GetKey(plus2)) v += 1;
    return v;
}

float Strongest(std::initializer_list<float> values) {
    float best = 0;
    for (float v : values)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

}  // namespace

void Input::BeginFrame() {}

void Input::EndFrame() {
    InputState& s = S();
    for (Latch& l : s.keys) l.EndFrame();
    for (Latch& l : s.pad) l.EndFrame();
    for (Latch& l : s.mouseButtons) l.EndFrame();
    s.wheel = 0;
    for (auto& [name, l] : s.virtualButtons) l.EndFrame();
    s.touches.clear();
}

void Input::Reset() { S() = InputState{}; }

void Input::SetKey(Key key, bool down) {
    if (key == Key::Count) return;
    KeyLatch(key).Set(down);
}
bool Input::GetKey(Key key) { return key != Key::Count && KeyLatch(key).Get(); }
bool Input::GetKeyDown(Key key) { return key != Key::Count && KeyLatch(key).down; }
bool Input::GetKeyUp(Key key) { return key != Key::Count && KeyLatch(key).up; }

void Input::SetPadButton(PadButton b, bool down) {
    if (b == PadButton::Count) return;
    PadLatch(b).Set(down);
}
void Input::SetPadStick(Vec2 v) { S().stick = v; }
bool Input::GetPadButton(PadButton b) { return b != PadButton::Count && PadLatch(b).Get(); }

void Input::SetTouches(std::vector<Touch> touches) { S().touches = std::move(touches); }
const std::vector<Touch>& Input::Touches() { return S().touches; }
Vec2 Input::MousePosition() { return S().mouse; }
void Input::SetMousePosition(Vec2 p) { S().mouse = p; }

void Input::SetMouseButton(MouseButton b, bool down) {
    if (b == MouseButton::Count) return;
    S().mouseButtons[static_cast<size_t>(b)].Set(down);
}
bool Input::GetMouseButton(MouseButton b) {
    return b != MouseButton::Count && S().mouseButtons[static_cast<size_t>(b)].Get();
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return b != MouseButton::Count && S().mouseButtons[static_cast<size_t>(b)].down;
}
void Input::AddMouseWheel(float notches) { S().wheel += notches; }
float Input::MouseWheel() { return S().wheel; }
bool Input::CtrlHeld() { return GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl); }
bool Input::ShiftHeld() { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }

float Input::GetAxis(const std::string& name) {
    if (name == "Horizontal") {
        const float dpad =
            (PadLatch(PadButton::DPadRight).Get() ? 1.f : 0.f) - (PadLatch(PadButton::DPadLeft).Get() ? 1.f : 0.f);
        return Strongest({KeyPair(Key::Left, Key::A, Key::Right, Key::D), S().stick.x, dpad, VirtualAxis(name)});
    }
    if (name == "Vertical") {
        const float dpad =
            (PadLatch(PadButton::DPadUp).Get() ? 1.f : 0.f) - (PadLatch(PadButton::DPadDown).Get() ? 1.f : 0.f);
        return Strongest({KeyPair(Key::Down, Key::S, Key::Up, Key::W), S().stick.y, dpad, VirtualAxis(name)});
    }
    return VirtualAxis(name);
}

bool Input::GetButton(const std::string& name) {
    const Latch* v = VirtualButton(name);
    const bool virtualHeld = v && v->Get();
    if (name == "Jump") return virtualHeld || GetKey(Key::Space) || GetPadButton(PadButton::A);
    if (name == "UseItem") return virtualHeld || GetKey(Key::X) || GetKey(Key::LeftShift) || GetPadButton(PadButton::X);
    return virtualHeld;
}

bool Input::GetButtonDown(const std::string& name) {
    const Latch* v = VirtualButton(name);
    const bool virtualDown = v && v->down;
    if (name == "Jump") return virtualDown || GetKeyDown(Key::Space) || PadLatch(PadButton::A).down;
    if (name == "UseItem")
        return virtualDown || GetKeyDown(Key::X) || GetKeyDown(Key::LeftShift) || PadLatch(PadButton::X).down;
    return virtualDown;
}

void Input::SetVirtualAxis(const std::string& name, float value) { S().virtualAxes[name] = value; }
void Input::SetVirtualButton(const std::string& name, bool held) { S().virtualButtons[name].Set(held); }

}  // namespace eng
