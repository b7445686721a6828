#pragma once
// What the player does, gathered by the backend once per frame. Held buttons and axes come
// from the keyboard, a game controller and the on-screen joystick and buttons alike.
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {

enum class Key {
    Unknown,
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    X,
    LeftShift,
    Escape,
    P,
    R,
    Enter,
    F11,
    Backspace,
    Tab,
    // Shortcut keys of the editor; Z and Y follow the letter printed on the key.
    Z,
    Y,
    LeftCtrl,
    RightCtrl,
    RightShift,
    Num1,
    Num2,
    Num3,
    Num4,
    N,  // the play screen's "next level"
    Count
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position;  // screen pixels, origin bottom-left
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

enum class PadButton { A, B, X, Y, Start, Back, DPadUp, DPadDown, DPadLeft, DPadRight, Count };

// The left button also arrives as touch -1; the others only as held buttons.
enum class MouseButton { Left, Right, Middle, Count };

// What feeds a named axis: keys towards -1 and +1, one stick component and two pad buttons.
struct AxisBinding {
    std::vector<Key> negative, positive;
    int stickComponent = -1;  // 0: x, 1: y; -1: none
    PadButton padNegative = PadButton::Count, padPositive = PadButton::Count;
};

// What holds a named button: any of these keys or pad buttons.
struct ButtonBinding {
    std::vector<Key> keys;
    std::vector<PadButton> pad;
};

class Input {
public:
    // Frame protocol, driven by the engine: BeginFrame, events, (steps, update), EndFrame.
    // EndFrame clears the per-frame edges and the touches, so state set between frames
    // (tests, scripts) counts for the next frame. Inside a fixed step a press also counts when
    // it came in a frame that ran no step: it waits until a frame with steps has ended, so
    // every tap reaches a step whatever the frame rate.
    static void BeginFrame();
    // A key, button, pad, touch or mouse event reached the input since the frame began.
    static bool HadActivity();
    static void SetInFixedStep(bool inStep);
    static void EndFrame(bool stepsRan = true);
    static void Reset();

    static void SetKey(Key key, bool down);
    static bool GetKey(Key key);      // held now, or pressed at any time during this frame
    static bool GetKeyDown(Key key);  // went down during this frame (in a step: or still waiting for one)
    static bool GetKeyUp(Key key);

    static void SetPadButton(PadButton b, bool down);
    static void SetPadStick(Vec2 v);  // -1..1 each, y up
    static bool GetPadButton(PadButton b);
    static bool GetPadButtonDown(PadButton b);
    static Vec2 PadStick();

    // Touches of this frame (mouse presses arrive as finger -1 when no real touch exists).
    static void SetTouches(std::vector<Touch> touches);
    static const std::vector<Touch>& Touches();
    // A finger (not the mouse) has touched the screen since the input was reset: the player
    // plays by touch.
    static bool TouchSeen();
    static Vec2 MousePosition();
    static void SetMousePosition(Vec2 p);
    static void SetMouseButton(MouseButton b, bool down);
    static bool GetMouseButton(MouseButton b);  // held now, or pressed during this frame
    static bool GetMouseButtonDown(MouseButton b);
    // Wheel notches turned during this frame, positive away from the player.
    static void AddMouseWheel(float notches);
    static float MouseWheel();
    // Either Ctrl or either Shift key held.
    static bool CtrlHeld();
    static bool ShiftHeld();

    // The game names its controls and says which keys and pad parts feed them; definitions
    // outlive Reset (they are the game's, not the frame's). The id a definition returns (the
    // same for the same name) reads the control without looking its name up.
    using ControlId = int;
    static ControlId DefineAxis(const std::string& name, AxisBinding binding);
    static ControlId DefineButton(const std::string& name, ButtonBinding binding);
    static void ClearDefinitions();
    static float GetAxis(ControlId axis);
    static bool GetButton(ControlId button);

    // Named controls: an axis in -1..1 is the strongest of its sources, a button is held when
    // any of its sources is. On-screen widgets feed them with SetVirtualAxis / SetVirtualButton
    // each frame; a name nothing defines reads only what the widgets wrote.
    static float GetAxis(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static void SetVirtualAxis(const std::string& name, float value);
    static void SetVirtualButton(const std::string& name, bool held);
};

}  // namespace eng
