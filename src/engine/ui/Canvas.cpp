/*
 * Turns the screen's safe area into a scale per canvas and flattens the UI trees of a scene into
 * one list of draw items. BuildDrawList takes the sorted canvases from RootCanvases, then Collect
 * walks each tree, adding an object's graphics before its children's. Frames are in canvas units
 * and the items in pixels, so the scale factor is applied as each item is made. Nothing is kept
 * between calls: each list is built from the current hierarchy and screen.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParts.h"

namespace eng::ui {

namespace {

// Rectangles that do not meet give a zero size, not a negative one: spans 0 to 10 and 20 to 30
// give x 20, width 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Walks the tree below a root canvas top-down, each frame computed once from its parent's.
// restScaleY: the vertical scale the layout alone gives (each animated scale at rest).
void Collect(const GameObject& obj, const RectTransform::Frame& frame, float restScaleY, float canvasScale,
             bool clipped, Rect clip, std::vector<UiDrawItem>& out) {
    const UiParts& parts = UiParts::Of(obj);
    const Rect canvasRect = RectTransform::CanvasRectOf(frame);
    const Rect screen{canvasRect.x * canvasScale, canvasRect.y * canvasScale, canvasRect.w * canvasScale,
                      canvasRect.h * canvasScale};
    const float pixelScale = canvasScale * std::fabs(frame.scale.y);
    const float restPixelScale = canvasScale * std::fabs(restScaleY);
    // How much animation alone enlarges the object: canvas scale 2, frame scale 1.2 and rest scale
    // 1 give 2.4 / 2 = 1.2. A zero rest scale gives 1 to avoid the division.
    const float animated = restPixelScale > 0 ? pixelScale / restPixelScale : 1.f;
    for (Graphic* g : parts.graphics) {
        if (!g->enabled()) continue;
        // A hit area reaches as far as a fingertip round its object.
        const auto* hit = dynamic_cast<const HitArea*>(g);
        out.push_back({g, hit ? hit->Grow(screen) : screen, pixelScale, animated, clipped, clip});
    }
    // Set after the object's own graphics are listed, so a mask clips its descendants and not
    // itself. Nested masks narrow the area further.
    if (parts.mask && parts.mask->enabled()) {
        clip = clipped ? Intersect(clip, screen) : screen;
        clipped = true;
    }
    for (Transform* child : obj.transform().Children()) {
        const GameObject& o = child->gameObject();
        if (!o.ActiveSelf() || o.IsDestroyed()) continue;
        const RectTransform* rt = UiParts::Of(o).rect;
        // Without a RectTransform there is no frame to pass down, so the whole subtree is left
        // out.
        if (!rt) continue;
        // The clip is passed by value, so a mask in one child does not affect its siblings.
        Collect(o, rt->FrameIn(frame), restScaleY * rt->RestScale().y, canvasScale, clipped, clip, out);
    }
}

}  // namespace

float Canvas::ScaleFactorFor(float screenW, float screenH, Vec2 reference, float match) {
    if (screenW <= 0 || screenH <= 0 || reference.x <= 0 || reference.y <= 0) return 1;
    // Blend in log space so halfway between width and height stays proportional.
    const float logW = std::log2(screenW / reference.x), logH = std::log2(screenH / reference.y);
    // For a reference of 800 by 600 and a screen of 1600 by 600 the logs are 1 and 0: match 0
    // gives 2, match 1 gives 1, and 0.5 gives about 1.41.
    return std::exp2(logW + (logH - logW) * Clamp01(match));
}

float Canvas::ScaleFactorFor(float screenW, float screenH, Vec2 reference, float match, bool turnForPortrait) {
    // Swaps only the screen's sides, so 600 by 800 gets the same scale as 800 by 600.
    if (turnForPortrait && screenH > screenW) return ScaleFactorFor(screenH, screenW, reference, match);
    return ScaleFactorFor(screenW, screenH, reference, match);
}

Rect Canvas::SafeScreenRect() {
    const ScreenInsets& in = Screen::safeArea;
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    // Each inset is held to half the screen, so opposite ones can meet but not cross, and the size
    // cannot go negative: on a width of 1000, a left inset of 600 counts as 500.
    const float left = std::clamp(in.left, 0.f, w / 2), right = std::clamp(in.right, 0.f, w / 2);
    const float top = std::clamp(in.top, 0.f, h / 2), bottom = std::clamp(in.bottom, 0.f, h / 2);
    return {left, bottom, w - left - right, h - top - bottom};
}

float Canvas::ScaleFactor() const {
    const Rect safe = SafeScreenRect();
    const float k = ScaleFactorFor(safe.w, safe.h, referenceResolution, matchWidthOrHeight, turnForPortrait);
    // Sets a lower limit on the size of a unit: with k 1.5, minUnitDp 1 and 2 pixels per dp, the
    // result is 2. CanvasSize then yields fewer units for the same screen.
    return minUnitDp > 0 ? std::max(k, minUnitDp * Screen::PixelsPerDp()) : k;
}

Vec2 Canvas::CanvasSize() const {
    const float k = ScaleFactor();
    const Rect safe = SafeScreenRect();
    // Pixels to canvas units: a safe width of 1600 at scale 2 is 800 units.
    return {safe.w / k, safe.h / k};
}

Vec2 Canvas::Origin() const {
    const float k = ScaleFactor();
    const Rect safe = SafeScreenRect();
    return {safe.x / k, safe.y / k};
}

std::vector<Canvas*> Canvas::RootCanvases(const Scene& scene) {
    // The enabled canvases are listed; a screen has a handful, so their places in the
    // hierarchy (depth first, roots in creation order) are worked out here, for the ties.
    std::vector<std::pair<std::vector<uint64_t>, Canvas*>> roots;
    for (Canvas* c : EnabledList<Canvas>::All()) {
        if (&c->gameObject().GetScene() != &scene) continue;
        Transform* parent = c->transform().Parent();
        if (parent && parent->gameObject().GetComponent<RectTransform>()) continue;  // nested: drawn with its parent
        std::vector<uint64_t> path;
        const Transform* at = &c->transform();
        for (; at->Parent(); at = at->Parent()) path.push_back(static_cast<uint64_t>(at->SiblingIndex()));
        // The root's id is added last and the path then reversed, so paths compare from the root
        // down. A parent's path is a prefix of its child's and sorts first: [7], then [7, 2], then
        // [8].
        path.push_back(at->gameObject().Id());
        std::reverse(path.begin(), path.end());
        roots.emplace_back(std::move(path), c);
    }
    // std::sort does not keep equal elements in order, so the ties need a rule of their own to
    // give the same order each time.
    std::sort(roots.begin(), roots.end(), [](const auto& a, const auto& b) {
        if (a.second->sortingOrder != b.second->sortingOrder) return a.second->sortingOrder < b.second->sortingOrder;
        if (a.first != b.first) return a.first < b.first;
        // Two canvases on one object: in the order they were added.
        return a.second->CreationIndex() < b.second->CreationIndex();
    });
    std::vector<Canvas*> out;
    for (const auto& [path, c] : roots) out.push_back(c);
    return out;
}

std::vector<UiDrawItem> Canvas::BuildDrawList(const Scene& scene) {
    std::vector<UiDrawItem> out;
    for (Canvas* canvas : RootCanvases(scene)) {
        const GameObject& root = canvas->gameObject();
        const RectTransform* rt = root.GetComponent<RectTransform>();
        if (!rt || !root.ActiveSelf() || root.IsDestroyed()) continue;
        // Each root starts unclipped with a rest scale of 1, so masks and animated scales are
        // gathered only from its own tree.
        Collect(root, rt->ComputeFrame(), 1, canvas->ScaleFactor(), false, {}, out);
    }
    return out;
}

}  // namespace eng::ui
