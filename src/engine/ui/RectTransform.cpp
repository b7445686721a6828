/*
 * Turns anchors, pivot and scale into a frame by climbing through the parents that have a rect,
 * then composing their frames on the way back down. Nothing is cached, so each query repeats the
 * climb and sees changes made just before it. Sizes and canvas rectangles are read from that
 * frame; the canvas scale factor comes in only when converting to or from screen pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/ui/AnimatedScale.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiParts.h"

namespace eng::ui {

namespace {

// A negative scale swaps the corners, so they are sorted here: x of 30 and 10 gives x 10, width
// 20.
Rect Normalized(Vec2 a, Vec2 b) {
    const float x0 = a.x < b.x ? a.x : b.x, x1 = a.x < b.x ? b.x : a.x;
    const float y0 = a.y < b.y ? a.y : b.y, y1 = a.y < b.y ? b.y : a.y;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void RectTransform::Stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
}

RectTransform* RectTransform::Of(const GameObject& obj) { return obj.GetComponent<RectTransform>(); }

RectTransform::Frame RectTransform::ComputeFrame(bool atRest) const {
    Transform* parent = transform().Parent();
    Canvas* ownCanvas = gameObject().GetComponent<Canvas>();
    RectTransform* parentRect = parent ? parent->gameObject().GetComponent<RectTransform>() : nullptr;
    // A canvas below a parent rect is laid out like any other rect and passes on the root's
    // canvas.
    if (ownCanvas && !parentRect) {
        // A root canvas covers the screen's safe area, origin at its bottom-left corner.
        Frame frame;
        const Vec2 size = ownCanvas->CanvasSize();
        frame.local = {0, 0, size.x, size.y};
        frame.origin = ownCanvas->Origin();
        frame.canvas = ownCanvas;
        return frame;
    }
    Frame parentFrame;
    if (parentRect) {
        parentFrame = parentRect->ComputeFrame(atRest);
    } else {
        // Outside any canvas: lay out against the screen at scale 1 (not drawn).
        parentFrame.local = {0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)};
    }
    return FrameIn(parentFrame, atRest);
}

RectTransform::Frame RectTransform::FrameIn(const Frame& parentFrame, bool atRest) const {
    Frame frame;
    const Rect& pr = parentFrame.local;
    const Vec2 amin{pr.x + anchorMin.x * pr.w, pr.y + anchorMin.y * pr.h};
    const Vec2 amax{pr.x + anchorMax.x * pr.w, pr.y + anchorMax.y * pr.h};
    // With equal anchors the size is sizeDelta alone; stretched over a parent 400 wide, a
    // sizeDelta.x of -20 leaves 380.
    const Vec2 size = (amax - amin) + sizeDelta;
    const Vec2 pivotPos{amin.x + (amax.x - amin.x) * pivot.x + anchoredPosition.x,
                        amin.y + (amax.y - amin.y) * pivot.y + anchoredPosition.y};
    const Vec3 s = atRest ? RestScale() : transform().localScale;
    frame.local = {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
    // Only the parent's scale moves the pivot; the object's own scale goes into frame.scale, so
    // scaling leaves the pivot in place.
    frame.origin = {parentFrame.origin.x + parentFrame.scale.x * pivotPos.x,
                    parentFrame.origin.y + parentFrame.scale.y * pivotPos.y};
    frame.scale = {parentFrame.scale.x * s.x, parentFrame.scale.y * s.y};
    frame.canvas = parentFrame.canvas;
    return frame;
}

Vec3 RectTransform::RestScale() const {
    // The first enabled animation decides; with none enabled, localScale itself is the resting
    // scale.
    for (const UiParts::Animated& a : UiParts::Of(gameObject()).animated)
        if (a.component->IsActiveAndEnabled()) return a.scale->RestScale();
    return transform().localScale;
}

Vec2 RectTransform::Size() const {
    const Rect r = ComputeFrame().local;
    return {r.w, r.h};
}

Rect RectTransform::CanvasRectOf(const Frame& f) {
    const Vec2 a{f.origin.x + f.scale.x * f.local.x, f.origin.y + f.scale.y * f.local.y};
    const Vec2 b{f.origin.x + f.scale.x * f.local.XMax(), f.origin.y + f.scale.y * f.local.YMax()};
    return Normalized(a, b);
}

Rect RectTransform::ScreenRect() const {
    const Frame f = ComputeFrame();
    // Without a canvas, one unit counts as one pixel.
    const float k = f.canvas ? f.canvas->ScaleFactor() : 1.f;
    const Rect r = CanvasRectOf(f);
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screen) const {
    const Frame f = ComputeFrame();
    const float k = f.canvas ? f.canvas->ScaleFactor() : 1.f;
    const Vec2 c = screen / k;
    // A scale of 0 has no inverse; dividing by 1 instead keeps the result finite.
    const float sx = f.scale.x != 0 ? f.scale.x : 1.f, sy = f.scale.y != 0 ? f.scale.y : 1.f;
    return {(c.x - f.origin.x) / sx, (c.y - f.origin.y) / sy};
}

}  // namespace eng::ui
