/*
 * Runs the game's ads through one controller that outlives scene changes. Awake starts the ad
 * client and hands the interstitial and rewarded-video managers their ad units and event handlers.
 * An interstitial goes by request: ShowInterstitialAsap records it, a later Update shows the ad
 * once one is loaded and the timing tests pass, and listeners hear the outcome. A rewarded video
 * is shown straight from the call, and its results go to callbacks stored beforehand. Ad events
 * may arrive on another thread, so the listener list and the stored callbacks each have their own
 * lock.
 */
#include "ads/GoogleAdController.h"

#include <algorithm>
#include <sstream>

#include "ads/AdViewData.h"
#include "ads/GoogleInterAdManager.h"
#include "ads/GoogleRewardedAdManager.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace tg {

GoogleAdController* GoogleAdController::Ensure(eng::Scene& scene) {
    // Returns null when no client is set, so callers must be ready for no controller at all.
    if (_it || !_client) return _it;
    eng::GameObject* obj = scene.CreateObject("GoogleAdController");
    eng::GameObject::DontDestroyOnLoad(obj);
    // While a screen is being built it wakes (and becomes It) with the rest of the screen.
    return obj->AddComponent<GoogleAdController>();
}

void GoogleAdController::ResetForNewLaunch() {
    // Cut first, so that events still on their way no longer reach the old controller while the
    // managers are reset. With _it cleared, that controller's own OnDestroy later returns early
    // and leaves the new launch's state alone.
    if (_it) _it->_lifeline.Cut();
    _it = nullptr;
    GoogleInterAdManager::ResetForNewLaunch();
    GoogleRewardedAdManager::ResetForNewLaunch();
    AdViewData::Init(0);
}

void GoogleAdController::Say(const std::string& text) const {
    if (DebugLog) eng::Log::Info(DebugLogName + text);
}

void GoogleAdController::Awake() {
    // A second controller removes itself before it touches the client or the managers, so the
    // first one keeps its handlers.
    if (_it && _it != this) {
        eng::GameObject::Destroy(&gameObject());
        return;
    }
    _it = this;
    eng::GameObject::DontDestroyOnLoad(&gameObject());
    if (!_client) {
        eng::Log::Warning(DebugLogName + ": no advertising service in this program");
        return;
    }
    _client->Initialize();
    // The handlers outlive nothing: once this controller goes, the lifeline drops them.
    auto bind = [this](void (GoogleAdController::*handler)()) {
        // The bound callback is captured by value, so the returned handler carries its own copy
        // and can be stored by a manager after Awake has returned.
        return [cb = _lifeline.Bind<>([this, handler] { (this->*handler)(); })] { cb(); };
    };
    auto bindError = [this](void (GoogleAdController::*handler)(const std::string&)) {
        return [cb = _lifeline.Bind<const std::string&>(
                    [this, handler](const std::string& e) { (this->*handler)(e); })](const std::string& e) { cb(e); };
    };
    if (EnableInterstitial)
        GoogleInterAdManager::Init(
            *_client, UseTestInterstitialAd ? TestInterstitialAdUnitId : InterstitialAdUnitId,
            bindError(&GoogleAdController::OnInterstitialFailedToLoad), bind(&GoogleAdController::OnInterstitialLoaded),
            bind(&GoogleAdController::OnInterstitialOpening), bind(&GoogleAdController::OnInterstitialClosed));
    if (EnableRewardedVideo) {
        auto rewarded = _lifeline.Bind<const AdReward&>([this](const AdReward& r) { OnVideoRewarded(r); });
        GoogleRewardedAdManager::Init(
            *_client, UseTestRewardedVideoAd ? TestRewardedVideoAdUnitId : RewardedVideoAdUnitId,
            bindError(&GoogleAdController::OnVideoFailedToLoad), bind(&GoogleAdController::OnVideoLoaded),
            bind(&GoogleAdController::OnAdOpening), [rewarded](const AdReward& r) { rewarded(r); },
            bind(&GoogleAdController::OnVideoClosed));
    }
}

void GoogleAdController::OnDestroy() {
    // A duplicate destroyed by Awake also comes through here; it must not end the ads of the
    // controller in use.
    if (_it != this) return;
    // No further Update will run to lift the ducking, so an ad still showing at this point would
    // leave the sound lowered.
    eng::Audio::GetMixer().SetAdDucked(false);
    _lifeline.Cut();
    if (EnableInterstitial) GoogleInterAdManager::Destroy();
    _it = nullptr;
}

// ---------------------------------------------------------------- interstitials

void GoogleAdController::LoadInterstitial() {
    if (!EnableInterstitial) return;
    Say(": got a query for loading an interstitial.");
    if (!GoogleInterAdManager::IsAdLoaded()) {
        Say(": ... no ad loaded, load a new one.");
        GoogleInterAdManager::LoadAd();
    } else {
        Say(": ... an ad is already loaded, dont request another one.");
    }
}

void GoogleAdController::ShowInterstitialAsap() {
    if (!EnableInterstitial) return;
    Say(": got a query for showing an interstitial.");
    // Only records the request. A repeated call restarts the delay measured in Update and allows
    // showing again after HideInterstitials.
    _interstitialShowRequestTime = static_cast<float>(eng::Time::unscaledTime);
    _allowInterstitialToShow = true;
    _showInterstitialAsap = true;
}

// Holds back a pending request without dropping it; an ad already on screen is not affected.
void GoogleAdController::HideInterstitials() { _allowInterstitialToShow = false; }

bool GoogleAdController::IsInterstitialLoaded() const {
    return EnableInterstitial && GoogleInterAdManager::IsAdLoaded();
}

void GoogleAdController::Update() {
    // The event handlers only set _adShowing; the mixer is told here, in the frame update, so
    // ducking follows an ad event by up to a frame.
    eng::Audio::GetMixer().SetAdDucked(_adShowing);
    // While no ad is loaded the request simply stays pending, so listeners hear that it came too
    // late only once an ad has loaded.
    if (!EnableInterstitial || !_showInterstitialAsap || !_allowInterstitialToShow || !IsInterstitialLoaded()) return;
    const float gameClock = static_cast<float>(eng::Time::time);
    // Both tests run: a request both too late and too early notifies twice.
    if (gameClock > _interstitialShowRequestTime + MaxDelayBetweenRequestAndShowInterstitial) {
        Say(": interstitial ready too late, dont show.");
        _showInterstitialAsap = false;
        NotifyListeners([](IInterAdListener& l) { l.OnInterAdTooLateToShow(); });
    }
    // The limit itself passes: with a next show time of 90, a clock of 89.9 drops the request and
    // 90 lets it through.
    if (gameClock < _nextInterstitialShowTime) {
        Say(": interstitial too early, dont show.");
        _showInterstitialAsap = false;
        NotifyListeners([](IInterAdListener& l) { l.OnInterAdDontSpam(); });
    }
    if (_showInterstitialAsap) {
        // Cleared before showing, so one request shows at most one ad.
        _showInterstitialAsap = false;
        _nextInterstitialShowTime = static_cast<float>(eng::Time::unscaledTime) + MinTimeBetweenInterstitials;
        GoogleInterAdManager::ShowAd();
    }
}

void GoogleAdController::AddInterstitialListener(IInterAdListener* listener) {
    // Null and already listed pointers are ignored, so a listener is called once per event however
    // often it was added.
    if (!listener) return;
    std::lock_guard lock(_listenersLock);
    if (std::find(_interAdListeners.begin(), _interAdListeners.end(), listener) == _interAdListeners.end())
        _interAdListeners.push_back(listener);
}

void GoogleAdController::RemoveInterstitialListener(IInterAdListener* listener) {
    // Waits for a round running on another thread to finish. Removing a pointer that is not listed
    // changes nothing.
    std::lock_guard lock(_listenersLock);
    _interAdListeners.erase(std::remove(_interAdListeners.begin(), _interAdListeners.end(), listener),
                            _interAdListeners.end());
}

size_t GoogleAdController::ListenerCount() const {
    std::lock_guard lock(_listenersLock);
    return _interAdListeners.size();
}

// The lock is held for the whole round, so a listener is never removed (and then destroyed)
// by another thread while it is being called. A listener that changes the list from its own
// handler is served from a copy, and one it removed is skipped.
template <class Call>
void GoogleAdController::NotifyListeners(Call call) {
    std::lock_guard lock(_listenersLock);
    const std::vector<IInterAdListener*> round = _interAdListeners;
    for (IInterAdListener* l : round)
        if (std::find(_interAdListeners.begin(), _interAdListeners.end(), l) != _interAdListeners.end()) call(*l);
}

void GoogleAdController::OnInterstitialLoaded() {
    Say(": interstitial loaded event.");
    NotifyListeners([](IInterAdListener& l) { l.OnInterAdLoaded(); });
}

void GoogleAdController::OnInterstitialFailedToLoad(const std::string& error) {
    // DebugLog silences only the warning; the listeners are told either way.
    if (DebugLog) eng::Log::Warning(DebugLogName + ": interstitial failed to load event : " + error);
    NotifyListeners([](IInterAdListener& l) { l.OnInterAdFailedToLoad(); });
}

void GoogleAdController::OnInterstitialOpening() {
    _adShowing = true;
    NotifyListeners([](IInterAdListener& l) { l.OnInterAdOpening(); });
}

void GoogleAdController::OnInterstitialClosed() {
    _adShowing = false;
    NotifyListeners([](IInterAdListener& l) { l.OnInterAdClosed(); });
}

// ---------------------------------------------------------------- rewarded videos

void GoogleAdController::LoadRewardedVideo(VideoLoadedCallback onVideoLoaded) {
    const bool given = static_cast<bool>(onVideoLoaded);
    if (given) {
        std::lock_guard lock(_callbacksLock);
        // Stored before the load starts, so a quick loaded event already finds it. A call without
        // a callback keeps the previous one.
        _onVideoLoadedCallback = onVideoLoaded;
    }
    if (!EnableRewardedVideo) return;
    Say(": got a query for loading a rewarded video.");
    if (!GoogleRewardedAdManager::IsAdLoaded()) {
        Say(": ... no ad loaded, load a new one.");
        GoogleRewardedAdManager::LoadAd();
    } else {
        Say(": ... an ad is already loaded, dont request another one.");
        // No new load is started, so no loaded event will follow; the caller is answered directly,
        // before this method returns.
        if (given) onVideoLoaded();
    }
}

bool GoogleAdController::IsRewardedVideoLoaded() const {
    return EnableRewardedVideo && GoogleRewardedAdManager::IsAdLoaded();
}

void GoogleAdController::ShowRewardedVideoAd(VideoRewardedCallback onRewarded, VideoClosedCallback onClosed) {
    if (!EnableRewardedVideo) return;
    {
        std::lock_guard lock(_callbacksLock);
        // Both are replaced even when no ad is loaded, and an empty argument clears the earlier
        // callback.
        _onVideoRewardedCallback = std::move(onRewarded);
        _onVideoClosedCallback = std::move(onClosed);
    }
    if (GoogleRewardedAdManager::IsAdLoaded()) GoogleRewardedAdManager::ShowAd();
}

void GoogleAdController::OnVideoLoaded() {
    Say(": video ad loaded.");
    VideoLoadedCallback cb;
    {
        std::lock_guard lock(_callbacksLock);
        // Copied under the lock but called after its release, so the callback may itself call
        // LoadRewardedVideo or ShowRewardedVideoAd, which take the same lock.
        cb = _onVideoLoadedCallback;
    }
    cb();
}

void GoogleAdController::OnVideoFailedToLoad(const std::string& error) {
    eng::Log::Warning("video ad failed to load : " + error);
}

void GoogleAdController::OnVideoRewarded(const AdReward& reward) {
    std::ostringstream amount;
    // Stream formatting keeps the number short: an amount of 10 reads "10", where std::to_string
    // would give "10.000000".
    amount << reward.Amount;
    Say(": video ad reward : " + amount.str() + " type " + reward.Type);
    VideoRewardedCallback cb;
    {
        std::lock_guard lock(_callbacksLock);
        cb = _onVideoRewardedCallback;
    }
    if (!cb) return;
    Say(": ... calling callback");
    cb(reward);
}

void GoogleAdController::OnVideoClosed() {
    // Reset before the callback check, so the sound comes back at the next Update even when nobody
    // asked to hear of the closing.
    _adShowing = false;
    Say(": video ad closed");
    VideoClosedCallback cb;
    {
        std::lock_guard lock(_callbacksLock);
        cb = _onVideoClosedCallback;
    }
    if (!cb) return;
    Say(": ... calling callback");
    cb();
}

}  // namespace tg
