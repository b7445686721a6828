// The one place that knows the play controller's settings: hands it the objects the "play"
// builder made and binds the screen's buttons to its operations.
#include "ads/GoogleAdController.h"
#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "scenes/PlayScene.h"
#include "scenes/PlayServiceAdapters.h"
#include "scenes/SceneChange.h"
#include "world/GameController.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {

// Scene changes of the play controller go through the engine (or end the program when the
// screen asked for does not exist yet).
class EngineSceneChanger : public ISceneChanger {
public:
    void LoadScene(const std::string& name) override { SceneChange::Go(name); }
};

EngineSceneChanger g_sceneChanger;
PlayAnalytics g_analytics;

}  // namespace

void WirePlayController(const PlayScene::Objects& o) {
    GameController* gc = o.controller;
    gc->Refs = TilesAndEntities::Shared();
    gc->EntitiesRoot = o.entitiesRoot;
    gc->DigTileAnimTemplate = gc->OneShotEffect("dig_fx");
    gc->SceneChanger = &g_sceneChanger;
    gc->Analytics = &g_analytics;
    // Without an advertising service the play screen makes no ad calls at all.
    if (GoogleAdController::Ensure(gc->gameObject().GetScene()))
        gc->AdService = gc->gameObject().AddComponent<PlayAdService>();

    gc->HudGroup = o.hudGroup;
    gc->DiamondsCollectedText = o.diamondsCollectedText;
    gc->LivesText = o.livesText;
    gc->LevelTitleText = o.levelTitleText;
    gc->TimerText = o.timerText;
    gc->TimerAlarmSfx = eng::AudioClips::Get(eng::ClipRef("timer_alarm"));
    gc->InputJoystick = o.joystick;
    gc->InputButtonsGroup = o.inputButtonsGroup;
    gc->TryAgainButton = o.tryAgainButton;
    gc->ContinueButton = o.continueButton;
    gc->RewardedVideoExtraLifeButton = o.rewardedVideoExtraLifeButton;
    gc->ContinueButtonText = o.continueButtonText;
    gc->GameOverDisplay = o.gameOverDisplay;
    gc->LevelWonDisplay = o.levelWonDisplay;
    gc->PerfectWinDisplay = o.perfectWinDisplay;
    gc->GamePausedDisplay = o.gamePausedDisplay;
    gc->GameOverSfx = eng::AudioClips::Get(eng::ClipRef("game_over"));
    gc->LevelWonSfx = eng::AudioClips::Get(eng::ClipRef("level_won"));
    gc->PauseButton = o.pauseButton;
    gc->PauseGameIcon = eng::SpriteRef("ui_pause_icon");
    gc->UnpauseGameIcon = eng::SpriteRef("ui_unpause_icon");
    gc->BonusBombSprite = eng::SpriteRef("ui_item_icon_bomb");
    gc->BonusMineSprite = eng::SpriteRef("ui_item_icon_mine");
    gc->BonusStickyBombSprite = eng::SpriteRef("ui_item_icon_sticky_bomb");

    o.tryAgainButton->onClick.AddListener([gc] { gc->OnTryAgainClicked(); });
    o.continueButton->onClick.AddListener([gc] { gc->OnContinueClicked(); });
    o.rewardedVideoExtraLifeButton->onClick.AddListener([gc] { gc->OnPlayRewardedVideoForExtraLifeClicked(); });
    o.pauseButton->onClick.AddListener([gc] { gc->OnPauseClicked(); });
    o.optionsButton->onClick.AddListener([gc] { gc->OnOptionsClicked(); });
}

}  // namespace tg
