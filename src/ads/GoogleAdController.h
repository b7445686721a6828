#pragma once
// The one advertising controller of the process (It), kept across screens: loads and shows
// the interstitial at the interstitial stop under two time windows, and loads and shows the
// rewarded videos of the menus and the play screen.
//
// While an ad shows, the game's sound sinks under it (the frame step applies what the
// handlers recorded).
//
// Threads: the service's events may arrive on any thread. Their handlers only log, forward
// to the listeners and call the stored callbacks, which only record. The listener list is
// locked while it changes and while it is notified, so neither overlaps the other; the stored
// callbacks are OwnedCallbacks, never called once their owner (a screen) is gone.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "ads/AdClient.h"
#include "ads/IInterAdListener.h"
#include "engine/Component.h"
#include "engine/OwnedCallback.h"

namespace eng {
class Scene;
}

namespace tg {

class GoogleAdController : public eng::Component {
public:
    using VideoLoadedCallback = eng::OwnedCallback<>;
    using VideoRewardedCallback = eng::OwnedCallback<const AdReward&>;
    using VideoClosedCallback = eng::OwnedCallback<>;

    bool DebugLog = true;
    std::string DebugLogName = "GoogleAdController";
    bool EnableInterstitial = true;
    bool UseTestInterstitialAd = true;
    std::string TestInterstitialAdUnitId = "test-interstitial";
    std::string InterstitialAdUnitId = "unconfigured-interstitial-unit";
    float MinTimeBetweenInterstitials = 10;
    float MaxDelayBetweenRequestAndShowInterstitial = 1;
    bool EnableRewardedVideo = true;
    bool UseTestRewardedVideoAd = true;
    std::string TestRewardedVideoAdUnitId = "test-rewarded-video";
    std::string RewardedVideoAdUnitId = "unconfigured-rewarded-video-unit";

    static GoogleAdController* It() { return _it; }
    // The advertising service of this platform (none: no controller is ever made).
    static void SetClient(IAdClient* client) { _client = client; }
    static IAdClient* Client() { return _client; }
    // The controller, made in scene and kept across screens when there is none yet and a
    // service exists (on a screen being built it is It once the screen wakes); null
    // without a service.
    static GoogleAdController* Ensure(eng::Scene& scene);
    // As at process start: no controller, managers and countdown reset (tests).
    static void ResetForNewLaunch();

    void Awake() override;
    void OnDestroy() override;
    // The game's sound under an ad that shows, then the pacing step of a requested interstitial.
    void Update() override;
    // Whether an ad the service opened is still showing (its Opening came, its Closed not yet).
    bool IsAdShowing() const { return _adShowing; }

    void LoadInterstitial();
    void ShowInterstitialAsap();
    bool IsInterstitialLoaded() const;
    // Keeps a pending request from showing until the next ShowInterstitialAsap (a level runs).
    void HideInterstitials();
    void AddInterstitialListener(IInterAdListener* listener);
    void RemoveInterstitialListener(IInterAdListener* listener);

    // Stores onVideoLoaded when given (else the stored one stays) and loads a video unless one
    // is loaded; then a given callback is called at once.
    void LoadRewardedVideo(VideoLoadedCallback onVideoLoaded = {});
    bool IsRewardedVideoLoaded() const;
    // Stores both callbacks (replacing the previous ones) and shows the loaded video, if any.
    void ShowRewardedVideoAd(VideoRewardedCallback onRewarded, VideoClosedCallback onClosed);

    size_t ListenerCount() const;
    bool IsShowRequestPending() const { return _showInterstitialAsap; }

private:
    void Say(const std::string& text) const;
    template <class Call>
    void NotifyListeners(Call call);

    void OnInterstitialLoaded();
    void OnInterstitialFailedToLoad(const std::string& error);
    void OnInterstitialOpening();
    void OnInterstitialClosed();
    void OnVideoLoaded();
    void OnVideoFailedToLoad(const std::string& error);
    void OnVideoRewarded(const AdReward& reward);
    void OnVideoClosed();
    void OnAdOpening() { _adShowing = true; }

    static inline GoogleAdController* _it = nullptr;
    static inline IAdClient* _client = nullptr;

    float _interstitialShowRequestTime = 0;
    float _nextInterstitialShowTime = 0;
    bool _allowInterstitialToShow = true;
    bool _showInterstitialAsap = false;
    std::atomic<bool> _adShowing = false;
    mutable std::mutex _callbacksLock;  // the three below are set on the main thread, read by events
    VideoRewardedCallback _onVideoRewardedCallback;
    VideoClosedCallback _onVideoClosedCallback;
    VideoLoadedCallback _onVideoLoadedCallback;
    mutable std::recursive_mutex _listenersLock;
    std::vector<IInterAdListener*> _interAdListeners;
    // Ends the service's handlers when this controller goes.
    eng::CallbackOwner _lifeline;
};

}  // namespace tg
