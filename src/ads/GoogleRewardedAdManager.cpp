/*
 * Creates the rewarded ad through an InitOnce step, passing on the load, opening and close
 * handlers plus one that receives the reward earned.
 */
#include "ads/GoogleRewardedAdManager.h"

namespace tg {

void GoogleRewardedAdManager::Init(IAdClient& client, const std::string& adUnitId,
                                   std::function<void(const std::string& error)> onAdFailedToLoad,
                                   std::function<void()> onAdLoaded, std::function<void()> onAdOpening,
                                   std::function<void(const AdReward& reward)> onAdRewarded,
                                   std::function<void()> onAdClosed) {
    // The handlers are moved out of Init's parameters, which are captured by reference, so this
    // lambda can run once only and before Init returns.
    InitOnce(adUnitId, [&] {
        RewardedAdEvents events;
        events.FailedToLoad = std::move(onAdFailedToLoad);
        events.Loaded = std::move(onAdLoaded);
        events.Opening = std::move(onAdOpening);
        events.EarnedReward = std::move(onAdRewarded);
        events.Closed = std::move(onAdClosed);
        return client.CreateRewarded(adUnitId, std::move(events));
    });
}

}  // namespace tg
