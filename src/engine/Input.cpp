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

struct Definitions {
    std::map<std::string, AxisBinding> axes;
    std::map<std::string, ButtonBinding> buttons;
};

Definitions& D() {
    static Definitions definitions;
    return definitions;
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

bool AnyKey(const std::vector<Key>& keys) {
    for (Key k : keys)
        if (Input::GetKey(k)) return true;
    return false;
}

float PadPair(PadButton minus, PadButton plus) {
    return (plus != PadButton::Count && PadLatch(plus).Get() ? 1.f : 0.f) -
           (minus != PadButton::Count && PadLatch(minus).Get() ? 1.f : 0.f);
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

void Input::DefineAxis(const std::string& name, AxisBinding binding) { D().axes[name] = std::move(binding); }
void Input::DefineButton(const std::string& name, ButtonBinding binding) { D().buttons[name] = std::move(binding); }
void Input::ClearDefinitions() { D() = Definitions{}; }

float Input::GetAxis(const std::string& name) {
    auto it = D().axes.find(name);
    if (it == D().axes.end()) return VirtualAxis(name);
    const AxisBinding& b = it->second;
    const float keys = (AnyKey(b.positive) ? 1.f : 0.f) - (AnyKey(b.negative) ? 1.f : 0.f);
    const float stick = b.stickComponent == 0 ? S().stick.x : b.stickComponent == 1 ? S().stick.y : 0.f;
    return Strongest({keys, stick, PadPair(b.padNegative, b.padPositive), VirtualAxis(name)});
}

bool Input::GetButton(const std::string& name) {
    const Latch* v = VirtualButton(name);
    if (v && v->Get()) return true;
    auto it = D().buttons.find(name);
    if (it == D().buttons.end()) return false;
    for (Key k : it->second.keys)
        if (GetKey(k)) return true;
    for (PadButton p : it->second.pad)
        if (GetPadButton(p)) return true;
    return false;
}

bool Input::GetButtonDown(const std::string& name) {
    const Latch* v = VirtualButton(name);
    if (v && v->down) return true;
    auto it = D().buttons.find(name);
    if (it == D().buttons.end()) return false;
    for (Key k : it->second.keys)
        if (GetKeyDown(k)) return true;
    for (PadButton p : it->second.pad)
        if (p != PadButton::Count && PadLatch(p).down) return true;
    return false;
}

void Input::SetVirtualAxis(const std::string& name, float value) {
    if (!name.empty()) S().virtualAxes[name] = value;
}
void Input::SetVirtualButton(const std::string& name, bool held) {
    if (!name.empty()) S().virtualButtons[name].Set(held);
}

}  // namespace eng
