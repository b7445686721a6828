/*
 * Performs the service steps of a launch, one after the other.
 */
#include "app/MenuStandIn.h"

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "analytics/GameAnalytics.h"
#include "levels/GameAchievements.h"

namespace tg {

void MenuStandIn::StartOfLaunch(eng::Scene& scene, std::optional<int> adCountdown) {
    GameAchievements::Load();
    // Ensure may give null; then no interstitial is loaded, and the analytics and countdown steps
    // still run.
    if (GoogleAdController* ads = GoogleAdController::Ensure(scene)) ads->LoadInterstitial();
    GameAnalytics::Events::SendStartGameEvent();
    GameAnalytics::UserProperties::SendUserProperties();
    AdViewData::Init(adCountdown.value_or(INTERSTITIAL_INITIAL_DELAY));
}

}  // namespace tg
