#pragma once
// What the player does, reported to the analytics service: named events (a few with one
// parameter), the current screen and two user properties. Static, with no instance. The
// service is prepared on the first report; the reports made while it is being prepared are
// kept (up to MAX_KEPT_REPORTS) and sent, in order, the moment it is ready, so the start of
// every launch is seen. After a failed preparation every report is dropped.
//
// Threads: the preparation may complete on another thread, which then sends what was kept.
// The status is atomic and the application handle is published before READY, so a report
// that sees READY sees the handle; one lock orders the kept reports before the later ones.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "analytics/AnalyticsClient.h"
#include "levels/PlayState.h"

namespace tg {

class LevelsPack;

class GameAnalytics {
public:
    enum class eStatus : int32_t {
        NEED_DEPENCIES_CHECK = 0,
        WAITING_DEPENDENCIES_CHECK = 1,
        NEED_APP_CREATION = 2,
        FAILED = 3,
        READY = 4,
    };

    static inline bool EnableAnalytics = true;  // off: nothing is sent (debug lines still are)
    static inline bool DebugLog = false;        // a debug line for every report
    // Reports kept while the service is being prepared; later ones are dropped.
    static constexpr size_t MAX_KEPT_REPORTS = 64;

    // The analytics service of this platform (none: the preparation fails). Waits for kept
    // reports being sent to the one it replaces.
    static void SetClient(IAnalyticsClient* client);
    // Whether reports can be sent now; the first call starts the preparation.
    static bool CheckAppCreation();
    static eStatus Status() { return _Status.load(std::memory_order_acquire); }
    static const AnalyticsApp* App() { return _App.load(std::memory_order_acquire); }
    // As at process start; a preparation still running is disowned (tests).
    static void ResetForNewLaunch();

    struct Screens {
        static constexpr const char* MAIN_MENU = "s_main_menu";
        static constexpr const char* PLAY = "s_play";
        static constexpr const char* AD_INTER = "s_ad_inter";
        static void SetScreen(const std::string& screenName);
    };

    struct Params {
        static constexpr const char* SIZE_WON = "size_won";
    };

    struct UserProperties {
        static constexpr const char* DIAMONDS = "Diamonds";
        static constexpr const char* PACKS_UNLOCKED = "Packs_Unlocked";
        // The band of the diamonds-won total reported as the "Diamonds" property.
        static std::string DiamondsToPropValue(int32_t diamonds);
        // "Diamonds" from the achievements, "Packs_Unlocked" from the pack holder (when one exists).
        static void SendUserProperties();
    };

    struct Events {
        static constexpr const char* START_GAME = "e_start_game";
        static constexpr const char* EXIT_GAME = "e_exit_game";
        static constexpr const char* SHOW_ABOUT = "e_show_about";
        static constexpr const char* SHOW_OPTIONS = "e_show_options";
        static constexpr const char* OPEN_EDITOR_MENU = "e_open_editor_menu";
        static constexpr const char* OPEN_EDITOR = "e_open_editor";
        static constexpr const char* PLAY_USER_LEVEL = "e_play_user_level";
        static constexpr const char* PLAY_PACK_LEVEL = "e_play_pack";
        static constexpr const char* REPLAY_PACK_LEVEL = "e_replay_pack";
        static constexpr const char* PLAY_ADV_LEVEL = "e_play_adv";
        static constexpr const char* SHOW_LEADERBOARD = "e_show_leaderboard";
        static constexpr const char* START_LEVEL = "e_p_start_level";
        static constexpr const char* USE_REWARD = "e_p_use_reward";
        static constexpr const char* EXIT = "e_p_exit";
        static constexpr const char* AD_FOR_EXTRA_LIFE = "e_p_ad_extra_life";
        static constexpr const char* DEAD_TIMEOUT = "e_p_dead_timeout";
        static constexpr const char* DEAD_CRUSHED = "e_p_dead_crushed";
        static constexpr const char* DEAD_ENEMY = "e_p_dead_enemy";
        static constexpr const char* DEAD_EXPLOSION = "e_p_dead_explosion";
        static constexpr const char* DEAD_UNKNOWN = "e_p_dead_unknown";
        static constexpr const char* DEAD_CAUSE_NONE = "e_p_dead_cause_none";
        static constexpr const char* LOSE_LIFE = "e_p_lose_life";
        static constexpr const char* RETRY = "e_p_retry";
        static constexpr const char* GAME_OVER = "e_p_game_over";
        static constexpr const char* WIN_PERFECT = "e_p_win_perfect";
        static constexpr const char* WIN_NORMAL = "e_p_win_normal";
        static constexpr const char* UNLOCK_NEXT_LEVEL = "e_p_unlock_next_level";
        static constexpr const char* ADV_WON = "e_p_adv_won";
        static constexpr const char* USER_LEVEL_WON = "e_p_user_level_won";
        static constexpr const char* AD_FOR_EXTRA_LIFE_REWARDED = "e_p_ad_extra_life_rewarded";

        // "e_play_pack_intro_01": the pack's tag and the 1-based level, two digits at least.
        static std::string PackEventName(const std::string& analyticsTag, int32_t level, bool isReplay);
        // "e_play_adv_<tag>_lar": the size's key (tin, sma, med, lar, xlar, else ???).
        static std::string AdventureEventName(const std::string& analyticsTag, LevelSize levelSize);
        // The death event of a cause, given as its number (EntityDeath: NONE 0 to TIMEOUT 4).
        static std::string DeadEventName(int32_t cause);
        // The cause's enumeration name ("CRUSHED"); its number outside the enumeration.
        static std::string DeathCauseName(int32_t cause);

        static void SendStartGameEvent();
        static void SendExitGameEvent();
        static void SendShowAboutEvent();
        static void SendShowOptionsEvent();
        static void SendOpenEditorMenuEvent();
        static void SendOpenEditorEvent(int32_t slot);
        static void SendPlayUserLevelEvent(int32_t slot);
        static void SendPlayPackEvent(const LevelsPack& pack, int32_t level, bool isReplay);
        static void SendPlayAdventureEvent(const LevelsPack& pack, LevelSize levelSize, int32_t sizeWins);
        static void SendShowLeaderboardEvent();
        static void SendPlayEventStartLevel();
        static void SendPlayEventUseReward();
        static void SendPlayEventDead(int32_t cause);
        static void SendPlayEventLoseLife();
        static void SendPlayEventRetry();
        static void SendPlayEventGameOver();
        static void SendPlayEventWinPerfect();
        static void SendPlayEventWinNormal();
        static void SendPlayEventUnlockNextLevel();
        static void SendPlayEventAdventureWon();
        static void SendPlayEventUserLevelWon();
        static void SendPlayEventExit();
        static void SendPlayAdForExtraLife();
        static void SendPlayAdForExtraLifeRewarded();
    };

private:
    using Report = std::function<void(IAnalyticsClient&)>;

    static void CompleteDependencyCheck(uint32_t launch, const AnalyticsDependencyStatus& status);
    // The send pattern: the debug line, then the report if the service is ready, kept while
    // it is being prepared.
    static void Send(const std::string& debugLine, Report report);
    // Sends what was kept; the send lock is held.
    static void SendKeptLocked();
    static void SendEvent(const char* event, const char* debugLine);

    static inline std::atomic<eStatus> _Status{eStatus::NEED_DEPENCIES_CHECK};
    static inline std::atomic<const AnalyticsApp*> _App{nullptr};
    static inline std::atomic<IAnalyticsClient*> _client{nullptr};
    static inline std::atomic<uint32_t> _launch{0};  // a completion of an earlier launch is ignored
};

}  // namespace tg
