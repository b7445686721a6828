#pragma once
// Receives the advertising controller's interstitial notifications (the interstitial stop).
// Calls may come from any thread: an implementation only records what it hears.
namespace tg {

class IInterAdListener {
public:
    virtual ~IInterAdListener() = default;
    virtual void OnInterAdLoaded() = 0;
    virtual void OnInterAdFailedToLoad() = 0;
    virtual void OnInterAdOpening() = 0;
    virtual void OnInterAdClosed() = 0;
    // Part of the set, never sent: ad services report no leaving of the app for interstitials.
    virtual void OnInterAdLeavingApp() = 0;
    // A show request waited too long for its frame and was dropped.
    virtual void OnInterAdTooLateToShow() = 0;
    // An interstitial was shown too recently; this one is dropped.
    virtual void OnInterAdDontSpam() = 0;
};

}  // namespace tg
