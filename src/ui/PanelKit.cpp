/*
 * Joins the widget factory to a ShapeLayout, so a widget made here is handed over with its wide
 * and tall forms as it is created. The methods are const because they change the scene and the
 * layout, not the kit, which holds only pointers to these; copies of a kit therefore feed the same
 * layout.
 */
#include "ui/PanelKit.h"

#include "engine/AssetRefs.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tg {

using eng::GameObject;
using eng::ui::RectTransform;

PanelKit PanelKit::OnCanvasOfItsOwn(eng::Scene& scene, const std::string& name, int sortingOrder) {
    const WidgetKit ui{scene};
    eng::ui::Canvas* canvas = ui.RootCanvas(name, sortingOrder);
    auto* layout = canvas->gameObject().AddComponent<ShapeLayout>();
    // Set before any widget is added: with a canvas the layout can tell its shape and place each
    // entry at once.
    layout->Canvas = canvas;
    return PanelKit{ui, layout, &canvas->transform()};
}

GameObject* PanelKit::Placed(const std::string& name, eng::Transform* parent, Place wide, Place tall) const {
    GameObject* o = ui.Node(name, parent);
    layout->Add(RectTransform::Of(*o), wide, tall);
    return o;
}

eng::ui::Text* PanelKit::Text(eng::ui::Text* label, float wideSize, float tallSize) const {
    layout->AddText(label, wideSize, tallSize);
    return label;
}

GameObject* PanelKit::Backdrop(const std::string& name) const { return ui.Backdrop(name, canvas); }

eng::Transform* PanelKit::Box(const std::string& name, GameObject* parent, eng::Vec2 wide, eng::Vec2 tall) const {
    // Anchors and pivot sit at the centre with no offset in both shapes, so a switch changes only
    // the box's size.
    GameObject* o = Placed(name, &parent->transform(), Place::At({0.5f, 0.5f}, {0, 0}, wide),
                           Place::At({0.5f, 0.5f}, {0, 0}, tall));
    ui.Framed(o);
    return &o->transform();
}

eng::ui::Button* PanelKit::Button(const std::string& name, const std::string& caption, eng::Transform* parent,
                                  Place wide, Place tall, const std::function<void()>& click, float wideFont,
                                  float tallFont) const {
    // The caption starts at the wide size; registering it below sets the size for the current
    // shape.
    eng::ui::Button* b = ui.TextButton(name, parent, caption, wideFont);
    layout->Add(RectTransform::Of(b->gameObject()), wide, tall);
    if (auto* label = b->gameObject().GetComponentInChildren<eng::ui::Text>(true)) Text(label, wideFont, tallFont);
    // Calling an empty std::function throws, so a missing click is never registered.
    if (click) b->onClick.AddListener(click);
    return b;
}

}  // namespace tg
