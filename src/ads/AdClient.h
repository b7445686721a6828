#pragma once
// What the game asks of an advertising service: a one-time start, and ad objects (one
// interstitial, one rewarded video) that load, tell whether an ad is loaded, show it, and
// report their events. A platform's own client stands behind this; the local test-ad service
// is the one this program ships. Events may arrive on any thread.
#include <functional>
#include <memory>
#include <string>

namespace tg {

// What a watched rewarded video pays; the game only logs it.
struct AdReward {
    double Amount = 0;
    std::string Type;
};

struct InterstitialAdEvents {
    std::function<void(const std::string& error)> FailedToLoad;
    std::function<void()> Loaded;
    std::function<void()> Opening;
    std::function<void()> Closed;
};

struct RewardedAdEvents {
    std::function<void(const std::string& error)> FailedToLoad;
    std::function<void()> Loaded;
    std::function<void()> Opening;
    std::function<void(const AdReward& reward)> EarnedReward;
    std::function<void()> Closed;
};

// One ad unit's ad object. Destroying it ends its events: none arrives once the destructor
// has returned.
class IAdObject {
public:
    virtual ~IAdObject() = default;
    // Asks for an ad with a request of default settings; Loaded or FailedToLoad answers.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    // Shows the loaded ad (nothing when none is loaded); an ad is shown at most once.
    virtual void Show() = 0;
};

class IAdClient {
public:
    virtual ~IAdClient() = default;
    // Starts the service once per process; its completion is not waited for.
    virtual void Initialize() = 0;
    virtual std::unique_ptr<IAdObject> CreateInterstitial(const std::string& adUnitId, InterstitialAdEvents events) = 0;
    virtual std::unique_ptr<IAdObject> CreateRewarded(const std::string& adUnitId, RewardedAdEvents events) = 0;
};

}  // namespace tg
