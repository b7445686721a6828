/*
 * Turns each report into a closure over its name and values and passes it to Send, which runs it
 * on the client, keeps it or drops it according to the preparation status. The first Send with
 * analytics enabled starts the preparation through CheckAppCreation; CompleteDependencyCheck
 * settles it as READY or FAILED and, when ready, sends the kept closures. Completing, sending,
 * replacing the client and resetting share one lock, which keeps the reports in order. The rest
 * composes event names and property values for those closures.
 */
#include "analytics/GameAnalytics.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "engine/Log.h"
#include "levels/GameAchievements.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"

namespace tg {

using eStatus = GameAnalytics::eStatus;

namespace {

// Orders the reports: the kept ones go out before any later one, and the client is not
// replaced while one is being sent.
std::mutex& SendLock() {
    // Built on first use, so a report made during static initialisation finds it ready. The mutex
    // is not recursive: code run under it, the client's own calls included, must not come back
    // into Send or SetClient on the same thread.
    static std::mutex lock;
    return lock;
}

struct Kept {
    std::vector<std::function<void(IAnalyticsClient&)>> reports;
    // Limits the overflow line to one per launch; only ResetForNewLaunch clears it.
    bool overflowTold = false;
};

Kept& KeptReports() {
    static Kept kept;
    return kept;
}

}  // namespace

// The status is left alone: once a preparation has failed, a new client receives nothing until
// ResetForNewLaunch, so the client has to be set before the first report.
void GameAnalytics::SetClient(IAnalyticsClient* client) {
    std::lock_guard lock(SendLock());
    _client = client;
}

// ---------------------------------------------------------------- preparation

bool GameAnalytics::CheckAppCreation() {
    eStatus status = Status();
    if (status == eStatus::READY) return true;
    if (status == eStatus::FAILED) return false;
    eStatus expected = eStatus::NEED_DEPENCIES_CHECK;
    // When several threads make a first report together, the exchange lets only one start the
    // check. The status moves to waiting before the client is called, so an answer given inside
    // that call is not overwritten.
    if (status == expected && _Status.compare_exchange_strong(expected, eStatus::WAITING_DEPENDENCIES_CHECK)) {
        eng::Log::Info("Analytics: checking and fixing the analytics client's dependencies");
        const uint32_t launch = _launch.load();
        IAnalyticsClient* client = _client.load();
        if (client)
            client->CheckAndFixDependencies(
                [launch](const AnalyticsDependencyStatus& result) { CompleteDependencyCheck(launch, result); });
        else
            CompleteDependencyCheck(launch, {false, "NO_ANALYTICS_CLIENT"});
    }
    // Read again, since a client that answers inside the call may already have made the status
    // READY.
    return Status() == eStatus::READY;
}

void GameAnalytics::CompleteDependencyCheck(uint32_t launch, const AnalyticsDependencyStatus& result) {
    std::lock_guard lock(SendLock());
    // A check started in launch 0 that answers after a reset finds 1 here and leaves the new
    // launch's status alone. The reset raises the number under this same lock, so it cannot change
    // between this test and the end of the method.
    if (launch != _launch.load()) return;
    eng::Log::Info("Analytics: dependency check and fix done");
    // A passing state: Send decides under the lock and does not meet it, while CheckAppCreation,
    // which reads without the lock, answers false to it.
    _Status.store(eStatus::NEED_APP_CREATION, std::memory_order_release);
    IAnalyticsClient* client = _client.load();
    if (!client) {
        // A program without the service (the tools), or a service taken away while it was
        // being prepared (a quit in the first moments): nothing went wrong.
        eng::Log::Info("Analytics: no analytics service, analytics will not be used");
        // Final until a reset. Send drops later reports on this status, and those kept so far can
        // no longer go out, so the list is emptied with it.
        _Status.store(eStatus::FAILED, std::memory_order_release);
        KeptReports().reports.clear();
        return;
    }
    if (!result.Available) {
        const std::string line = "Analytics: dependencies failed, analytics will not be used: " + result.Name;
        eng::Log::Info(line);
        eng::Log::Error(line);
        _Status.store(eStatus::FAILED, std::memory_order_release);
        KeptReports().reports.clear();
        return;
    }
    _App.store(client->DefaultApp(), std::memory_order_release);
    _Status.store(eStatus::READY, std::memory_order_release);
    eng::Log::Info("Analytics: ready");
    // Done before the lock is released: a Send waiting on another thread then finds READY, and its
    // report follows the kept ones.
    SendKeptLocked();
}

void GameAnalytics::SendKeptLocked() {
    Kept& kept = KeptReports();
    // The reports leave the shared list before they run; with no client they are dropped.
    std::vector<Report> reports = std::move(kept.reports);
    kept.reports.clear();
    IAnalyticsClient* client = _client.load();
    if (!client) return;
    if (!reports.empty())
        eng::Log::Info("Analytics: sending the " + std::to_string(reports.size()) +
                       " reports made while the service was being prepared");
    for (const Report& report : reports) report(*client);
}

// The client stays in place, so the next report starts a new check on it.
void GameAnalytics::ResetForNewLaunch() {
    std::lock_guard lock(SendLock());
    ++_launch;
    _App.store(nullptr);
    _Status.store(eStatus::NEED_DEPENCIES_CHECK);
    KeptReports() = {};
}

void GameAnalytics::Send(const std::string& debugLine, Report report) {
    if (DebugLog) eng::Log::Info(debugLine);
    if (!EnableAnalytics) return;
    CheckAppCreation();  // outside the lock: a check may answer at once, and sends what was kept
    std::lock_guard lock(SendLock());
    IAnalyticsClient* client = _client.load();
    // Read again under the lock, where no completion can slip in between the decision and the
    // push. Otherwise a report could be added just after the list had been sent.
    switch (Status()) {
        case eStatus::READY:
            SendKeptLocked();
            if (client) report(*client);
            return;
        case eStatus::FAILED: return;
        default: break;
    }
    Kept& kept = KeptReports();
    // The earliest reports win: with 64 kept, the 65th and later ones are dropped, and only the
    // first drop is logged.
    if (kept.reports.size() < MAX_KEPT_REPORTS) {
        kept.reports.push_back(std::move(report));
    } else if (!kept.overflowTold) {
        kept.overflowTold = true;
        eng::Log::Info("Analytics: too many reports while the service is being prepared: later ones are dropped");
    }
}

// Captures the bare pointer, and the report may run after this returns, so event must outlive it,
// as the constants of Events do. Names composed at run time go to Send with a captured string
// instead.
void GameAnalytics::SendEvent(const char* event, const char* debugLine) {
    Send(debugLine, [event](IAnalyticsClient& c) { c.LogEvent(event); });
}

// ---------------------------------------------------------------- screens and properties

void GameAnalytics::Screens::SetScreen(const std::string& screenName) {
    Send("Analytics: curent screen " + screenName, [screenName](IAnalyticsClient& c) { c.LogScreenView(screenName); });
}

// Tested from the top down, so the first match is the highest band reached: 1600 gives "1500 or
// more".
std::string GameAnalytics::UserProperties::DiamondsToPropValue(int32_t diamonds) {
    if (diamonds == 0) return "0";
    if (diamonds >= 2000) return "2000 or more";
    if (diamonds >= 1500) return "1500 or more";
    if (diamonds >= 1000) return "1000 or more";
    // Bands of a hundred from 100 to 999.
    if (diamonds >= 100) {
        // Integer division drops the last two digits: 437 gives 4 * 100 = 400, hence "400 to 499".
        const int32_t low = diamonds / 100 * 100;
        return std::to_string(low) + " to " + std::to_string(low + 99);
    }
    return "1 to 99";
}

void GameAnalytics::UserProperties::SendUserProperties() {
    // The totals are read and turned into text now, so a report kept until the service is ready
    // carries the values of this moment, not those at sending.
    const std::string diamonds = DiamondsToPropValue(GameAchievements::DiamondsWon);
    Send("Analytics: userprop diamondsPropValue=" + diamonds,
         [diamonds](IAnalyticsClient& c) { c.SetUserProperty(DIAMONDS, diamonds); });
    if (!PacksHolder::It) return;
    const std::string packs = std::to_string(PacksHolder::It->CountPacksUnlocked());
    Send("Analytics: userprop packsUnlocked=" + packs,
         [packs](IAnalyticsClient& c) { c.SetUserProperty(PACKS_UNLOCKED, packs); });
}

// ---------------------------------------------------------------- composed names

std::string GameAnalytics::Events::PackEventName(const std::string& analyticsTag, int32_t level, bool isReplay) {
    char number[16];
    // The level counts from 0 and the width is a minimum: 0 gives "01", 11 gives "12" and 99 gives
    // "100".
    std::snprintf(number, sizeof number, "%02d", static_cast<int>(level) + 1);
    return std::string(isReplay ? REPLAY_PACK_LEVEL : PLAY_PACK_LEVEL) + "_" + analyticsTag + "_" + number;
}

std::string GameAnalytics::Events::AdventureEventName(const std::string& analyticsTag, LevelSize levelSize) {
    // Stays when no case matches, so a size without a key still yields an event name.
    const char* key = "???";
    switch (levelSize) {
        case LevelSize::TINY: key = "tin"; break;
        case LevelSize::SMALL: key = "sma"; break;
        case LevelSize::MEDIUM: key = "med"; break;
        case LevelSize::LARGE: key = "lar"; break;
        case LevelSize::EXTRA_LARGE: key = "xlar"; break;
    }
    return std::string(PLAY_ADV_LEVEL) + "_" + analyticsTag + "_" + key;
}

namespace {
// A row pairs the name used in debug lines with the event sent. The cause number is the index, so
// the rows must keep the numbering of the causes: 2 picks ENEMY and DEAD_ENEMY.
struct DeathNames {
    const char* cause;
    const char* event;
};
// By cause number: NONE, CRUSHED, ENEMY, EXPLOSION, TIMEOUT.
constexpr DeathNames kDeaths[] = {{"NONE", GameAnalytics::Events::DEAD_CAUSE_NONE},
                                  {"CRUSHED", GameAnalytics::Events::DEAD_CRUSHED},
                                  {"ENEMY", GameAnalytics::Events::DEAD_ENEMY},
                                  {"EXPLOSION", GameAnalytics::Events::DEAD_EXPLOSION},
                                  {"TIMEOUT", GameAnalytics::Events::DEAD_TIMEOUT}};
// Follows the table, so an added row widens the range both lookups accept.
constexpr int32_t kDeathCount = static_cast<int32_t>(sizeof kDeaths / sizeof kDeaths[0]);
}  // namespace

std::string GameAnalytics::Events::DeadEventName(int32_t cause) {
    // The range is tested before the table is indexed: -1 or 5 gives DEAD_UNKNOWN instead of a
    // read outside the five rows.
    return cause >= 0 && cause < kDeathCount ? kDeaths[cause].event : DEAD_UNKNOWN;
}

std::string GameAnalytics::Events::DeathCauseName(int32_t cause) {
    return cause >= 0 && cause < kDeathCount ? kDeaths[cause].cause : std::to_string(cause);
}

// ---------------------------------------------------------------- events

void GameAnalytics::Events::SendStartGameEvent() { SendEvent(START_GAME, "Analytics: send start game event"); }
void GameAnalytics::Events::SendExitGameEvent() { SendEvent(EXIT_GAME, "Analytics: send exit game event"); }
void GameAnalytics::Events::SendShowAboutEvent() { SendEvent(SHOW_ABOUT, "Analytics: send show about event"); }
void GameAnalytics::Events::SendShowOptionsEvent() { SendEvent(SHOW_OPTIONS, "Analytics: send show options event"); }
void GameAnalytics::Events::SendOpenEditorMenuEvent() {
    SendEvent(OPEN_EDITOR_MENU, "Analytics: send open editor menu event");
}

void GameAnalytics::Events::SendOpenEditorEvent(int32_t slot) {
    // The slot goes in as given, without the 1 added to pack levels: slot 3 gives
    // "e_open_editor_3".
    const std::string name = std::string(OPEN_EDITOR) + "_" + std::to_string(slot);
    Send("Analytics: send open editor event", [name](IAnalyticsClient& c) { c.LogEvent(name); });
}

void GameAnalytics::Events::SendPlayUserLevelEvent(int32_t slot) {
    const std::string name = std::string(PLAY_USER_LEVEL) + "_" + std::to_string(slot);
    Send("Analytics: send play user level event", [name](IAnalyticsClient& c) { c.LogEvent(name); });
}

void GameAnalytics::Events::SendPlayPackEvent(const LevelsPack& pack, int32_t level, bool isReplay) {
    const std::string name = PackEventName(pack.AnalyticsTag, level, isReplay);
    Send("Analytics: play/replay event name: " + name, [name](IAnalyticsClient& c) { c.LogEvent(name); });
}

void GameAnalytics::Events::SendPlayAdventureEvent(const LevelsPack& pack, LevelSize levelSize, int32_t sizeWins) {
    // The size becomes part of the event name and the win count its parameter, as text because the
    // client takes string values: LARGE with 3 wins gives a name ending in "_lar" and size_won
    // "3".
    const std::string name = AdventureEventName(pack.AnalyticsTag, levelSize);
    const std::string wins = std::to_string(sizeWins);
    Send("Analytics: play adv event:" + name + " param sizeSizeWins:" + wins,
         [name, wins](IAnalyticsClient& c) { c.LogEvent(name, Params::SIZE_WON, wins); });
}

void GameAnalytics::Events::SendShowLeaderboardEvent() {
    SendEvent(SHOW_LEADERBOARD, "Analytics: send show leaderboard event");
}
void GameAnalytics::Events::SendPlayEventStartLevel() { SendEvent(START_LEVEL, "Analytics: send play start event"); }
void GameAnalytics::Events::SendPlayEventUseReward() { SendEvent(USE_REWARD, "Analytics: send play use reward event"); }

void GameAnalytics::Events::SendPlayEventDead(int32_t cause) {
    // Log and event differ outside the table: cause 3 logs EXPLOSION and sends e_p_dead_explosion,
    // while cause 9 logs 9 and sends e_p_dead_unknown.
    const std::string name = DeadEventName(cause);
    Send("Analytics: send play dead by " + DeathCauseName(cause), [name](IAnalyticsClient& c) { c.LogEvent(name); });
}

// The play events from here on have fixed names and no value, and none sends another: a caller
// whose lost life also ends the game has to call both methods.
void GameAnalytics::Events::SendPlayEventLoseLife() { SendEvent(LOSE_LIFE, "Analytics: send play lose life event"); }
void GameAnalytics::Events::SendPlayEventRetry() { SendEvent(RETRY, "Analytics: send play retry event"); }
void GameAnalytics::Events::SendPlayEventGameOver() { SendEvent(GAME_OVER, "Analytics: send play game over event"); }
void GameAnalytics::Events::SendPlayEventWinPerfect() {
    SendEvent(WIN_PERFECT, "Analytics: send play win perfect event");
}
void GameAnalytics::Events::SendPlayEventWinNormal() { SendEvent(WIN_NORMAL, "Analytics: send play win normal event"); }
void GameAnalytics::Events::SendPlayEventUnlockNextLevel() {
    SendEvent(UNLOCK_NEXT_LEVEL, "Analytics: send play unlock next level event");
}
void GameAnalytics::Events::SendPlayEventAdventureWon() {
    SendEvent(ADV_WON, "Analytics: send play adventure won event");
}
void GameAnalytics::Events::SendPlayEventUserLevelWon() {
    SendEvent(USER_LEVEL_WON, "Analytics: send play user level won event");
}
void GameAnalytics::Events::SendPlayEventExit() { SendEvent(EXIT, "Analytics: send play exit event"); }
void GameAnalytics::Events::SendPlayAdForExtraLife() {
    SendEvent(AD_FOR_EXTRA_LIFE, "Analytics: send play ad for extra life event");
}
void GameAnalytics::Events::SendPlayAdForExtraLifeRewarded() {
    SendEvent(AD_FOR_EXTRA_LIFE_REWARDED, "Analytics: send play ad for extra life rewarded event");
}

}  // namespace tg
