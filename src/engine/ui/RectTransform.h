#pragma once
// Places a UI object inside its parent's rectangle: the anchors pick a sub-rectangle of the
// parent (min = max: a point), sizeDelta is added to it, and the pivot lands at
// anchoredPosition from the anchor point. The object's Transform localScale scales the rect
// about the pivot (children follow). Units are canvas units; y grows upwards.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng::ui {

class Canvas;

class RectTransform : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Both anchors at once (a point when min == max).
    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Anchors and pivot at one spot, e.g. (1, 0) for the bottom-right corner.
    void SetAnchorsAndPivot(Vec2 p) { anchorMin = anchorMax = pivot = p; }
    // Anchored to the whole parent with no margin.
    void Stretch();

    // The mapping from this rect's own space (origin at the pivot) to canvas units.
    struct Frame {
        Rect local;                // own rectangle, pivot at (0, 0)
        Vec2 origin{0, 0};         // pivot in canvas units
        Vec2 scale{1, 1};          // accumulated localScale
        Canvas* canvas = nullptr;  // root canvas above (null: not under a canvas)
    };
    // atRest: each scale animated for show (IAnimatedScale) taken at rest, the layout alone.
    Frame ComputeFrame(bool atRest = false) const;
    // This rect's frame inside its parent's frame.
    Frame FrameIn(const Frame& parent, bool atRest = false) const;
    // A frame's rectangle in canvas units of its root canvas.
    static Rect CanvasRectOf(const Frame& frame);

    Vec2 Size() const;
    Rect LocalRect() const { return ComputeFrame().local; }
    // The rectangle in canvas units of the root canvas, scales applied.
    Rect CanvasRect() const { return CanvasRectOf(ComputeFrame()); }
    // The rectangle in screen pixels, origin bottom-left.
    Rect ScreenRect() const;
    Canvas* RootCanvas() const { return ComputeFrame().canvas; }
    bool ContainsScreenPoint(Vec2 screen) const { return ScreenRect().Contains(screen); }
    // Converts a screen pixel point into this rect's own space (pivot at the origin).
    Vec2 ScreenToLocal(Vec2 screen) const;

    static RectTransform* Of(const GameObject& obj);
    // The object's localScale with any scale animated for show (IAnimatedScale) at rest.
    Vec3 RestScale() const;
};

}  // namespace eng::ui
