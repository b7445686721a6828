/*
 * Holds the state of all controls in one place and answers questions about them. Setters write
 * keys, pad, mouse and widget buttons into latches, which remember edges until EndFrame clears
 * them, while axes, stick and mouse position keep their last value. Named controls sit on top: a
 * definition ties a name to keys and pad parts, and its index is the id under which its widget
 * value is stored. Names without a definition fall back to maps filled by the widgets alone.
 * Definitions live apart from the input state, so a reset leaves them standing.
 */
#include "engine/Input.h"

#include <array>
#include <cmath>
#include <initializer_list>

namespace eng {

namespace {

// A control latched for the frame: a press and release between two frames still counts. A
// press also waits for the fixed steps: a tap made in a frame too short to run a step is
// still held for the steps of the next frame that runs one.
struct Latch {
    bool held = false;
    bool down = false;     // went down this frame
    bool up = false;       // went up this frame
    bool waiting = false;  // went down since the last frame that ran a step
    // Only a change makes an edge, so repeating the same value is harmless. Press and release
    // within one frame leave held false but down and up both true, and Get still reports the press
    // until EndFrame.
    void Set(bool v) {
        if (v && !held) down = waiting = true;
        if (!v && held) up = true;
        held = v;
    }
    bool Get() const;
    bool Down() const;
    // held is left alone: it changes only through Set, so a control kept down stays down across
    // frames.
    void EndFrame(bool stepsRan) {
        down = up = false;
        if (stepsRan) waiting = false;
    }
};

struct InputState {
    std::array<Latch, static_cast<size_t>(Key::Count)> keys{};
    std::array<Latch, static_cast<size_t>(PadButton::Count)> pad{};
    std::array<Latch, static_cast<size_t>(MouseButton::Count)> mouseButtons{};
    float wheel = 0;
    Vec2 stick;
    std::vector<Touch> touches;
    Vec2 mouse;
    std::map<std::string, float> virtualAxes;  // of names the game did not define
    std::map<std::string, Latch> virtualButtons;
    std::vector<float> definedAxes;  // widget values of the defined controls, by id
    std::vector<Latch> definedButtons;
    bool activity = false;   // the player did something since the frame began
    bool inStep = false;     // a fixed step is running
    bool touchSeen = false;  // a finger (not the mouse) touched the screen since the reset
};

// Built on first use, so it is ready whichever code asks first.
InputState& S() {
    static InputState state;
    return state;
}

// For a tap in a frame without steps, EndFrame(false) clears down but keeps waiting. In the next
// frame this is false during the update and true inside a step.
bool Latch::Get() const { return held || down || (waiting && S().inStep); }
bool Latch::Down() const { return down || (waiting && S().inStep); }

struct Definitions {
    std::vector<std::pair<std::string, AxisBinding>> axes;  // the id is the index
    std::vector<std::pair<std::string, ButtonBinding>> buttons;
};

Definitions& D() {
    static Definitions definitions;
    return definitions;
}

// Returns the index of the name, or -1 when it is not in the list. The search is linear; reading
// by id avoids it.
template <class List>
Input::ControlId IndexOf(const List& list, const std::string& name) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].first == name) return static_cast<Input::ControlId>(i);
    return -1;
}

// The widget values of the defined controls follow the definitions.
void SizeDefinedState() {
    // Must run after each change to the definitions, since ids index these lists unchecked.
    // Existing values are kept and new entries start at rest.
    S().definedAxes.resize(D().axes.size(), 0.f);
    S().definedButtons.resize(D().buttons.size());
}

// Callers turn away Count first: the arrays have exactly Count entries, so it would index one past
// the end.
Latch& KeyLatch(Key k) { return S().keys[static_cast<size_t>(k)]; }
Latch& PadLatch(PadButton b) { return S().pad[static_cast<size_t>(b)]; }

// Uses find rather than [], so reading an unknown name does not add it.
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

// Count stands for no button on that side. With both held the result is 1 - 1 = 0.
float PadPair(PadButton minus, PadButton plus) {
    return (plus != PadButton::Count && PadLatch(plus).Get() ? 1.f : 0.f) -
           (minus != PadButton::Count && PadLatch(minus).Get() ? 1.f : 0.f);
}

// Compares by size but keeps the sign: 0, -0.6 and 0.3 give -0.6. On a tie the earlier value
// stays, so the order of the sources matters.
float Strongest(std::initializer_list<float> values) {
    float best = 0;
    for (float v : values)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

}  // namespace

// Latches are not touched here, so a press set before the frame begins still counts, though it no
// longer shows as activity.
void Input::BeginFrame() { S().activity = false; }

bool Input::HadActivity() { return S().activity; }

void Input::SetInFixedStep(bool inStep) { S().inStep = inStep; }

void Input::EndFrame(bool stepsRan) {
    InputState& s = S();
    for (Latch& l : s.keys) l.EndFrame(stepsRan);
    for (Latch& l : s.pad) l.EndFrame(stepsRan);
    for (Latch& l : s.mouseButtons) l.EndFrame(stepsRan);
    s.wheel = 0;
    for (auto& [name, l] : s.virtualButtons) l.EndFrame(stepsRan);
    for (Latch& l : s.definedButtons) l.EndFrame(stepsRan);
    s.touches.clear();
}

void Input::Reset() {
    S() = InputState{};
    // The fresh state has empty widget lists; they must match the surviving definitions again
    // before an id is read.
    SizeDefinedState();
}

void Input::SetKey(Key key, bool down) {
    if (key == Key::Count) return;
    S().activity = true;
    KeyLatch(key).Set(down);
}
bool Input::GetKey(Key key) { return key != Key::Count && KeyLatch(key).Get(); }
bool Input::GetKeyDown(Key key) { return key != Key::Count && KeyLatch(key).Down(); }
// Releases do not wait for a step as presses do: this holds only until the end of the frame.
bool Input::GetKeyUp(Key key) { return key != Key::Count && KeyLatch(key).up; }

void Input::SetPadButton(PadButton b, bool down) {
    if (b == PadButton::Count) return;
    S().activity = true;
    PadLatch(b).Set(down);
}
void Input::SetPadStick(Vec2 v) {
    // Only a change counts as activity, so a stick reported at the same position each frame does
    // not.
    if (v.x != S().stick.x || v.y != S().stick.y) S().activity = true;
    S().stick = v;
}
bool Input::GetPadButton(PadButton b) { return b != PadButton::Count && PadLatch(b).Get(); }
bool Input::GetPadButtonDown(PadButton b) { return b != PadButton::Count && PadLatch(b).Down(); }
Vec2 Input::PadStick() { return S().stick; }

void Input::SetTouches(std::vector<Touch> touches) {
    if (!touches.empty()) S().activity = true;
    // Mouse presses carry a negative finger id and are passed over. The flag stays set until
    // Reset.
    for (const Touch& t : touches)
        if (t.fingerId >= 0) S().touchSeen = true;
    S().touches = std::move(touches);
}
bool Input::TouchSeen() { return S().touchSeen; }
const std::vector<Touch>& Input::Touches() { return S().touches; }
Vec2 Input::MousePosition() { return S().mouse; }
void Input::SetMousePosition(Vec2 p) {
    if (p.x != S().mouse.x || p.y != S().mouse.y) S().activity = true;
    S().mouse = p;
}

void Input::SetMouseButton(MouseButton b, bool down) {
    if (b == MouseButton::Count) return;
    S().activity = true;
    S().mouseButtons[static_cast<size_t>(b)].Set(down);
}
bool Input::GetMouseButton(MouseButton b) {
    return b != MouseButton::Count && S().mouseButtons[static_cast<size_t>(b)].Get();
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return b != MouseButton::Count && S().mouseButtons[static_cast<size_t>(b)].Down();
}
void Input::AddMouseWheel(float notches) {
    S().activity = true;
    // Adds up, so several turns in one frame are all counted.
    S().wheel += notches;
}
float Input::MouseWheel() { return S().wheel; }
bool Input::CtrlHeld() { return GetKey(Key::LeftCtrl) || GetKey(Key::RightCtrl); }
bool Input::ShiftHeld() { return GetKey(Key::LeftShift) || GetKey(Key::RightShift); }

// Defining a known name again replaces its binding but keeps its id and current widget value, so
// ids already handed out stay good.
Input::ControlId Input::DefineAxis(const std::string& name, AxisBinding binding) {
    ControlId id = IndexOf(D().axes, name);
    if (id < 0) {
        id = static_cast<ControlId>(D().axes.size());
        D().axes.push_back({name, {}});
    }
    D().axes[static_cast<size_t>(id)].second = std::move(binding);
    SizeDefinedState();
    return id;
}

Input::ControlId Input::DefineButton(const std::string& name, ButtonBinding binding) {
    ControlId id = IndexOf(D().buttons, name);
    if (id < 0) {
        id = static_cast<ControlId>(D().buttons.size());
        D().buttons.push_back({name, {}});
    }
    D().buttons[static_cast<size_t>(id)].second = std::move(binding);
    SizeDefinedState();
    return id;
}

// Ids from before no longer belong to their controls: they read as 0 or not held until new
// definitions take the same numbers.
void Input::ClearDefinitions() {
    D() = Definitions{};
    S().definedAxes.clear();
    S().definedButtons.clear();
}

float Input::GetAxis(ControlId id) {
    if (id < 0 || static_cast<size_t>(id) >= D().axes.size()) return 0.f;
    const AxisBinding& b = D().axes[static_cast<size_t>(id)].second;
    // Opposite keys cancel out. With a positive key held, the stick at -0.4 and the rest at 0, the
    // sources are 1, -0.4, 0 and 0, and the axis reads 1.
    const float keys = (AnyKey(b.positive) ? 1.f : 0.f) - (AnyKey(b.negative) ? 1.f : 0.f);
    const float stick = b.stickComponent == 0 ? S().stick.x : b.stickComponent == 1 ? S().stick.y : 0.f;
    return Strongest({keys, stick, PadPair(b.padNegative, b.padPositive), S().definedAxes[static_cast<size_t>(id)]});
}

bool Input::GetButton(ControlId id) {
    if (id < 0 || static_cast<size_t>(id) >= D().buttons.size()) return false;
    // The range check above covers this list too, because it has one entry for each definition.
    if (S().definedButtons[static_cast<size_t>(id)].Get()) return true;
    const ButtonBinding& b = D().buttons[static_cast<size_t>(id)].second;
    for (Key k : b.keys)
        if (GetKey(k)) return true;
    for (PadButton p : b.pad)
        if (GetPadButton(p)) return true;
    return false;
}

float Input::GetAxis(const std::string& name) {
    const ControlId id = IndexOf(D().axes, name);
    return id < 0 ? VirtualAxis(name) : GetAxis(id);
}

bool Input::GetButton(const std::string& name) {
    const ControlId id = IndexOf(D().buttons, name);
    if (id >= 0) return GetButton(id);
    const Latch* v = VirtualButton(name);
    return v && v->Get();
}

// True when any one source goes down, even if another already holds the button: pressing a bound
// pad button while a bound key is held counts as a new press.
bool Input::GetButtonDown(const std::string& name) {
    const ControlId id = IndexOf(D().buttons, name);
    if (id < 0) {
        const Latch* v = VirtualButton(name);
        return v && v->Down();
    }
    if (S().definedButtons[static_cast<size_t>(id)].Down()) return true;
    const ButtonBinding& b = D().buttons[static_cast<size_t>(id)].second;
    for (Key k : b.keys)
        if (GetKeyDown(k)) return true;
    for (PadButton p : b.pad)
        if (p != PadButton::Count && PadLatch(p).Down()) return true;
    return false;
}

void Input::SetVirtualAxis(const std::string& name, float value) {
    if (name.empty()) return;
    // A defined name writes to its slot and any other to the map, matching where GetAxis looks.
    // The value stays until it is written again or the input is reset.
    if (const ControlId id = IndexOf(D().axes, name); id >= 0)
        S().definedAxes[static_cast<size_t>(id)] = value;
    else
        S().virtualAxes[name] = value;
}

void Input::SetVirtualButton(const std::string& name, bool held) {
    if (name.empty()) return;
    if (const ControlId id = IndexOf(D().buttons, name); id >= 0)
        S().definedButtons[static_cast<size_t>(id)].Set(held);
    else
        S().virtualButtons[name].Set(held);
}

}  // namespace eng
