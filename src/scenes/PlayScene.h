#pragma once
// Builds the "play" screen: the tile map and the play controller, the entities root, the
// camera (scaler and follower), the exit arrow, and the UI: heads-up display, on-screen
// joystick and buttons, exit, options and pause buttons, the item hint, end-of-run buttons
// and banners, and the frame-rate line. Every widget the play HUD uses is handed to it
// here, never looked up; where each stands is the HUD layout's (play/PlayHudLayout).
#include "play/PlayHud.h"

namespace eng {
class Camera;
class GameObject;
class Scene;
class TileMap;
class Transform;
namespace ui {
class Button;
class Image;
class Joystick;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class FPSMonitor;
class GameContext;
class GameController;
class OrthoCameraScaler;
class PlayKeys;

class PlayScene {
public:
    // What the builder made, for wiring the controller's settings.
    struct Objects {
        GameController* controller = nullptr;
        eng::TileMap* tileMap = nullptr;
        eng::Transform* entitiesRoot = nullptr;
        eng::Camera* camera = nullptr;
        OrthoCameraScaler* cameraScaler = nullptr;
        FPSMonitor* fpsMonitor = nullptr;
        PlayHudWidgets hud;  // the HUD's widgets, the camera follower and the exit arrow
        eng::ui::Image* pauseButtonImage = nullptr;
        eng::ui::Button* optionsButton = nullptr;
        eng::ui::Button* exitButton = nullptr;
        eng::ui::Text* fpsText = nullptr;
        PlayKeys* keys = nullptr;
    };

    // The scene builder registered under "play", on the context's records and services.
    static void Build(eng::Scene& scene, GameContext& context);
    static Objects BuildObjects(eng::Scene& scene, GameContext& context);
};

// Hands the built objects and the context to the play controller and its buttons to its
// operations (PlaySceneWiring.cpp).
void WirePlayController(const PlayScene::Objects& objects, GameContext& context);

}  // namespace tg
