/*
 * Hands the four interstitial handlers and the ad unit id to the ad client, wrapped in a creation
 * step that InitOnce runs for the first Init only.
 */
#include "ads/GoogleInterAdManager.h"

namespace tg {

void GoogleInterAdManager::Init(IAdClient& client, const std::string& adUnitId,
                                std::function<void(const std::string& error)> onAdFailedToLoad,
                                std::function<void()> onAdLoaded, std::function<void()> onAdOpening,
                                std::function<void()> onAdClosed) {
    // Borrows Init's parameters by reference, so it must run before Init returns.
    InitOnce(adUnitId, [&] {
        InterstitialAdEvents events;
        events.FailedToLoad = std::move(onAdFailedToLoad);
        events.Loaded = std::move(onAdLoaded);
        events.Opening = std::move(onAdOpening);
        events.Closed = std::move(onAdClosed);
        return client.CreateInterstitial(adUnitId, std::move(events));
    });
}

}  // namespace tg
