#include "scenes/GameSceneRegistry.h"

#include "ads/GoogleAdController.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "levels/GameScenes.h"
#include "play/GameActions.h"
#include "play/GameContext.h"
#include "scenes/EditorEditScene.h"
#include "scenes/EditorMenuScene.h"
#include "scenes/InterstitialAdScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/PlayScene.h"
#include "scenes/SceneChange.h"
#include "scenes/ScreenMusic.h"
#include "scenes/ServiceAdapters.h"

namespace tg {

void RegisterGameScenes(eng::Engine& engine, GameContext& context) {
    GameActions::Define();
    // The screens change through the engine; their reports go to the game's analytics and
    // their ad calls to the advertising controller, unless the caller gave the context its
    // own. Without an advertising service the screens make no ad calls at all.
    static SceneChange engineScenes;
    context.SetScenes(&engineScenes);
    static ProgramAnalytics analytics;
    if (!context.HasAnalytics()) context.SetAnalytics(&analytics);
    static ProgramAds ads;
    if (!context.HasAds() && GoogleAdController::Client()) context.SetAds(&ads);
    // Each screen starts its music (crossfading from the last screen's) as it is built.
    auto with = [&context](const char* name, void (*build)(eng::Scene&, GameContext&)) {
        return [&context, name, build](eng::Scene& scene) {
            if (name) PlayScreenMusic(name, context.Play());
            build(scene, context);
        };
    };
    engine.RegisterScene(GameScenes::MAIN_MENU, with(GameScenes::MAIN_MENU, &MainMenuScene::Build));
    engine.RegisterScene(GameScenes::PLAY, with(GameScenes::PLAY, &PlayScene::Build));
    engine.RegisterScene(GameScenes::INTERSTITIAL_AD, with(nullptr, &InterstitialAdScene::Build));
    engine.RegisterScene(GameScenes::EDITOR_MENU, with(GameScenes::EDITOR_MENU, &EditorMenuScene::Build));
    engine.RegisterScene(GameScenes::EDITOR_EDIT, with(GameScenes::EDITOR_EDIT, &EditorEditScene::Build));
}

}  // namespace tg
