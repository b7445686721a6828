#pragma once
// Builds the "main menu" screen: the title, the strip of pack pages, the buttons of the editor,
// the leaderboard, the options, the about panel and quitting, the panels over it (reward,
// about, signing in, options) and the question before quitting. The keys start on the next
// level to play. A wide screen shows the buttons top right and the strip below;
// a tall one the title on top, the strip in the middle and the buttons along the bottom.
#include "scenes/AboutPanelBuilder.h"
#include "scenes/MainMenuPanels.h"
#include "scenes/OptionsPanelBuilder.h"

namespace eng {
class GameObject;
class Scene;
namespace ui {
class Button;
class Canvas;
class FocusNavigator;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class ConfirmDialog;
class ShapeLayout;
class GameContext;
class MainMenuController;
class PacksPanel;
struct GameGlobalsInfo;
struct MainMenuData;

class MainMenuScene {
public:
    struct Objects {
        MainMenuController* controller = nullptr;
        eng::ui::Text* diamondTotal = nullptr;
        PacksPanel* packs = nullptr;
        eng::ui::Canvas* canvas = nullptr;
        ShapeLayout* layout = nullptr;
        eng::ui::Button* editorButton = nullptr;
        eng::ui::Button* leaderboardButton = nullptr;
        eng::ui::Button* optionsButton = nullptr;
        eng::ui::Button* aboutButton = nullptr;
        eng::ui::Button* exitButton = nullptr;
        OptionsPanelObjects options;
        AboutPanelObjects about;
        RewardPanelObjects reward;
        eng::GameObject* waitForSignIn = nullptr;
        ConfirmDialog* quitQuestion = nullptr;
        eng::ui::FocusNavigator* navigator = nullptr;
    };

    // The scene builder registered under "main menu".
    static void Build(eng::Scene& scene, GameContext& context);
    static Objects BuildObjects(eng::Scene& scene, GameContext& context, const GameGlobalsInfo& info,
                                const MainMenuData& data);
};

}  // namespace tg
