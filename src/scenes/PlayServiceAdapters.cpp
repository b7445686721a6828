/*
 * Passes the play screen's ad and analytics calls on to the game-wide services. The ad controller
 * is looked up afresh in each method that uses it and may be null, so those methods must cope
 * without one. ServeFor registers the component with the context and OnDestroy withdraws it, while
 * a video's callbacks are bound through _lifeline, which OnDestroy cuts. Analytics events are
 * found by name in a table of plain functions.
 */
#include "scenes/PlayServiceAdapters.h"

#include <map>

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "analytics/GameAnalytics.h"
#include "engine/Log.h"
#include "play/GameContext.h"
#include "world/WorldTypes.h"

namespace tg {

void PlayAdService::HideInterstitials() {
    if (GoogleAdController* ads = GoogleAdController::It()) ads->HideInterstitials();
}

void PlayAdService::ServeFor(GameContext& context) {
    _context = &context;
    context.SetAds(this);
}

// If another service has been set on the context since ServeFor, the identity check leaves that
// one registered. HasAds comes first, so Ads() is reached only when there is a service.
void PlayAdService::OnDestroy() {
    _lifeline.Cut();
    // The context outlives the screen: it must not keep calling a service that is gone.
    if (_context && _context->HasAds() && &_context->Ads() == this) _context->SetAds(nullptr);
}

// LoadRewardedVideo raises the flag again if there is still no controller, so the flag is cleared
// after the call: a waiting request gets one retry.
void PlayAdService::Start() {
    if (_loadVideoAtStart) LoadRewardedVideo();
    _loadVideoAtStart = false;
}

void PlayAdService::LoadRewardedVideo() {
    if (GoogleAdController* ads = GoogleAdController::It())
        ads->LoadRewardedVideo();
    else
        _loadVideoAtStart = true;
}

bool PlayAdService::IsRewardedVideoLoaded() const {
    GoogleAdController* ads = GoogleAdController::It();
    return ads && ads->IsRewardedVideoLoaded();
}

void PlayAdService::ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) {
    GoogleAdController* ads = GoogleAdController::It();
    if (!ads) return;
    auto rewarded = std::move(onRewarded);
    // The wrapper drops the reward's details and calls onRewarded unchecked, so callers must pass
    // a non-empty function.
    ads->ShowRewardedVideoAd(_lifeline.Bind<const AdReward&>([rewarded](const AdReward&) { rewarded(); }),
                             _lifeline.Bind<>(std::move(onClosed)));
}

void PlayAdService::DelayNextInterstitial(int count) { AdViewData::DelayNextInterstitial(count); }

namespace {

using E = GameAnalytics::Events;
using Send = void (*)();

int32_t Cause(EntityDeath d) { return static_cast<int32_t>(d); }

// Built on the first call and kept. Send is a bare function pointer, which a lambda without
// captures converts to; the death entries use one each to fix the cause argument. An event with no
// entry here is not sent.
const std::map<std::string, Send>& PlayReports() {
    static const std::map<std::string, Send> reports = {
        {E::START_LEVEL, &E::SendPlayEventStartLevel},
        {E::USE_REWARD, &E::SendPlayEventUseReward},
        {E::DEAD_CAUSE_NONE, [] { E::SendPlayEventDead(Cause(EntityDeath::NONE)); }},
        {E::DEAD_CRUSHED, [] { E::SendPlayEventDead(Cause(EntityDeath::CRUSHED)); }},
        {E::DEAD_ENEMY, [] { E::SendPlayEventDead(Cause(EntityDeath::ENEMY)); }},
        {E::DEAD_EXPLOSION, [] { E::SendPlayEventDead(Cause(EntityDeath::EXPLOSION)); }},
        {E::DEAD_TIMEOUT, [] { E::SendPlayEventDead(Cause(EntityDeath::TIMEOUT)); }},
        {E::LOSE_LIFE, &E::SendPlayEventLoseLife},
        {E::RETRY, &E::SendPlayEventRetry},
        {E::GAME_OVER, &E::SendPlayEventGameOver},
        {E::WIN_PERFECT, &E::SendPlayEventWinPerfect},
        {E::WIN_NORMAL, &E::SendPlayEventWinNormal},
        {E::UNLOCK_NEXT_LEVEL, &E::SendPlayEventUnlockNextLevel},
        {E::ADV_WON, &E::SendPlayEventAdventureWon},
        {E::USER_LEVEL_WON, &E::SendPlayEventUserLevelWon},
        {E::EXIT, &E::SendPlayEventExit},
        {E::AD_FOR_EXTRA_LIFE, &E::SendPlayAdForExtraLife},
        {E::AD_FOR_EXTRA_LIFE_REWARDED, &E::SendPlayAdForExtraLifeRewarded},
        {E::SHOW_OPTIONS, &E::SendShowOptionsEvent},
    };
    return reports;
}

}  // namespace

void PlayAnalytics::SendEvent(const std::string& name) {
    const auto& reports = PlayReports();
    if (auto it = reports.find(name); it != reports.end())
        it->second();
    else
        eng::Log::Warning("Analytics: the play screen has no report named " + name);
}

void PlayAnalytics::SetCurrentScreen(const std::string& name) { GameAnalytics::Screens::SetScreen(name); }

void PlayAnalytics::SendOpenEditorEvent(int32_t slot) { E::SendOpenEditorEvent(slot); }

void PlayAnalytics::SendPlayUserLevelEvent(int32_t slot) { E::SendPlayUserLevelEvent(slot); }

}  // namespace tg
