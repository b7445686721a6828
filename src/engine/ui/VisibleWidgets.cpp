/*
 * Lists the widgets shown below each root canvas, with path, text, rectangles and input state.
 * ListVisibleWidgets takes the canvas's frame, scale factor and path, and Collect recurses from
 * its children, handing down the frame, path and clip rectangle. An object's entry goes in before
 * those of its children, and TakesPointer tells whether the object answers the pointer.
 */
#include "engine/ui/VisibleWidgets.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HitArea.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {

std::string PathOf(const GameObject& obj) {
    std::string path = obj.Name();
    // Parents go in front on the way up, so c in b in a gives "a/b/c".
    for (const Transform* t = obj.transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

// The part of a that lies in b; empty when they do not overlap.
std::optional<Rect> Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    // Rectangles that only touch do not overlap. Spans 0..100 and 60..160 share x = 60 with width
    // 40.
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

// Walks the tree below a canvas top-down, each frame computed once from its parent's. Below
// a RectMask only what lies inside its rectangle is seen: a widget wholly outside is left
// out, one partly inside is listed with the part that shows.
void Collect(const GameObject& obj, const RectTransform::Frame& parentFrame, float scaleFactor,
             const std::string& parentPath, const std::optional<Rect>& clip, std::vector<VisibleWidget>& out) {
    if (!obj.ActiveSelf() || obj.IsDestroyed()) return;
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt) return;  // not laid out, so nothing below it is shown either
    const RectTransform::Frame frame = rt->FrameIn(parentFrame, true);
    const std::string path = parentPath + "/" + obj.Name();
    Rect rect = RectTransform::CanvasRectOf(frame);
    // An empty clip means no mask above, so the whole rectangle shows; with a clip, an empty
    // result means that nothing of it shows.
    const std::optional<Rect> shown = clip ? Intersection(rect, *clip) : std::optional<Rect>(rect);
    // A widget outside the clip gets no entry, but the walk still goes on to its children, whose
    // own rectangles may reach inside.
    if (shown) {
        VisibleWidget w;
        w.path = path;
        if (const Text* text = obj.GetComponent<Text>(); text && text->enabled()) {
            w.text = text->text;
            // The absolute value keeps the size positive for a mirrored frame: scale factor 2 and
            // scale.y -0.5 make 1 pixel a unit.
            if (!w.text.empty()) w.textPixels = text->PixelSize(scaleFactor * std::fabs(frame.scale.y));
        }
        auto toScreen = [scaleFactor](const Rect& r) {
            return Rect{r.x * scaleFactor, r.y * scaleFactor, r.w * scaleFactor, r.h * scaleFactor};
        };
        w.canvasRect = *shown;
        w.screenRect = toScreen(*shown);
        w.hitRect = w.screenRect;
        if (const HitArea* hit = obj.GetComponent<HitArea>(); hit && hit->enabled()) {
            // The area grows from the unclipped rectangle and is cut afterwards, so it does not
            // reach past the mask's edge.
            const Rect grown = hit->Grow(rect, scaleFactor);
            if (const std::optional<Rect> inside = clip ? Intersection(grown, *clip) : std::optional<Rect>(grown))
                w.hitRect = toScreen(*inside);
        }
        w.interactable = TakesPointer(obj);
        if (const Selectable* sel = obj.GetComponent<Selectable>()) w.focused = sel->HasFocus();
        out.push_back(std::move(w));
    }
    // A mask on this object narrows the clip for its children only; its own entry above used the
    // clip from its ancestors. Nested masks leave their common part.
    std::optional<Rect> childClip = clip;
    if (const RectMask* mask = obj.GetComponent<RectMask>(); mask && mask->enabled())
        childClip = clip ? Intersection(rect, *clip) : std::optional<Rect>(rect);
    // Here an empty childClip means that this mask and the clip above do not overlap. Passed down,
    // it would read as no mask at all and the children would be listed whole.
    if (clip && !childClip) return;  // the mask shows nothing at all
    for (Transform* child : obj.transform().Children())
        Collect(child->gameObject(), frame, scaleFactor, path, childClip, out);
}

}  // namespace

// One answering component is enough. A Selectable that is not interactable is passed over, yet an
// enabled drag handler beside it on the same object still gives true.
bool TakesPointer(const GameObject& obj) {
    for (const auto& c : obj.Components()) {
        if (!c->enabled() || c->IsDestroyed()) continue;
        if (const auto* s = dynamic_cast<const Selectable*>(c.get())) {
            if (s->Interactable()) return true;
            continue;  // a disabled button does not answer, whatever it implements
        }
        const Component* p = c.get();
        if (dynamic_cast<const IPointerDownHandler*>(p) || dynamic_cast<const IPointerUpHandler*>(p) ||
            dynamic_cast<const IPointerClickHandler*>(p) || dynamic_cast<const IBeginDragHandler*>(p) ||
            dynamic_cast<const IDragHandler*>(p) || dynamic_cast<const IEndDragHandler*>(p))
            return true;
    }
    return false;
}

std::vector<VisibleWidget> ListVisibleWidgets(const Scene& scene) {
    std::vector<VisibleWidget> out;
    for (Canvas* canvas : Canvas::RootCanvases(scene)) {
        const GameObject& root = canvas->gameObject();
        const RectTransform* rt = root.GetComponent<RectTransform>();
        if (!rt || root.IsDestroyed()) continue;
        const RectTransform::Frame frame = rt->ComputeFrame(true);
        const float k = canvas->ScaleFactor();
        const std::string path = PathOf(root);
        // The walk starts at the children, so the canvas object gets no entry itself, though its
        // name begins or continues their paths.
        for (Transform* child : root.transform().Children())
            Collect(child->gameObject(), frame, k, path, std::nullopt, out);
    }
    return out;
}

}  // namespace eng::ui
