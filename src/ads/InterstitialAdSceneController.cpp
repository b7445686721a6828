/*
 * Runs the stop as a small state machine stepped by Update: the idle step decides whether to ask
 * for an ad, the waiting step lasts until a notification ends it, and the done and error steps
 * both hand over to the next screen. Notifications that end the wait go through EndWait, which
 * changes two atomics and leaves the screen change to Update. Start resets both.
 */
#include "ads/InterstitialAdSceneController.h"

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "levels/PlayState.h"

namespace tg {

void InterstitialAdSceneController::Say(const std::string& text) const {
    if (DebugLog) eng::Log::Info(DebugLogName + text);
}

void InterstitialAdSceneController::OnEnable() {
    if (Ads) Ads->AddInterstitialListener(this);
}

void InterstitialAdSceneController::OnDisable() {
    if (Ads) Ads->RemoveInterstitialListener(this);
}

void InterstitialAdSceneController::Start() {
    _state = eState::IDLE;
    _forceDone = false;
    if (ReportScreen) ReportScreen();
}

void InterstitialAdSceneController::Update() {
    // A stop of a moment between two screens: its frames go on until it hands over.
    eng::RequestFrame();
    GoogleAdController* ads = Ads;
    // Read once, so a notification arriving during this step is acted on in the next one.
    switch (_state.load()) {
        case eState::DONE:
        case eState::ERROR: {
            Say(": done or error, go to main menu");
            if (ads) ads->RemoveInterstitialListener(this);
            // A true answer means the chosen level is being started, so no menu is loaded. Without
            // the callback, or on false, a user level returns to the editor and anything else, a
            // null Play included, to the main menu.
            if (StartChosenLevel && StartChosenLevel()) break;
            const bool userLevel = Play && Play->Mode == PlayMode::USER_LEVEL;
            const std::string& next = userLevel ? EditorEditScene : MainMenuScene;
            if (LoadScene)
                LoadScene(next);
            else if (eng::Engine::Exists())
                eng::Engine::It().LoadScene(next);
            break;
        }
        case eState::WAITING_FOR_AD_EVENT:
            // Catches an end that arrives while the idle step is still running: its DONE or ERROR
            // is then overwritten by WAITING_FOR_AD_EVENT, and without the flag the wait could
            // last forever.
            if (_forceDone) {
                Say(": waiting but force done flag set, done");
                _state = eState::DONE;
            }
            break;
        case eState::IDLE:
            // Each path from here leaves IDLE, so one visit tests the countdown at most once.
            if (!AdViewData::UpdateAndTestCountdown()) {
                Say(": skip inter ad, counter not reached");
                _state = eState::DONE;
                break;
            }
            Say(": checking if ad is loaded");
            if (ads && ads->IsInterstitialLoaded()) {
                Say(": ad is loaded, show and wait.");
                AdViewData::DelayNextInterstitial(ShowAdFrequency);
                // Stored before the request: a notification sent from inside ShowInterstitialAsap
                // then replaces this state instead of being overwritten by it.
                _state = eState::WAITING_FOR_AD_EVENT;
                ads->AddInterstitialListener(this);
                ads->ShowInterstitialAsap();
            } else {
                Say(": no ad is loaded");
                _state = eState::DONE;
            }
            break;
    }
}

void InterstitialAdSceneController::EndWait(eState state, const char* line) {
    Say(line);
    _state = state;
    _forceDone = true;
}

void InterstitialAdSceneController::OnInterAdLoaded() { Say(": ad loaded"); }

void InterstitialAdSceneController::OnInterAdOpening() { Say(": ad opening"); }

void InterstitialAdSceneController::OnInterAdClosed() { EndWait(eState::DONE, ": ad has closed -> done"); }

void InterstitialAdSceneController::OnInterAdFailedToLoad() { EndWait(eState::ERROR, ": ad failed to load -> error"); }

void InterstitialAdSceneController::OnInterAdLeavingApp() { EndWait(eState::DONE, ": ad leaving ap -> done"); }

void InterstitialAdSceneController::OnInterAdTooLateToShow() {
    EndWait(eState::DONE, ": ad controller too much time since request for inter ad -> done");
}

void InterstitialAdSceneController::OnInterAdDontSpam() {
    EndWait(eState::DONE, ": ad controller shown an inter ad recently -> done");
}

}  // namespace tg
