#include "engine/ui/VisibleWidgets.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace eng::ui {

namespace {

std::string PathOf(const GameObject& obj) {
    std::string path = obj.Name();
    for (const Transform* t = obj.transform().Parent(); t; t = t->Parent()) path = t->gameObject().Name() + "/" + path;
    return path;
}

// Walks the tree below a canvas top-down, each frame computed once from its parent's.
void Collect(const GameObject& obj, const RectTransform::Frame& parentFrame, float scaleFactor,
             const std::string& parentPath, std::vector<VisibleWidget>& out) {
    if (!obj.ActiveSelf() || obj.IsDestroyed()) return;
    const RectTransform* rt = obj.GetComponent<RectTransform>();
    if (!rt) return;  // not laid out, so nothing below it is shown either
    const RectTransform::Frame frame = rt->FrameIn(parentFrame, true);
    VisibleWidget w;
    w.path = parentPath + "/" + obj.Name();
    if (const Text* text = obj.GetComponent<Text>(); text && text->enabled()) w.text = text->text;
    w.canvasRect = RectTransform::CanvasRectOf(frame);
    w.screenRect = {w.canvasRect.x * scaleFactor, w.canvasRect.y * scaleFactor, w.canvasRect.w * scaleFactor,
                    w.canvasRect.h * scaleFactor};
    w.interactable = TakesPointer(obj);
    out.push_back(std::move(w));
    const std::string path = out.back().path;
    for (Transform* child : obj.transform().Children()) Collect(child->gameObject(), frame, scaleFactor, path, out);
}

}  // namespace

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
        for (Transform* child : root.transform().Children()) Collect(child->gameObject(), frame, k, path, out);
    }
    return out;
}

}  // namespace eng::ui
