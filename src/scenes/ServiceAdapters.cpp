/*
 * Forwards the screens' ad calls and analytics reports to the game's static services. The
 * program-wide ad adapter looks the controller up on every call and holds no state, so a
 * controller may come or go between calls. The play screen's adapter builds on it: ServeFor puts
 * it in the context, its callbacks are tied to a lifeline, and OnDestroy cuts that and puts the
 * earlier service back. Plain events are found by name in a table, while reports with arguments
 * are passed straight on.
 */
#include "scenes/ServiceAdapters.h"

#include <map>

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "analytics/GameAnalytics.h"
#include "engine/Log.h"
#include "play/GameContext.h"
#include "world/WorldTypes.h"

namespace tg {

// ---------------------------------------------------------------- the program's ads

void ProgramAds::LoadInterstitial() {
    if (GoogleAdController* ads = GoogleAdController::It()) ads->LoadInterstitial();
}

void ProgramAds::HideInterstitials() {
    if (GoogleAdController* ads = GoogleAdController::It()) ads->HideInterstitials();
}

void ProgramAds::LoadRewardedVideo(std::function<void()> onLoaded) {
    GoogleAdController* ads = GoogleAdController::It();
    if (!ads) return;
    // An empty onLoaded is not wrapped, so the controller is called in its form without a
    // callback.
    if (onLoaded)
        ads->LoadRewardedVideo(GoogleAdController::VideoLoadedCallback(std::move(onLoaded)));
    else
        ads->LoadRewardedVideo();
}

bool ProgramAds::IsRewardedVideoLoaded() const {
    GoogleAdController* ads = GoogleAdController::It();
    return ads && ads->IsRewardedVideoLoaded();
}

void ProgramAds::ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) {
    GoogleAdController* ads = GoogleAdController::It();
    if (!ads) return;
    // The reward's details are dropped and onRewarded is called unchecked, so it must hold a
    // function. Without a controller neither callback runs.
    ads->ShowRewardedVideoAd(
        GoogleAdController::VideoRewardedCallback([rewarded = std::move(onRewarded)](const AdReward&) { rewarded(); }),
        GoogleAdController::VideoClosedCallback(std::move(onClosed)));
}

// The countdown is kept by AdViewData, so this call and the next one work even while there is no
// advertising controller.
void ProgramAds::StartInterstitialCountdown(int count) { AdViewData::Init(count); }

void ProgramAds::DelayNextInterstitial(int count) { AdViewData::DelayNextInterstitial(count); }

// ---------------------------------------------------------------- the play screen's ads

void PlayAdService::ServeFor(GameContext& context) {
    _context = &context;
    // Read before SetAds replaces it; null records that the context had no service. Call ServeFor
    // once per screen: a second call would find this service in the context and record it as its
    // own predecessor.
    _before = context.HasAds() ? &context.Ads() : nullptr;
    context.SetAds(this);
}

// The earlier service goes back only if this one is still in place, so a service set later by
// someone else is not displaced.
void PlayAdService::OnDestroy() {
    _lifeline.Cut();
    // The context outlives the screen: it must not keep calling a service that is gone.
    if (_context && _context->HasAds() && &_context->Ads() == this) _context->SetAds(_before);
}

void PlayAdService::Start() {
    if (_loadVideoAtStart) LoadRewardedVideo();
    // Cleared after the call, because LoadRewardedVideo sets the flag again if there is still no
    // controller; the postponed request is thus made here once.
    _loadVideoAtStart = false;
}

void PlayAdService::LoadRewardedVideo(std::function<void()> onLoaded) {
    if (!GoogleAdController::It())
        _loadVideoAtStart = true;
    else if (onLoaded)
        ProgramAds::LoadRewardedVideo(_lifeline.Bind<>(std::move(onLoaded)));
    else
        ProgramAds::LoadRewardedVideo();
}

// Both callbacks are bound to the lifeline, since a video can finish after the screen that started
// it is gone.
void PlayAdService::ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) {
    ProgramAds::ShowRewardedVideoAd(_lifeline.Bind<>(std::move(onRewarded)), _lifeline.Bind<>(std::move(onClosed)));
}

// ---------------------------------------------------------------- analytics

namespace {

using E = GameAnalytics::Events;
using Send = void (*)();

int32_t Cause(EntityDeath d) { return static_cast<int32_t>(d); }

// Built once, on first use. The entries are plain function pointers, so a lambda here can capture
// nothing, which is why each cause of death has an entry with its own constant.
const std::map<std::string, Send>& Reports() {
    static const std::map<std::string, Send> reports = {
        // The menus' and the editor's.
        {E::START_GAME, &E::SendStartGameEvent},
        {E::EXIT_GAME, &E::SendExitGameEvent},
        {E::SHOW_ABOUT, &E::SendShowAboutEvent},
        {E::SHOW_OPTIONS, &E::SendShowOptionsEvent},
        {E::OPEN_EDITOR_MENU, &E::SendOpenEditorMenuEvent},
        {E::SHOW_LEADERBOARD, &E::SendShowLeaderboardEvent},
        // The play screen's.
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
    };
    return reports;
}

}  // namespace

// The name must match a key exactly; an unknown one sends nothing and only leaves a warning in the
// log.
void ProgramAnalytics::SendEvent(const std::string& name) {
    const auto& reports = Reports();
    if (auto it = reports.find(name); it != reports.end())
        it->second();
    else
        eng::Log::Warning("Analytics: no report named " + name);
}

void ProgramAnalytics::SetCurrentScreen(const std::string& name) { GameAnalytics::Screens::SetScreen(name); }

// Reports that carry arguments bypass the table, whose entries take none.
void ProgramAnalytics::SendOpenEditorEvent(int32_t slot) { E::SendOpenEditorEvent(slot); }

void ProgramAnalytics::SendPlayUserLevelEvent(int32_t slot) { E::SendPlayUserLevelEvent(slot); }

void ProgramAnalytics::SendPlayPackEvent(const LevelsPack& pack, int32_t level, bool isReplay) {
    E::SendPlayPackEvent(pack, level, isReplay);
}

void ProgramAnalytics::SendPlayAdventureEvent(const LevelsPack& pack, LevelSize size, int32_t sizeWins) {
    E::SendPlayAdventureEvent(pack, size, sizeWins);
}

void ProgramAnalytics::SendUserProperties() { GameAnalytics::UserProperties::SendUserProperties(); }

}  // namespace tg
