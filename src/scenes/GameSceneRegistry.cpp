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
#include "scenes/ScreenMusic.h"

namespace tg {

void RegisterGameScenes(eng::Engine& engine, GameContext& context) {
    GameActions::Define();
    // The screens change through the engine; the play screen's reports go to the game's
    // analytics unless the caller gave the context its own.
    static SceneChange engineScenes;
    context.SetScenes(&engineScenes);
    static PlayAnalytics analytics;
    if (!context.HasAnalytics()) context.SetAnalytics(&analytics);
    // Each screen starts its music (crossfading from the last screen's) as it is built.
    auto with = [&context](const char* name, void (*build)(eng::Scene&, GameContext&)) {
        return [&context, name, build](eng::Scene& scene) {
            PlayScreenMusic(name, context.Play());
            build(scene, context);
        };
    };
    engine.RegisterScene(SceneNames::MAIN_MENU, with(SceneNames::MAIN_MENU, &MainMenuScene::Build));
    engine.RegisterScene(SceneNames::PLAY, with(SceneNames::PLAY, &PlayScene::Build));
    engine.RegisterScene(SceneNames::INTERSTITIAL_AD, &InterstitialAdScene::Build);
    engine.RegisterScene(SceneNames::EDITOR_MENU, with(SceneNames::EDITOR_MENU, &EditorMenuScene::Build));
    engine.RegisterScene(SceneNames::EDITOR_EDIT, with(SceneNames::EDITOR_EDIT, &EditorEditScene::Build));
}

}  // namespace tg
