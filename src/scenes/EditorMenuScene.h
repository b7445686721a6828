#pragma once
// Builds the "editor - menu" screen: the title, the grid of the twelve slot buttons (made by
// the menu controller from the slot button template) and the exit button; a wide screen shows
// two rows of six slots, a tall one four rows of three.
#include "editor/EditorContext.h"
#include "scenes/EditorSceneData.h"

namespace eng {
class Scene;
namespace ui {
class Button;
class Canvas;
class GridLayout;
}  // namespace ui
}  // namespace eng

namespace tg {

class GameContext;

class ShapeLayout;
class EditorMenuController;

class EditorMenuScene {
public:
    struct Objects {
        EditorMenuController* controller = nullptr;
        eng::ui::Canvas* canvas = nullptr;
        eng::ui::GridLayout* slotsGrid = nullptr;
        eng::ui::Button* exitButton = nullptr;
        ShapeLayout* layout = nullptr;
    };

    // The scene builder registered under "editor - menu".
    static void Build(eng::Scene& scene, GameContext& context);
    static Objects BuildObjects(eng::Scene& scene, const EditorContext& context, const EditorSceneData& data);
};

}  // namespace tg
