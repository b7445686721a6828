#pragma once
// Builds the "editor - edit" screen: the camera (scaler and follower) looking at the edited
// tile map, the mock entities' root and the camera marker; and the UI: the touch area over the
// map, the title, the four counters, the play button with its tint and the reason the level
// cannot be played, the exit button, the palette of tiles, tools and undo and redo, the four
// entity panels with their tabs, and the delete dialog. Wide and tall screens get their own
// arrangement of the same widgets.
#include "editor/EditorContext.h"
#include "scenes/EditorSceneData.h"

namespace eng {
class Camera;
class GameObject;
class Scene;
class TileMap;
namespace ui {
class Button;
class Canvas;
}  // namespace ui
}  // namespace eng

namespace tg {

class GameContext;

class ShapeLayout;
class LevelEditorController;
class MapTouchZone;
class OrthoCameraScaler;
class OrthoCameraSmoothFollow;

class EditorEditScene {
public:
    // What the builder made, for the tests and the keyboard shortcuts.
    struct Objects {
        LevelEditorController* controller = nullptr;
        eng::TileMap* tileMap = nullptr;
        eng::Camera* camera = nullptr;
        OrthoCameraScaler* cameraScaler = nullptr;
        OrthoCameraSmoothFollow* cameraFollow = nullptr;
        MapTouchZone* touchZone = nullptr;
        eng::ui::Canvas* canvas = nullptr;
        ShapeLayout* layout = nullptr;
        eng::ui::Button* playButton = nullptr;
        eng::ui::Button* exitButton = nullptr;
        eng::ui::Button* undoButton = nullptr;
        eng::ui::Button* redoButton = nullptr;
        eng::ui::Button* centreButton = nullptr;
        eng::GameObject* deleteDialog = nullptr;
        eng::ui::Button* deleteConfirmButton = nullptr;
        eng::ui::Button* deleteCancelButton = nullptr;
    };

    // The scene builder registered under "editor - edit".
    static void Build(eng::Scene& scene, GameContext& context);
    static Objects BuildObjects(eng::Scene& scene, const EditorContext& context, const EditorSceneData& data);
};

}  // namespace tg
