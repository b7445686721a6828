#pragma once
// The interstitial stop between a level run and the next menu: counts the visit, shows an
// interstitial when the countdown allows and one is loaded, waits for the ad to end, then
// starts the level the player chose on the win banner (the next one, the same again), or
// goes back to the level editor after a user level, or to the main menu.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "ads/IInterAdListener.h"
#include "engine/Component.h"
#include "levels/GameScenes.h"

namespace tg {

class GoogleAdController;
struct PlayState;

class InterstitialAdSceneController : public eng::Component, public IInterAdListener {
public:
    enum class eState : int32_t { IDLE = 0, WAITING_FOR_AD_EVENT = 1, DONE = 2, ERROR = 3 };

    bool DebugLog = true;
    std::string DebugLogName = "InterstitialAdSceneController";
    int32_t ShowAdFrequency = 2;  // countdown set when an interstitial is shown

    // Scene data, filled from the screen's context: the advertising controller (none: no ad
    // is ever loaded), the play state whose mode says where the stop returns, the screens it
    // returns to, how a screen is loaded (empty: the engine's LoadScene) and how the stop
    // reports itself to analytics.
    GoogleAdController* Ads = nullptr;
    const PlayState* Play = nullptr;
    std::string MainMenuScene = GameScenes::MAIN_MENU;
    std::string EditorEditScene = GameScenes::EDITOR_EDIT;
    std::function<void(const std::string& scene)> LoadScene;
    std::function<void()> ReportScreen;
    // Starts the level the player chose after the run, if any; false: the stop goes back.
    std::function<bool()> StartChosenLevel;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

    void OnInterAdLoaded() override;
    void OnInterAdFailedToLoad() override;
    void OnInterAdOpening() override;
    void OnInterAdClosed() override;
    void OnInterAdLeavingApp() override;
    void OnInterAdTooLateToShow() override;
    void OnInterAdDontSpam() override;

    eState State() const { return _state; }
    bool ForceDone() const { return _forceDone; }

private:
    void Say(const std::string& text) const;
    void EndWait(eState state, const char* line);

    // Written by ad notifications, which may come from another thread.
    std::atomic<eState> _state{eState::IDLE};
    std::atomic<bool> _forceDone{false};
};

}  // namespace tg
