#pragma once
// The root of a UI tree. Lays out its children in canvas units: a reference resolution of
// 1280 x 720 scaled to the screen by matching height (match 1) or width (match 0), so
// scaleFactor = Screen::height / 720 by default and the canvas is Screen / scaleFactor wide.
// With turnForPortrait a screen taller than wide is matched as if turned on its side, so its
// width plays the part of the height: the short side always spans the reference's short side.
// The canvas covers the screen's safe area (Screen::safeArea), clear of notches and rounded
// corners; with minUnitDp a canvas unit is never smaller than that many dp, so a screen small
// in dp has fewer units and what is laid out in units keeps a finger's size.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/EnabledList.h"
#include "engine/Math.h"
#include "engine/Platform.h"

namespace eng {
class Scene;
}

namespace eng::ui {

class Graphic;

// One thing to draw (and to hit-test), in the order it is drawn.
struct UiDrawItem {
    Graphic* graphic = nullptr;
    Rect screenRect;       // pixels, origin bottom-left (a hit area's: grown to its least size)
    float pixelScale = 1;  // screen pixels per canvas unit of this graphic (text size)
    // The part of pixelScale that a scale animated for show (a pulse) adds: a label is made
    // at its size at rest and drawn scaled, not made again at every step of the pulse.
    float animatedScale = 1;
    bool clipped = false;  // a RectMask above limits it to clip
    Rect clip;
};

class Canvas : public Component {
public:
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 1;  // 0: match width, 1: match height
    int sortingOrder = 0;          // higher canvases draw on top and are hit first
    bool turnForPortrait = false;  // a tall screen matches its width where a wide one matches its height
    float minUnitDp = 0;           // > 0: the least dp a canvas unit spans

    static float ScaleFactorFor(float screenW, float screenH, Vec2 reference, float match);
    // The same, for a tall screen turned on its side first when turnForPortrait is set.
    static float ScaleFactorFor(float screenW, float screenH, Vec2 reference, float match, bool turnForPortrait);
    // The screen less its safe-area insets, in pixels (origin bottom-left).
    static Rect SafeScreenRect();
    float ScaleFactor() const;  // screen pixels per canvas unit
    Vec2 CanvasSize() const;    // the safe area in canvas units
    // Where the canvas's corner (its bottom-left) lies on the screen, in canvas units.
    Vec2 Origin() const;
    Vec2 ScreenToCanvas(Vec2 screen) const { return screen / ScaleFactor() - Origin(); }
    // Canvas units that span that many dp on this screen.
    float DpToUnits(float dp) const { return dp * Screen::PixelsPerDp() / ScaleFactor(); }

    // Active root canvases of the scene, bottom first (sortingOrder, then creation order).
    static std::vector<Canvas*> RootCanvases(const Scene& scene);
    // Every enabled graphic under the scene's active root canvases, in draw order: canvases
    // by sortingOrder, then parents before children, siblings in order.
    static std::vector<UiDrawItem> BuildDrawList(const Scene& scene);

    // Listed while enabled and active (EnabledList<Canvas>): what RootCanvases reads.
    void OnEnable() override { EnabledList<Canvas>::Add(this, _enabledSlot); }
    void OnDisable() override { EnabledList<Canvas>::Remove(_enabledSlot); }
    ~Canvas() override { EnabledList<Canvas>::Remove(_enabledSlot); }

private:
    friend class EnabledList<Canvas>;
    uint32_t _enabledSlot = UINT32_MAX;
};

}  // namespace eng::ui
