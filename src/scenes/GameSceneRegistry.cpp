#include "scenes/GameSceneRegistry.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "play/GameActions.h"
#include "play/GameContext.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneChange.h"
#include "scenes/SceneNames.h"

namespace tg {

void RegisterGameScenes(eng::Engine& engine, GameContext& context) {
    GameActions::Define();
    // The screens change through the engine.
    static SceneChange engineScenes;
    context.SetScenes(&engineScenes);
    // The menus, the interstitial stop and the editor join here as they are built.
    engine.RegisterScene(SceneNames::PLAY, [&context](eng::Scene& scene) { PlayScene::Build(scene, context); });
}

}  // namespace tg
