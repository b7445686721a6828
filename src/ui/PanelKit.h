#pragma once
// What the menus' screens and panels are made of: the kit's widgets, each placed one way on
// a wide screen and another on a tall one (ShapeLayout), modal panels on a backdrop that
// takes every touch meant for the screen below, and buttons that click.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "ui/ShapeLayout.h"
#include "ui/WidgetKit.h"

namespace eng {
class GameObject;
class Scene;
class Transform;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

struct PanelKit {
    using Place = ShapeLayout::Place;

    WidgetKit ui;
    ShapeLayout* layout = nullptr;
    eng::Transform* canvas = nullptr;

    // A root canvas of that name and sorting order (UiStyle's), with a layout of its own.
    static PanelKit OnCanvasOfItsOwn(eng::Scene& scene, const std::string& name, int sortingOrder);

    // A UI object placed by the layout.
    eng::GameObject* Placed(const std::string& name, eng::Transform* parent, Place wide, Place tall) const;
    // The label's size follows the shape too.
    eng::ui::Text* Text(eng::ui::Text* label, float wideSize, float tallSize) const;
    // A full-screen dimmed object on the canvas that swallows the touches under it.
    eng::GameObject* Backdrop(const std::string& name) const;
    // The panel's framed box in the middle of parent, of the shape's size.
    eng::Transform* Box(const std::string& name, eng::GameObject* parent, eng::Vec2 wide, eng::Vec2 tall) const;
    // A text button, placed, its caption sized by the shape, clicking (click may be empty).
    eng::ui::Button* Button(const std::string& name, const std::string& caption, eng::Transform* parent, Place wide,
                            Place tall, const std::function<void()>& click, float wideFont = 30,
                            float tallFont = 22) const;
};

}  // namespace tg
