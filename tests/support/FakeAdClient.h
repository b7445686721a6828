#pragma once
// An advertising client for tests: ad objects whose loads, shows and events the test drives
// by hand (events may be fired from any thread).
#include <atomic>
#include <memory>
#include <string>

#include "ads/AdClient.h"

namespace tgtest {

struct FakeAd : tg::IAdObject {
    bool rewarded = false;
    tg::InterstitialAdEvents inter;
    tg::RewardedAdEvents video;
    // A load answers at once with "loaded" (else the test answers).
    bool loadsAtOnce = false;
    std::atomic<bool> loaded{false};
    std::atomic<int> loads{0};
    std::atomic<int> shows{0};

    void Load() override {
        ++loads;
        if (loadsAtOnce) FireLoaded();
    }
    bool IsLoaded() const override { return loaded; }
    // Shows the loaded ad: it is used up, and "opening" is reported.
    void Show() override {
        if (!loaded) return;
        loaded = false;
        ++shows;
        FireOpening();
    }

    void FireLoaded() {
        loaded = true;
        auto& f = rewarded ? video.Loaded : inter.Loaded;
        if (f) f();
    }
    void FireFailed(const std::string& error) {
        loaded = false;
        auto& f = rewarded ? video.FailedToLoad : inter.FailedToLoad;
        if (f) f(error);
    }
    void FireOpening() {
        auto& f = rewarded ? video.Opening : inter.Opening;
        if (f) f();
    }
    void FireClosed() {
        auto& f = rewarded ? video.Closed : inter.Closed;
        if (f) f();
    }
    void FireReward(const tg::AdReward& reward) {
        if (video.EarnedReward) video.EarnedReward(reward);
    }
};

struct FakeAdClient : tg::IAdClient {
    int initializations = 0;
    std::string interstitialUnit, rewardedUnit;
    FakeAd* interstitial = nullptr;  // owned by the manager that asked for it
    FakeAd* video = nullptr;
    bool loadsAtOnce = false;

    void Initialize() override { ++initializations; }
    std::unique_ptr<tg::IAdObject> CreateInterstitial(const std::string& unit, tg::InterstitialAdEvents e) override {
        auto ad = std::make_unique<FakeAd>();
        ad->inter = std::move(e);
        ad->loadsAtOnce = loadsAtOnce;
        interstitialUnit = unit;
        interstitial = ad.get();
        return ad;
    }
    std::unique_ptr<tg::IAdObject> CreateRewarded(const std::string& unit, tg::RewardedAdEvents e) override {
        auto ad = std::make_unique<FakeAd>();
        ad->rewarded = true;
        ad->video = std::move(e);
        ad->loadsAtOnce = loadsAtOnce;
        rewardedUnit = unit;
        video = ad.get();
        return ad;
    }
};

}  // namespace tgtest
