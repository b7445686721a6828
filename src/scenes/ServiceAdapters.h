#pragma once
// The screens' service interfaces over the game's own services: their ad calls go to the
// advertising controller (and the interstitial countdown), their reports to GameAnalytics.
// The program's context holds one of each; the play screen puts its own ad service over
// the program's while it lives, so that the callbacks of a video it started die with it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/OwnedCallback.h"
#include "play/ScreenServices.h"

namespace tg {

class GameContext;

// Every call goes to the advertising controller of the moment (nothing while there is none);
// callbacks are called for as long as their giver keeps them alive.
class ProgramAds : public IAdService {
public:
    void LoadInterstitial() override;
    void HideInterstitials() override;
    void LoadRewardedVideo(std::function<void()> onLoaded = {}) override;
    bool IsRewardedVideoLoaded() const override;
    void ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) override;
    void StartInterstitialCountdown(int count) override;
    void DelayNextInterstitial(int count) override;
};

class PlayAdService : public eng::Component, public ProgramAds {
public:
    // Serves the context's ad calls while this play screen lives, over the service it had.
    void ServeFor(GameContext& context);
    // A video asked for while the advertising controller made with this screen was not yet
    // awake is asked for here, before the first frame.
    void Start() override;
    void OnDestroy() override;

    void LoadRewardedVideo(std::function<void()> onLoaded = {}) override;
    void ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) override;

private:
    eng::CallbackOwner _lifeline;
    GameContext* _context = nullptr;
    IAdService* _before = nullptr;
    bool _loadVideoAtStart = false;
};

// Reports by name: each name a screen sends goes to its GameAnalytics operation.
class ProgramAnalytics : public IAnalytics {
public:
    void SendEvent(const std::string& name) override;
    void SetCurrentScreen(const std::string& name) override;
    void SendOpenEditorEvent(int32_t slot) override;
    void SendPlayUserLevelEvent(int32_t slot) override;
    void SendPlayPackEvent(const LevelsPack& pack, int32_t level, bool isReplay) override;
    void SendPlayAdventureEvent(const LevelsPack& pack, LevelSize size, int32_t sizeWins) override;
    void SendUserProperties() override;
};

}  // namespace tg
