#pragma once
// The UI event system of a scene (one per scene, on any object). Each Update it reads the
// touches of the frame (the mouse arrives as touch -1 while a button is held) and the mouse
// position for hovering, hits the topmost raycast-target graphic of the canvases, and sends
// enter, exit, down, up, click and drag events to the handlers (PointerHandlers.h).
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"

namespace eng::ui {

class PointerEvents : public Component {
public:
    // How far a pointer moves before a drag begins, in dp: a tap survives a finger's slide of
    // about 2 mm on any screen.
    float dragThresholdDp = 12;
    bool mouseHover = true;  // the mouse highlights what it is over once it has moved

    void Update() override;
    void OnDisable() override;

    // Topmost object whose raycast-target graphic contains the screen point, or null.
    GameObject* Raycast(Vec2 screen) const;

private:
    struct Ref {
        GameObject* obj = nullptr;
        uint64_t id = 0;
    };
    struct Pointer {
        PointerEventData data;
        std::vector<Ref> hovered;  // the hit object and its parents
        Ref press, click, drag;
        bool eligibleForClick = false;
        bool dragUsesThreshold = true;
        bool seen = false;
        bool ended = false;
        bool idle = false;  // mouse hovering without a press
    };

    static GameObject* HitTest(const std::vector<UiDrawItem>& list, Vec2 screen);
    void RefreshLiveSet();
    bool Alive(const Ref& r) const;
    void Hover(Pointer& p, GameObject* hit);
    void Press(Pointer& p, GameObject* hit);
    void Move(Pointer& p);
    void Release(Pointer& p, GameObject* hit, bool canceled);
    void ExitAll(Pointer& p);

    std::map<int, Pointer> _pointers;
    std::vector<UiDrawItem> _drawList;
    std::vector<GameObject*> _live;  // sorted, for Alive()
    Vec2 _firstMouse;
    Vec2 _lastMouse;  // where the mouse was at the last frame that looked
    bool _mouseKnown = false;
    bool _mouseMoved = false;
};

}  // namespace eng::ui
