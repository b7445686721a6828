#pragma once
// The keys' and the pad's way through a screen's widgets (one per scene, beside its
// PointerEvents). The arrows, a pad's d-pad or its stick move the focus to the nearest
// focusable widget that way (held, they repeat), Tab and Shift+Tab go through the widgets in
// reading order; Enter, Space or pad A submit the focused one; Escape or pad B is the back
// key: the top layer's own back (FocusScope::onBack), else the screen's (onBack).
//
// Only the widgets drawn above the top open layer (a FocusScope: a panel, a dialog, a
// service's view) can have the focus. A layer that opens takes it (its preferred widget, or
// its first one), and when it closes the focus goes back where it was. A screen whose keys
// belong to the game for a while (a level being played) turns navigatesScreen off: its own
// widgets then take no focus, though an open layer still does.
//
// The ring (an object on a canvas of its own, made by the widget kit) is placed over the
// focused widget while the player uses the keys: a press of a pointer hides it (and moves the
// focus to what it pressed), the next key shows it again. The glow is placed over the widget
// the mouse is over.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "engine/Component.h"
#include "engine/EnabledList.h"
#include "engine/Math.h"

namespace eng {
class Scene;
}

namespace eng::ui {

class Canvas;
class FocusScope;
class RectTransform;
class Selectable;

class FocusNavigator : public Component {
public:
    // The back key when no open layer has a back of its own.
    std::function<void()> onBack;
    // Where the focus goes on the screen itself when it has none (empty or null: the first
    // widget in reading order).
    std::function<Selectable*()> preferredFocus;
    // Asked every frame; false: the screen's own widgets take no focus and the keys are the
    // game's. Empty: they always take it.
    std::function<bool()> navigatesScreen;
    // Placed over the focused widget and the hovered one; children of a root canvas that
    // covers the screen (null: not shown).
    RectTransform* ring = nullptr;
    RectTransform* hoverGlow = nullptr;
    // How far the markers draw beyond their rectangle (canvas units): over a widget at the
    // screen's edge they are drawn that much inside it, so they stay whole on the screen.
    float markerOverhang = 0;
    float repeatDelay = 0.4f;      // seconds a held direction waits before it repeats
    float repeatInterval = 0.12f;  // then one move this often

    Selectable* Focused() const { return _focused; }
    // Gives the focus to s (null: to nothing), when it can take it.
    void Focus(Selectable* s);
    // The ring shows: a focused widget, and the player uses keys or a pad.
    bool RingShown() const;
    // A layer (a panel, a question, a service's view) is open over the screen.
    bool ALayerIsOpen() const;
    // The widgets that can have the focus now, in reading order (rows from the top, each left
    // to right).
    std::vector<Selectable*> Candidates() const;
    // Whether the keys show the ring across the screens of the launch (a pointer press hides
    // it); tests set it.
    static void ShowRingForKeys(bool shown);

    // The enabled navigator of that scene, or null.
    static FocusNavigator* Of(const Scene& scene);
    // Told by the selectables.
    static void Forget(const Selectable* s);
    static void Hovered(Selectable* s, bool on);
    static void Pressed(Selectable* s);

    void Awake() override;
    void OnEnable() override { EnabledList<FocusNavigator>::Add(this, _enabledSlot); }
    void OnDisable() override;
    void Update() override;
    // The ring follows its widget once the screen's layout has run.
    void LateUpdate() override;
    ~FocusNavigator() override { EnabledList<FocusNavigator>::Remove(_enabledSlot); }

private:
    friend class EnabledList<FocusNavigator>;
    struct Layer {
        FocusScope* scope = nullptr;  // null: the screen itself
        uint64_t id = 0;              // the scope's object, 0 for the screen
        std::vector<int> order;       // where it is drawn (DrawOrder)
        bool navigable = false;
        std::vector<Canvas*> canvases;  // the scene's shown root canvases, as they were found
    };
    struct Kept {
        const Selectable* selectable = nullptr;
        uint64_t objectId = 0;
    };
    struct Keys {
        Vec2i move;
        int tab = 0;  // +1 forward, -1 back
        bool submit = false, back = false, any = false;
    };

    Layer TopLayer() const;
    bool NavigatesScreen() const { return !navigatesScreen || navigatesScreen(); }
    bool Eligible(const Selectable& s, const Layer& layer) const;
    std::vector<Selectable*> CandidatesOf(const Layer& layer) const;
    Selectable* PreferredOf(const Layer& layer) const;
    Selectable* NearestTo(Vec2 point, const Layer& layer) const;
    Selectable* Resolve(const Kept& kept) const;
    void EnterLayer(const Layer& layer);
    void Take(Selectable* s);
    Keys ReadKeys();
    void Move(Vec2i direction, const Layer& layer);
    void Tab(int step, const Layer& layer);
    void DispatchBack(const Layer& layer);
    void Place(RectTransform* marker, const Selectable* over) const;

    uint32_t _enabledSlot = UINT32_MAX;
    Selectable* _focused = nullptr;
    Selectable* _hovered = nullptr;
    Vec2 _lastCenter;  // screen pixels: where the focused widget last stood
    bool _hadFocus = false;
    uint64_t _layerId = UINT64_MAX;  // the layer the focus is in; UINT64_MAX: none yet
    bool _layerNavigable = false;
    std::vector<uint64_t> _openLayers;    // the layers open at the last frame (0: the screen)
    std::map<uint64_t, Kept> _keptFocus;  // what each layer had when one opened over it
    Vec2i _repeatDirection;
    double _nextRepeat = 0;
    bool _heldFromBefore = false;  // a direction held when the layer opened repeats nothing
    Vec2i _stickDirection;
    // Frames after a layer opened during which its preferred widget may still be laid out (a
    // button shown this frame is placed later in it): the focus follows it until a key moves it.
    int _settleFrames = 0;
};

}  // namespace eng::ui
