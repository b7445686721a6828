// The play screen's buttons, the pause, and the extra life earned by a rewarded video.
#include "engine/Audio.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "play/GameContext.h"
#include "play/GameController.h"

namespace tg {

void GameController::OnTryAgainClicked() {
    _run.SendEvent("e_p_retry");
    _run.GoToScene(GameScenes::PLAY);
}

void GameController::OnContinueClicked() {
    if (_context->Play().Lives <= 0) _run.SendEvent("e_p_game_over");
    _run.GoToScene(GameScenes::INTERSTITIAL_AD);
}

void GameController::OnNextLevelClicked() {
    _context->Play().Next = PlayState::AfterStop::NEXT_LEVEL;
    OnContinueClicked();
}

void GameController::OnReplayClicked() {
    _context->Play().Next = PlayState::AfterStop::REPLAY;
    OnContinueClicked();
}

void GameController::OnExitClicked() {
    if (_context->Play().Lives <= 0) _run.SendEvent("e_p_game_over");
    _run.SendEvent("e_p_exit");
    _run.GoToScene(GameScenes::INTERSTITIAL_AD);
}

bool GameController::RunWouldBeLost() const {
    const LevelRun::Outcome outcome = _run.RunOutcome();
    return outcome == LevelRun::Outcome::PLAYING || (outcome == LevelRun::Outcome::DEAD && _run.Lives() > 0);
}

void GameController::OnPauseClicked() { PauseGame(!IsPaused()); }

void GameController::OnOptionsClicked() {
    PauseGame(true);
    _hud.ShowOptionsPanel(true);
    _run.SendEvent("e_show_options");
}

void GameController::OnPlayRewardedVideoForExtraLifeClicked() {
    _run.SendEvent("e_p_ad_extra_life");
    if (!_context->HasAds()) return;
    // The ad may answer from another thread: the handlers only record the outcome.
    _context->Ads().ShowRewardedVideoAd([this] { _run.OnVideoRewarded(); }, [this] { _run.OnVideoClosed(); });
}

void GameController::PauseGame(bool pause) {
    _cave.Registry().SetPaused(pause);
    eng::Audio::GetMixer().SetGroupPaused(eng::SoundGroup::World, pause);  // the cave's sounds wait with it
    _hud.ShowPaused(pause);
}

}  // namespace tg
