#pragma once
// What a player sees of a screen's UI, for window tests and tools: every widget shown, its
// object path, text, rectangle, whether it takes the pointer and whether it has the focus.
#include <string>
#include <vector>

#include "engine/Math.h"

namespace eng {
class GameObject;
class Scene;
}  // namespace eng

namespace eng::ui {

struct VisibleWidget {
    std::string path;  // object names from the scene's root, joined by '/': "Canvas/HudGroup/PauseButton"
    std::string text;  // of an enabled Text on the object; empty without one
    // The layout's rectangle, each scale animated for show (a pulse) taken at rest.
    Rect canvasRect;  // canvas units of its root canvas, y up
    Rect screenRect;  // screen pixels, origin bottom-left
    // Where the pointer reaches it, in screen pixels: its hit area's rectangle where it has
    // one (HitArea), else its own.
    Rect hitRect;
    float textPixels = 0;  // the size its text is drawn at, in screen pixels; 0 without text
    bool interactable = false;
    bool focused = false;  // it has the keyboard and pad focus

    bool operator==(const VisibleWidget&) const = default;
};

// Every object with a RectTransform below an active root canvas and active in the hierarchy,
// in draw order (canvases by sorting order, parents before children); below a RectMask, only
// those that show inside it, each with the part that shows (and of its hit area, the part
// inside the mask).
std::vector<VisibleWidget> ListVisibleWidgets(const Scene& scene);

// An enabled interactable Selectable (a button, toggle, slider) or any other enabled component
// that answers presses or drags (held buttons, the joystick, scroll views).
bool TakesPointer(const GameObject& obj);

}  // namespace eng::ui
