#pragma once
// The game's named controls and what feeds them: arrows or WASD, a pad's stick or d-pad and
// the on-screen joystick move; Space, pad A or the action button is "Jump"; X, Left Shift,
// pad X or the item button is "UseItem". Esc or pad B is "Back" (the same keys the screens'
// focus navigator hands to the top layer or the screen: it closes an open panel, pauses the
// play screen and leaves the menus); P or pad Start is "Pause".
namespace tg {

struct GameActions {
    static constexpr const char* HORIZONTAL = "Horizontal";
    static constexpr const char* VERTICAL = "Vertical";
    static constexpr const char* ACTION = "Jump";
    static constexpr const char* ITEM = "UseItem";
    static constexpr const char* BACK = "Back";
    static constexpr const char* PAUSE = "Pause";

    // The engine's ids of the four controls.
    struct Ids {
        int horizontal, vertical, action, item, back, pause;
    };
    // Tells the engine's input the bindings above (again is harmless).
    static Ids Define();
};

}  // namespace tg
