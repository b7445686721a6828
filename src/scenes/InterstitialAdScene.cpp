/*
 * Builds the stop's plain waiting screen and its controller, which is given what it needs from
 * outside: the advertising controller, the play state, two scene names and three callbacks. The
 * callbacks ask the context for its services when they are called, not while the screen is being
 * built.
 */
#include "scenes/InterstitialAdScene.h"

#include "ads/GoogleAdController.h"
#include "ads/InterstitialAdSceneController.h"
#include "analytics/GameAnalytics.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "levels/GameScenes.h"
#include "play/GameContext.h"
#include "play/LevelStarts.h"
#include "ui/WidgetKit.h"

namespace tg {

InterstitialAdSceneController* InterstitialAdScene::BuildObjects(eng::Scene& scene, GameContext& context) {
    // First, so that it is awake before the stop looks for it.
    GoogleAdController* ads = GoogleAdController::Ensure(scene);
    const WidgetKit kit{scene};
    kit.EventSystem();  // the ad over the stop answers the keys too
    eng::Transform* canvas = &kit.RootCanvas("Canvas")->transform();
    WidgetKit::Picture(kit.Stretched("Background", canvas), "", {0.04f, 0.04f, 0.08f, 1}, false);
    eng::GameObject* line = kit.Node("WaitingText", canvas, {0.5f, 0.5f}, {0, 0}, {600, 60});
    WidgetKit::Label(line, "one moment...", 30, eng::ui::TextAnchor::MiddleCenter, {0.7f, 0.7f, 0.75f, 1});

    auto* stop = scene.CreateObject("InterstitialAdSceneController")->AddComponent<InterstitialAdSceneController>();
    stop->Ads = ads;
    stop->Play = &context.Play();
    stop->MainMenuScene = GameScenes::MAIN_MENU;
    stop->EditorEditScene = GameScenes::EDITOR_EDIT;
    // This and the next two callbacks hold the context by reference, so it must outlive the stop's
    // controller.
    stop->LoadScene = [&context](const std::string& name) { context.Scenes().LoadScene(name); };
    stop->ReportScreen = [&context] { context.Analytics().SetCurrentScreen(GameAnalytics::Screens::AD_INTER); };
    // The result of StartChosen is passed back, so the controller learns how the start went.
    stop->StartChosenLevel = [&context] { return LevelStarts::StartChosen(context); };
    return stop;
}

// The returned controller is for callers that want to reach it; here the scene alone keeps it.
void InterstitialAdScene::Build(eng::Scene& scene, GameContext& context) { BuildObjects(scene, context); }

}  // namespace tg
