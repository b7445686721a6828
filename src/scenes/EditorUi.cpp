/*
 * Small factories from which the editor's screens put their widgets together. Node and Stretched
 * create objects with a rectangle; Picture and Label add a graphic to an object that exists; the
 * button and group makers combine these. Results are plain pointers to components in the scene,
 * and callers go on to adjust them.
 */
#include "scenes/EditorUi.h"

#include "engine/AssetRefs.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace tg {

using eng::GameObject;
using eng::ui::RectTransform;

GameObject* EditorUi::Node(const std::string& name, eng::Transform* parent, eng::Vec2 spot, eng::Vec2 position,
                           eng::Vec2 size) const {
    GameObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    // The spot serves as anchor and pivot alike: with {0, 1} the widget's top left corner is
    // placed relative to the parent's top left corner.
    rt->SetAnchorsAndPivot(spot);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

GameObject* EditorUi::Stretched(const std::string& name, eng::Transform* parent) const {
    GameObject* o = scene.CreateObject(name, parent);
    o->AddComponent<RectTransform>()->Stretch();
    return o;
}

eng::ui::Image* EditorUi::Picture(GameObject* o, const std::string& sprite, eng::Color color, bool takesHits) {
    auto* img = o->AddComponent<eng::ui::Image>();
    img->sprite = sprite;
    img->color = color;
    // Without a sprite the image is a plain coloured rectangle with no proportions to keep.
    // Callers whose sprite should fill its rectangle turn this off afterwards.
    img->preserveAspect = !sprite.empty();
    img->raycastTarget = takesHits;
    return img;
}

eng::ui::Text* EditorUi::Label(GameObject* o, const std::string& text, float size, eng::ui::TextAnchor align,
                               eng::Color color) {
    auto* t = o->AddComponent<eng::ui::Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = align;
    t->color = color;
    return t;
}

// Stacks a background, an icon and a selection mark, created in that order. The background is the
// button's target graphic, while icon and mark take no hits, so the pointer falls through to it.
// Both out pointers may be null.
eng::ui::Button* EditorUi::PaletteButton(const std::string& name, eng::Transform* parent, const std::string& icon,
                                         bool stoneBackground, float iconShare, GameObject** selectionMark,
                                         eng::ui::Image** iconOut) const {
    GameObject* o = Node(name, parent);
    eng::ui::Image* bg =
        stoneBackground ? Picture(o, eng::SpriteRef("ui_panel_dark")) : Picture(o, "", {0.16f, 0.17f, 0.24f, 0.95f});
    bg->preserveAspect = false;
    auto* button = o->AddComponent<eng::ui::Button>();
    button->targetGraphic = bg;
    GameObject* ic = Stretched(name + " icon", &o->transform());
    // The icon is centred by its anchors and scales with the button: a share of 0.8 spans 0.1 to
    // 0.9 of each side.
    RectTransform::Of(*ic)->SetAnchors({0.5f - iconShare / 2, 0.5f - iconShare / 2},
                                       {0.5f + iconShare / 2, 0.5f + iconShare / 2});
    eng::ui::Image* iconImage = Picture(ic, icon, {1, 1, 1, 1}, false);
    if (iconOut) *iconOut = iconImage;
    GameObject* mark = Stretched(name + " selected", &o->transform());
    // On a stretched rectangle sizeDelta is added to the parent's size, so the mark is 12 units
    // wider and taller than the button and shows around its edge.
    RectTransform::Of(*mark)->sizeDelta = {12, 12};
    Picture(mark, eng::SpriteRef("ui_editor_selection"), {1, 1, 1, 1}, false)->preserveAspect = false;
    // Hidden until the caller activates it through selectionMark.
    mark->SetActive(false);
    if (selectionMark) *selectionMark = mark;
    return button;
}

eng::ui::Button* EditorUi::TextButton(const std::string& name, eng::Transform* parent, const std::string& caption,
                                      float fontSize) const {
    GameObject* o = Node(name, parent);
    eng::ui::Image* img = Picture(o, eng::SpriteRef("ui_button_bg"));
    img->preserveAspect = false;
    auto* button = o->AddComponent<eng::ui::Button>();
    button->targetGraphic = img;
    // The caption is a child stretched over the whole button, so it stays centred at whatever size
    // the layout gives the button.
    Label(Stretched(name + " text", &o->transform()), caption, fontSize, eng::ui::TextAnchor::MiddleCenter, kDarkLabel);
    return button;
}

eng::ui::GridLayout* EditorUi::Group(const std::string& name, eng::Transform* parent) const {
    GameObject* o = Node(name, parent);
    // The panel takes hits itself, so a press in the gap between two cells lands on it and not on
    // what lies behind.
    Picture(o, "", kPanel, true);
    auto* grid = o->AddComponent<eng::ui::GridLayout>();
    grid->childAlignment = eng::ui::TextAnchor::MiddleCenter;
    // Columns, cell size and spacing are left unset here; EditorLayout::AddGrid is the way to
    // supply them for both shapes.
    return grid;
}

}  // namespace tg
