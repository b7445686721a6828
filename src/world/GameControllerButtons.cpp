// The play screen's buttons, the pause, and the extra life earned by a rewarded video.
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "levels/GameOptions.h"
#include "levels/PlayState.h"
#include "presentation/WigglingUIElement.h"
#include "world/GameController.h"

namespace tg {

namespace {
constexpr const char* kPlayScene = "play";
constexpr const char* kInterstitialScene = "interstitial ad scene";
}  // namespace

void GameController::OnTryAgainClicked() {
    SendEvent("e_p_retry");
    GoToScene(kPlayScene);
}

void GameController::OnContinueClicked() {
    // With no lives left, going on means the run is over, so that event is sent before the scene
    // changes.
    if (PlayState::Current.Lives <= 0) SendEvent("e_p_game_over");
    GoToScene(kInterstitialScene);
}

void GameController::OnExitClicked() {
    // Leaving without lives sends two events, the game over first and then the exit; with lives
    // left only the exit is sent.
    if (PlayState::Current.Lives <= 0) SendEvent("e_p_game_over");
    SendEvent("e_p_exit");
    GoToScene(kInterstitialScene);
}

void GameController::OnPauseClicked() { PauseGame(!IsPaused()); }

void GameController::OnOptionsClicked() {
    // The cave is paused before the panel shows, so the simulation stands still behind it.
    PauseGame(true);
    SetShown(OptionsPanel, true);
    SendEvent("e_show_options");
}

void GameController::OnPlayRewardedVideoForExtraLifeClicked() {
    SendEvent("e_p_ad_extra_life");
    // The click is reported even when there is no ad service; the rest needs one.
    if (!AdService) return;
    // The ad may answer from another thread: the handlers only record the outcome.
    AdService->ShowRewardedVideoAd([this] { _videoRewardState = VideoRewardState::REWARDED; },
                                   [this] {
                                       // Only IDLE gives way to NOT_REWARDED, so a "no reward"
                                       // answer that arrives after the reward cannot erase a
                                       // REWARDED that Update has not read yet.
                                       VideoRewardState expected = VideoRewardState::IDLE;
                                       _videoRewardState.compare_exchange_strong(expected,
                                                                                 VideoRewardState::NOT_REWARDED);
                                   });
}

void GameController::PauseGame(bool pause) {
    SetPaused(pause);
    eng::Audio::GetMixer().SetGroupPaused(eng::SoundGroup::World, pause);  // the cave's sounds wait with it
    SetShown(GamePausedDisplay, pause);
    // The icon shows what the next click will do: the unpause icon while paused, the pause icon
    // while running.
    if (_pauseButtonImg) _pauseButtonImg->sprite = pause ? UnpauseGameIcon : PauseGameIcon;
    if (PauseButton) {
        // The scale goes back to 1 on pausing and on resuming alike, so the button starts both
        // states at full size.
        PauseButton->transform().localScale = {1, 1, 1};
        if (auto* wiggle = PauseButton->gameObject().GetComponentInChildren<WigglingUIElement>(true))
            wiggle->SetEnabled(pause);
    }
}

void GameController::Update() {
    if (_delayedClip) {
        // Unscaled time keeps the countdown independent of the game's time scale. From 1 second,
        // with frames of 0.25 seconds, the clip plays on the fourth frame.
        _delayedClipTimer -= eng::Time::unscaledDeltaTime;
        if (_delayedClipTimer <= 0) {
            if (_audio) {
                _audio->clip = _delayedClip;
                _audio->SetVolume(GameOptions::SfxVolume);
                _audio->Play();
            }
            // An empty clip means nothing is waiting. It is reset even without an audio source,
            // otherwise this branch would run again on each frame.
            _delayedClip.reset();
        }
    }

    // Ad outcomes are acted on here, in the frame update, because the handlers may run on another
    // thread where scene and interface calls do not belong.
    switch (_videoRewardState.load()) {
        case VideoRewardState::IDLE: break;
        case VideoRewardState::NOT_REWARDED:
            SetShown(RewardedVideoExtraLifeButton, false);
            _videoRewardState = VideoRewardState::IDLE;
            break;
        case VideoRewardState::REWARDED: {
            // Back to IDLE before the reward is handed out, so one video gives one life even if
            // another Update runs before the scene changes.
            _videoRewardState = VideoRewardState::IDLE;
            if (AdService) AdService->DelayNextInterstitial(VideoRewardDelayInterstitial);
            PlayState& ps = PlayState::Current;
            // The life goes into the shared play state, which outlasts this controller, before the
            // play scene is loaded again.
            ps.Lives += 1;
            ps.UsedRewardedVideoLastChance = true;
            SendEvent("e_p_ad_extra_life_rewarded");
            GoToScene(kPlayScene);
            break;
        }
    }
}

}  // namespace tg
