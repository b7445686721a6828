#include "scenes/GameSceneRegistry.h"

#include "engine/Engine.h"
#include "scenes/EditorEditScene.h"
#include "scenes/EditorMenuScene.h"
#include "scenes/InterstitialAdScene.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneNames.h"

namespace tg {

void RegisterGameScenes(eng::Engine& engine) {
    // The menus join here as they are built.
    engine.RegisterScene(SceneNames::PLAY, &PlayScene::Build);
    engine.RegisterScene(SceneNames::INTERSTITIAL_AD, &InterstitialAdScene::Build);
    engine.RegisterScene(SceneNames::EDITOR_MENU, &EditorMenuScene::Build);
    engine.RegisterScene(SceneNames::EDITOR_EDIT, &EditorEditScene::Build);
}

}  // namespace tg
