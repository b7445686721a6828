#pragma once
// Builds the "play" screen: the tile map and the play controller, the entities root, the
// camera (scaler and follower), the exit arrow, and the UI: heads-up display, on-screen
// joystick and buttons, pause and options buttons, end-of-run buttons and banners, and the
// frame-rate line. Object names are those the controller and the hero look up.
#include <functional>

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

class GameController;
class OffscreenTarget2DArrow;
class OrthoCameraScaler;
class OrthoCameraSmoothFollow;

class PlayScene {
public:
    // What the builder made, for wiring the controller's settings.
    struct Objects {
        GameController* controller = nullptr;
        eng::TileMap* tileMap = nullptr;
        eng::Transform* entitiesRoot = nullptr;
        eng::Camera* camera = nullptr;
        OrthoCameraScaler* cameraScaler = nullptr;
        OrthoCameraSmoothFollow* cameraFollow = nullptr;
        OffscreenTarget2DArrow* exitArrow = nullptr;

        eng::ui::RectTransform* hudGroup = nullptr;
        eng::ui::Text* diamondsCollectedText = nullptr;
        eng::ui::Text* livesText = nullptr;
        eng::ui::Text* levelTitleText = nullptr;
        eng::ui::Text* timerText = nullptr;
        eng::ui::Joystick* joystick = nullptr;
        eng::ui::RectTransform* inputButtonsGroup = nullptr;
        eng::ui::Button* pauseButton = nullptr;
        eng::ui::Image* pauseButtonImage = nullptr;
        eng::ui::Button* optionsButton = nullptr;
        eng::ui::Button* tryAgainButton = nullptr;
        eng::ui::Button* continueButton = nullptr;
        eng::ui::Text* continueButtonText = nullptr;
        eng::ui::Button* rewardedVideoExtraLifeButton = nullptr;
        eng::GameObject* gameOverDisplay = nullptr;
        eng::GameObject* levelWonDisplay = nullptr;
        eng::GameObject* perfectWinDisplay = nullptr;
        eng::GameObject* gamePausedDisplay = nullptr;
        eng::ui::Text* fpsText = nullptr;
    };

    // The scene builder registered under "play".
    static void Build(eng::Scene& scene);
    static Objects BuildObjects(eng::Scene& scene);

    // Called at the end of every build (a new level run starts): the window's recorder
    // listens here.
    static inline std::function<void()> OnBuilt;
};

// Hands the built objects to the play controller's settings and its buttons to its
// operations (PlaySceneWiring.cpp).
void WirePlayController(const PlayScene::Objects& objects);

}  // namespace tg
