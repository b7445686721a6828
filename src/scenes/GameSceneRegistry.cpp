#include "scenes/GameSceneRegistry.h"

#include "engine/Engine.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneNames.h"

namespace tg {

void RegisterGameScenes(eng::Engine& engine) {
    // The menus, the interstitial stop and the editor join here as they are built.
    engine.RegisterScene(SceneNames::PLAY, &PlayScene::Build);
}

}  // namespace tg
