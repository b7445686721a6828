#pragma once
// The parts of an object the interface's walks read at every frame (drawing, layout, hits):
// its rectangle, its canvas, its mask, its scales animated for show and its graphics. Found once and kept
// with the object until a component is added or destroyed, instead of a cast of each of its
// components at every walk.
#include <vector>

namespace eng {
class Component;
class GameObject;
}  // namespace eng

namespace eng::ui {

class Canvas;
class Graphic;
class IAnimatedScale;
class RectMask;
class RectTransform;

struct UiParts {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    RectMask* mask = nullptr;
    struct Animated {
        const IAnimatedScale* scale;
        const Component* component;
    };
    std::vector<Animated> animated;
    std::vector<Graphic*> graphics;

    static const UiParts& Of(const GameObject& obj);
};

}  // namespace eng::ui
