#pragma once
// The widgets the editor's two screens are made of: nodes placed in their parent, pictures,
// labels, palette buttons with a selection frame, text buttons, and panels that group them.
#include <string>

#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace eng {
class GameObject;
class Scene;
class Transform;
namespace ui {
class Button;
class GridLayout;
class Image;
}  // namespace ui
}  // namespace eng

namespace tg {

struct EditorUi {
    static constexpr eng::Color kLabel{1, 1, 1, 1};
    static constexpr eng::Color kDarkLabel{0.06f, 0.08f, 0.2f, 1};  // on the light button picture
    static constexpr eng::Color kPanel{0.05f, 0.05f, 0.08f, 0.72f};

    eng::Scene& scene;

    // A UI object with anchors and pivot at one spot of the parent.
    eng::GameObject* Node(const std::string& name, eng::Transform* parent, eng::Vec2 spot = {0.5f, 0.5f},
                          eng::Vec2 position = {0, 0}, eng::Vec2 size = {64, 64}) const;
    eng::GameObject* Stretched(const std::string& name, eng::Transform* parent) const;
    static eng::ui::Image* Picture(eng::GameObject* o, const std::string& sprite, eng::Color color = {1, 1, 1, 1},
                                   bool takesHits = true);
    static eng::ui::Text* Label(eng::GameObject* o, const std::string& text, float size, eng::ui::TextAnchor align,
                                eng::Color color = kLabel);
    // A square button: a stone panel (or a plain one), a centred icon, and a hidden frame that
    // shows while the button is selected. The icon fills iconShare of the button.
    eng::ui::Button* PaletteButton(const std::string& name, eng::Transform* parent, const std::string& icon,
                                   bool stoneBackground, float iconShare, eng::GameObject** selectionMark,
                                   eng::ui::Image** iconOut = nullptr) const;
    // A wide button with a caption on the light button picture.
    eng::ui::Button* TextButton(const std::string& name, eng::Transform* parent, const std::string& caption,
                                float fontSize) const;
    // A group of widgets on a dark panel that takes the pointer (nothing under it is painted);
    // its children are laid out by the returned grid.
    eng::ui::GridLayout* Group(const std::string& name, eng::Transform* parent) const;
};

}  // namespace tg
