#include "scenes/GameSceneRegistry.h"

#include "engine/Engine.h"
#include "scenes/InterstitialAdScene.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneNames.h"

namespace tg {

void RegisterGameScenes(eng::Engine& engine) {
    // The menus and the editor join here as they are built.
    engine.RegisterScene(SceneNames::PLAY, &PlayScene::Build);
    engine.RegisterScene(SceneNames::INTERSTITIAL_AD, &InterstitialAdScene::Build);
}

}  // namespace tg
