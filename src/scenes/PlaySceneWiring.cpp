// The one place that knows how the play screen's objects meet its controller: the context,
// the HUD's widgets, the sounds and sprites, the buttons bound to its operations, and the
// question the exit button asks.
#include <memory>

#include "ads/GoogleAdController.h"
#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "menus/OptionsPanel.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "scenes/OptionsPanelBuilder.h"
#include "scenes/PlayKeys.h"
#include "scenes/PlayScene.h"
#include "scenes/ServiceAdapters.h"
#include "ui/ClickSound.h"
#include "ui/ConfirmDialog.h"

namespace tg {

namespace {

// The exit button asks first while leaving would lose the run, and a hero still playing waits
// for the answer; STAY (or back) gives the game back as it was.
void WireLeaveQuestion(GameController* gc, eng::ui::Button* exit, const std::function<void()>& click) {
    ConfirmDialog* question = ConfirmDialog::Build(gc->gameObject().GetScene(), "LeaveLevelQuestion",
                                                   {"Leave the level? The run is lost.", "LEAVE", "STAY"}, click);
    auto pausedToAsk = std::make_shared<bool>(false);
    exit->onClick.AddListener([gc, question, pausedToAsk] {
        if (!gc->RunWouldBeLost()) {
            gc->OnExitClicked();
            return;
        }
        *pausedToAsk = gc->Run().RunOutcome() == LevelRun::Outcome::PLAYING && !gc->IsPaused();
        if (*pausedToAsk) gc->PauseGame(true);
        question->Ask();
    });
    question->OnConfirm = [gc] { gc->OnExitClicked(); };
    question->OnCancel = [gc, pausedToAsk] {
        if (*pausedToAsk) gc->PauseGame(false);
    };
}

}  // namespace

void WirePlayController(const PlayScene::Objects& o, GameContext& context) {
    GameController* gc = o.controller;
    gc->UseContext(context);
    Cave& cave = gc->GetCave();
    cave.Refs = context.Catalogue();
    cave.EntitiesRoot = o.entitiesRoot;
    cave.DigTileAnimTemplate = cave.Effects().OneShotEffect("dig_fx");
    PlayHud& hud = gc->Hud();
    hud.Widgets = o.hud;
    hud.Layout().Sprites = &context.Sprites();
    gc->Options().CameraScaler = o.cameraScaler;
    gc->Options().FpsMonitor = o.fpsMonitor;
    // The main menu's options panel, over the play screen: its events reach the applier.
    eng::Scene& scene = gc->gameObject().GetScene();
    const std::function<void()> click = MakeClickSound(scene, &context.Options().SfxVolume);
    const OptionsPanelObjects options = BuildOptionsPanel(scene, context.Options(), click);
    hud.Widgets.OptionsPanel = &options.panel->gameObject();
    gc->Options().PanelEvents = options.panel;
    if (o.keys) o.keys->OptionsOkButton = options.okButton;
    if (o.hud.CameraFollow)
        o.hud.CameraFollow->DraggingExclusionZones.push_back(eng::ui::RectTransform::Of(options.panel->gameObject()));
    // Without an advertising service the play screen makes no ad calls at all.
    if (GoogleAdController::Ensure(gc->gameObject().GetScene()))
        gc->gameObject().AddComponent<PlayAdService>()->ServeFor(context);

    LevelRun& run = gc->Run();
    run.TimerAlarmSfx = eng::AudioClips::Get(eng::ClipRef("timer_alarm"));
    run.GameOverSfx = eng::AudioClips::Get(eng::ClipRef("game_over"));
    run.LevelWonSfx = eng::AudioClips::Get(eng::ClipRef("level_won"));
    hud.PauseGameIcon = eng::SpriteRef("ui_pause_icon");
    hud.UnpauseGameIcon = eng::SpriteRef("ui_unpause_icon");

    const PlayHudWidgets& w = o.hud;
    if (click)
        for (eng::ui::Button* b : {w.TryAgainButton, w.ContinueButton, w.RewardedVideoExtraLifeButton, w.ReplayButton,
                                   w.NextLevelButton, w.PauseButton, o.optionsButton, w.ExitButton})
            b->onClick.AddListener(click);
    w.TryAgainButton->onClick.AddListener([gc] { gc->OnTryAgainClicked(); });
    w.ContinueButton->onClick.AddListener([gc] { gc->OnContinueClicked(); });
    w.ReplayButton->onClick.AddListener([gc] { gc->OnReplayClicked(); });
    w.NextLevelButton->onClick.AddListener([gc] { gc->OnNextLevelClicked(); });
    w.RewardedVideoExtraLifeButton->onClick.AddListener([gc] { gc->OnPlayRewardedVideoForExtraLifeClicked(); });
    w.PauseButton->onClick.AddListener([gc] { gc->OnPauseClicked(); });
    o.optionsButton->onClick.AddListener([gc] { gc->OnOptionsClicked(); });
    WireLeaveQuestion(gc, w.ExitButton, click);
}

}  // namespace tg
