#include "services/ServiceOverlay.h"

#include "engine/AssetRefs.h"
#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/UiStyle.h"

namespace tg {

using eng::GameObject;
using eng::Vec2;
using eng::ui::RectTransform;

namespace {

GameObject* Node(eng::Scene& scene, const std::string& name, eng::Transform* parent, Vec2 spot, Vec2 position,
                 Vec2 size) {
    GameObject* o = scene.CreateObject(name, parent);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetAnchorsAndPivot(spot);
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

eng::ui::Image* Picture(GameObject* o, const std::string& sprite, eng::Color color, bool takesHits) {
    auto* img = o->AddComponent<eng::ui::Image>();
    img->sprite = sprite;
    img->color = color;
    img->raycastTarget = takesHits;
    return img;
}

}  // namespace

ServiceOverlay ServiceOverlay::Build(eng::Scene& scene, const std::string& name, const std::string& titleText,
                                     Vec2 panelSize) {
    ServiceOverlay o;
    o.root = scene.CreateObject(name);
    o.root->AddComponent<RectTransform>();
    auto* canvas = o.root->AddComponent<eng::ui::Canvas>();
    canvas->sortingOrder = UiStyle::SERVICE_VIEW_ORDER;
    // A phone held upright fits the panel across its width instead of its height.
    if (eng::Screen::height > eng::Screen::width) canvas->matchWidthOrHeight = 0;

    GameObject* backdrop = scene.CreateObject(name + "Backdrop", &o.root->transform());
    backdrop->AddComponent<RectTransform>()->Stretch();
    Picture(backdrop, "", {0.02f, 0.02f, 0.05f, 0.92f}, true);

    GameObject* panel = Node(scene, name + "Panel", &o.root->transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
    Picture(panel, eng::SpriteRef("ui_panel_dark"), eng::Color::White(), true);
    o.panel = &panel->transform();

    // Clear of the close button on its right, and of the first label under it.
    GameObject* title = Node(scene, name + "Title", o.panel, {0.5f, 1}, {0, -24}, {panelSize.x - 208, 80});
    o.title = title->AddComponent<eng::ui::Text>();
    o.title->text = titleText;
    o.title->fontSize = 64;
    o.title->alignment = eng::ui::TextAnchor::MiddleCenter;
    o.title->color = {1, 0.85f, 0.25f, 1};

    GameObject* close = Node(scene, name + "CloseButton", o.panel, {1, 1}, {-16, -16}, {80, 80});
    Picture(close, "", {0, 0, 0, 0}, true);  // the whole square takes the touch
    o.closeButton = close->AddComponent<eng::ui::Button>();
    GameObject* icon = Node(scene, name + "CloseButton icon", &close->transform(), {0.5f, 0.5f}, {0, 0}, {72, 72});
    eng::ui::Image* iconImage = Picture(icon, eng::SpriteRef("ui_close_icon"), eng::Color::White(), false);
    iconImage->preserveAspect = true;
    o.closeButton->targetGraphic = iconImage;
    GameObject* root = o.root;
    o.closeButton->onClick.AddListener([root] { GameObject::Destroy(root); });
    return o;
}

eng::ui::Text* ServiceOverlay::AddLabel(const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                                        float fontSize, eng::Color color) const {
    GameObject* o = Node(root->GetScene(), name, panel, {0.5f, 0.5f}, position, size);
    auto* label = o->AddComponent<eng::ui::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->alignment = eng::ui::TextAnchor::MiddleCenter;
    label->color = color;
    return label;
}

void ServiceOverlay::Close() const {
    if (root && !root->IsDestroyed()) GameObject::Destroy(root);
}

}  // namespace tg
