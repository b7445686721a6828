/*
 * Hands the context the two adapters it works through, then gives the engine one build function
 * per scene name.
 */
#include "scenes/GameSceneRegistry.h"

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "play/GameActions.h"
#include "play/GameContext.h"
#include "scenes/EditorEditScene.h"
#include "scenes/EditorMenuScene.h"
#include "scenes/InterstitialAdScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayServiceAdapters.h"
#include "scenes/SceneChange.h"
#include "scenes/SceneNames.h"

namespace tg {

void RegisterGameScenes(eng::Engine& engine, GameContext& context) {
    GameActions::Define();
    // The screens change through the engine; the play screen's reports go to the game's
    // analytics unless the caller gave the context its own.
    static SceneChange engineScenes;
    // The adapters are function statics because the context receives their addresses, which must
    // stay valid after this function returns.
    context.SetScenes(&engineScenes);
    static PlayAnalytics analytics;
    if (!context.HasAnalytics()) context.SetAnalytics(&analytics);
    // Adapts a builder that also needs the context to the one-argument form the engine takes,
    // keeping only a reference to the context.
    auto with = [&context](void (*build)(eng::Scene&, GameContext&)) {
        return [&context, build](eng::Scene& scene) { build(scene, context); };
    };
    engine.RegisterScene(SceneNames::MAIN_MENU, with(&MainMenuScene::Build));
    engine.RegisterScene(SceneNames::PLAY, with(&PlayScene::Build));
    // This builder takes no context, so it is registered without the wrapper.
    engine.RegisterScene(SceneNames::INTERSTITIAL_AD, &InterstitialAdScene::Build);
    engine.RegisterScene(SceneNames::EDITOR_MENU, with(&EditorMenuScene::Build));
    engine.RegisterScene(SceneNames::EDITOR_EDIT, with(&EditorEditScene::Build));
}

}  // namespace tg
