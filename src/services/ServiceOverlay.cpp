#include "services/ServiceOverlay.h"

#include "engine/AssetRefs.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/FitInParent.h"
#include "ui/UiStyle.h"
#include "ui/WidgetKit.h"

namespace tg {

using eng::GameObject;
using eng::Vec2;
using eng::ui::RectTransform;

ServiceOverlay ServiceOverlay::Build(eng::Scene& scene, const std::string& name, const std::string& titleText,
                                     Vec2 panelSize) {
    const WidgetKit kit{scene};
    ServiceOverlay o;
    eng::ui::Canvas* canvas = kit.RootCanvas(name, UiStyle::SERVICE_VIEW_ORDER);
    o.root = &canvas->gameObject();
    // A phone held upright lays out across its width, in units a finger can hit; the panel
    // shrinks whole onto a screen narrower than it.
    canvas->turnForPortrait = true;
    canvas->minUnitDp = UiStyle::PHONE_UNIT_DP;

    GameObject* backdrop = kit.Backdrop(name + "Backdrop", &o.root->transform(), {0.02f, 0.02f, 0.05f, 0.92f});

    GameObject* panel = kit.Node(name + "Panel", &o.root->transform(), {0.5f, 0.5f}, {0, 0}, panelSize);
    WidgetKit::Picture(panel, eng::SpriteRef("ui_panel_dark"))->preserveAspect = false;
    panel->AddComponent<FitInParent>();
    o.panel = &panel->transform();

    // Clear of the close button on its right, and of the first label under it.
    GameObject* title = kit.Node(name + "Title", o.panel, {0.5f, 1}, {0, -24}, {panelSize.x - 208, 80});
    o.title = WidgetKit::Label(title, titleText, 64, eng::ui::TextAnchor::MiddleCenter, UiStyle::GOLD);

    GameObject* close = kit.Node(name + "CloseButton", o.panel, {1, 1}, {-16, -16}, {80, 80});
    WidgetKit::Picture(close, "", {0, 0, 0, 0}, true);  // the whole square takes the touch
    GameObject* icon = kit.Node(name + "CloseButton icon", &close->transform(), {0.5f, 0.5f}, {0, 0}, {72, 72});
    o.closeButton = WidgetKit::MakeButton(
        close, WidgetKit::Picture(icon, eng::SpriteRef("ui_close_icon"), eng::Color::White(), false));
    GameObject* root = o.root;
    o.closeButton->onClick.AddListener([root] { GameObject::Destroy(root); });
    // The back key closes it as the close button does.
    if (auto* scope = backdrop->GetComponent<eng::ui::FocusScope>())
        scope->onBack = [root] { GameObject::Destroy(root); };
    WidgetKit::FocusFirst(backdrop, o.closeButton);
    return o;
}

eng::ui::Text* ServiceOverlay::AddLabel(const std::string& name, const std::string& text, Vec2 position, Vec2 size,
                                        float fontSize, eng::Color color) const {
    GameObject* o = WidgetKit{root->GetScene()}.Node(name, panel, {0.5f, 0.5f}, position, size);
    return WidgetKit::Label(o, text, fontSize, eng::ui::TextAnchor::MiddleCenter, color);
}

void ServiceOverlay::Close() const {
    // Does nothing for an overlay that was never built or whose root is already destroyed, so it
    // may follow a press of the close button.
    if (root && !root->IsDestroyed()) GameObject::Destroy(root);
}

}  // namespace tg
