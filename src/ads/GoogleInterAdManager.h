#pragma once
// Owns the process's one interstitial ad object. Only the first Init of the process acts;
// every call runs on the main thread (the ad's events may not).
#include <functional>
#include <string>

#include "ads/AdUnitManager.h"

namespace tg {

class GoogleInterAdManager : public AdUnitManager<GoogleInterAdManager> {
public:
    // The first call creates the ad object of adUnitId on client with these handlers; later calls do nothing.
    static void Init(IAdClient& client, const std::string& adUnitId,
                     std::function<void(const std::string& error)> onAdFailedToLoad, std::function<void()> onAdLoaded,
                     std::function<void()> onAdOpening, std::function<void()> onAdClosed);
    // Destroys and forgets the ad object (the manager stays initialised).
    static void Destroy() { _ad.reset(); }
};

}  // namespace tg
