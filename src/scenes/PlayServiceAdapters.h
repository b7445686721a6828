#pragma once
// The play controller's service interfaces over the game's own services: its ad calls go to
// the advertising controller (and the interstitial countdown), its analytics reports to
// GameAnalytics. The ad side sits on the play screen as a component, so that the callbacks
// of a video it started die with the screen.
#include <string>

#include "engine/Component.h"
#include "engine/OwnedCallback.h"
#include "play/PlayServices.h"

namespace tg {

class GameContext;

class PlayAdService : public eng::Component, public IAdService {
public:
    // Serves the context's ad calls while this play screen lives.
    void ServeFor(GameContext& context);
    // A video asked for while the advertising controller made with this screen was not yet
    // awake is asked for here, before the first frame.
    void Start() override;
    void OnDestroy() override;

    void HideInterstitials() override;
    void LoadRewardedVideo() override;
    bool IsRewardedVideoLoaded() const override;
    void ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) override;
    void DelayNextInterstitial(int count) override;

private:
    eng::CallbackOwner _lifeline;
    GameContext* _context = nullptr;
    bool _loadVideoAtStart = false;
};

// Reports by name: each name the play screen sends goes to its GameAnalytics operation.
class PlayAnalytics : public IAnalytics {
public:
    void SendEvent(const std::string& name) override;
    void SetCurrentScreen(const std::string& name) override;
    void SendOpenEditorEvent(int32_t slot) override;
    void SendPlayUserLevelEvent(int32_t slot) override;
};

}  // namespace tg
