#include "scenes/InterstitialAdScene.h"

#include "ads/GoogleAdController.h"
#include "ads/InterstitialAdSceneController.h"
#include "analytics/GameAnalytics.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "levels/GameScenes.h"
#include "play/GameContext.h"

namespace tg {

InterstitialAdSceneController* InterstitialAdScene::BuildObjects(eng::Scene& scene, GameContext& context) {
    // First, so that it is awake before the stop looks for it.
    GoogleAdController* ads = GoogleAdController::Ensure(scene);
    scene.CreateObject("EventSystem")->AddComponent<eng::ui::PointerEvents>();

    eng::GameObject* canvas = scene.CreateObject("Canvas");
    canvas->AddComponent<eng::ui::RectTransform>();
    canvas->AddComponent<eng::ui::Canvas>();
    eng::GameObject* bg = scene.CreateObject("Background", &canvas->transform());
    bg->AddComponent<eng::ui::RectTransform>()->Stretch();
    auto* img = bg->AddComponent<eng::ui::Image>();
    img->color = {0.04f, 0.04f, 0.08f, 1};
    img->raycastTarget = false;
    eng::GameObject* line = scene.CreateObject("WaitingText", &canvas->transform());
    auto* rt = line->AddComponent<eng::ui::RectTransform>();
    rt->SetAnchorsAndPivot({0.5f, 0.5f});
    rt->sizeDelta = {600, 60};
    auto* text = line->AddComponent<eng::ui::Text>();
    text->text = "one moment...";
    text->fontSize = 30;
    text->alignment = eng::ui::TextAnchor::MiddleCenter;
    text->color = {0.7f, 0.7f, 0.75f, 1};

    auto* stop = scene.CreateObject("InterstitialAdSceneController")->AddComponent<InterstitialAdSceneController>();
    stop->Ads = ads;
    stop->Play = &context.Play();
    stop->MainMenuScene = GameScenes::MAIN_MENU;
    stop->EditorEditScene = GameScenes::EDITOR_EDIT;
    stop->LoadScene = [&context](const std::string& name) { context.Scenes().LoadScene(name); };
    stop->ReportScreen = [&context] { context.Analytics().SetCurrentScreen(GameAnalytics::Screens::AD_INTER); };
    return stop;
}

void InterstitialAdScene::Build(eng::Scene& scene, GameContext& context) { BuildObjects(scene, context); }

}  // namespace tg
