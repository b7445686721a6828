// The analytics facility: the preparation states and what is kept or dropped around them,
// the composed names, the property bands, and every report's name and debug line.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "analytics/GameAnalytics.h"
#include "engine/Log.h"
#include "levels/GameAchievements.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "support/RecordingAnalyticsClient.h"

namespace {

using tg::GameAnalytics;
using E = tg::GameAnalytics::Events;
using Status = tg::GameAnalytics::eStatus;
using tgtest::RecordingAnalyticsClient;

// The analytics state is static and would carry over from one test to the next, so each test
// starts from a reset launch with its own recording client. Reporting is switched on and debug
// lines off; a test that needs it otherwise says so itself.
class GameAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameAnalytics::ResetForNewLaunch();
        GameAnalytics::SetClient(&client);
        GameAnalytics::EnableAnalytics = true;
        GameAnalytics::DebugLog = false;
    }
    void TearDown() override {
        tgtest::ForgetAnalytics();
        // Also static, and one of the tests sets it to 1000.
        tg::GameAchievements::DiamondsWon = 0;
    }

    RecordingAnalyticsClient client;
    eng::LogCapture log;
};

TEST_F(GameAnalyticsTest, ReportsWhileThePreparationRunsAreKeptAndSentInOrderOnceReady) {
    // The first moments of a launch: the menu's screen, the start event, the two properties.
    tg::PacksHolder holder;
    // The unlocked packs are reported only when a holder is set. This one is local, so the pointer
    // is cleared again before it goes.
    tg::PacksHolder::It = &holder;
    GameAnalytics::Screens::SetScreen(GameAnalytics::Screens::MAIN_MENU);
    EXPECT_EQ(GameAnalytics::Status(), Status::WAITING_DEPENDENCIES_CHECK);
    E::SendStartGameEvent();
    GameAnalytics::UserProperties::SendUserProperties();
    // The holder is gone before the service answers, yet Packs_Unlocked is sent later on. A kept
    // report therefore has to carry the value it had when it was made.
    tg::PacksHolder::It = nullptr;
    // Asking again while the check runs answers no and must not start a second check.
    EXPECT_FALSE(GameAnalytics::CheckAppCreation());
    EXPECT_EQ(client.Checks(), 1) << "the check starts once, at the first report";
    EXPECT_TRUE(client.Reports().empty());

    // The service answers from its own thread, which sends what was kept.
    std::thread answer([this] { client.Complete({true, "AVAILABLE"}); });
    // After the join the kept reports have been sent, so they can be compared without waiting.
    answer.join();
    EXPECT_EQ(GameAnalytics::Status(), Status::READY);
    EXPECT_EQ(GameAnalytics::App(), &client.app);
    // Three calls were made but four reports went out, because the user properties are two
    // reports: the diamonds and the packs.
    EXPECT_EQ(client.Names(), (std::vector<std::string>{"s_main_menu", "e_start_game", "Diamonds", "Packs_Unlocked"}));
    E::SendPlayEventStartLevel();
    EXPECT_EQ(client.Names().back(), "e_p_start_level");
    // Four kept reports and the one sent after READY; a kept report sent twice would make it more.
    EXPECT_EQ(client.Reports().size(), 5u) << "each kept report is sent once";
    EXPECT_EQ(client.Checks(), 1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Analytics: dependency check and fix done"));
}

TEST_F(GameAnalyticsTest, ALongPreparationKeepsTheFirstReportsAndAFailedOneDropsThem) {
    // Goes ten reports past the limit. The number in each name tells which were kept: the first is
    // 0 and the last is the limit minus one, so the surplus is dropped at the end and not at the
    // front.
    for (size_t i = 0; i < GameAnalytics::MAX_KEPT_REPORTS + 10; ++i) E::SendOpenEditorEvent(static_cast<int32_t>(i));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "later ones are dropped"));
    client.Complete({true, "AVAILABLE"});
    const std::vector<std::string> names = client.Names();
    // The names are read from both ends next, which needs a list that is not empty.
    ASSERT_EQ(names.size(), GameAnalytics::MAX_KEPT_REPORTS);
    EXPECT_EQ(names.front(), "e_open_editor_0");
    EXPECT_EQ(names.back(), "e_open_editor_" + std::to_string(GameAnalytics::MAX_KEPT_REPORTS - 1));

    GameAnalytics::ResetForNewLaunch();
    client.reports.clear();
    E::SendStartGameEvent();
    client.Complete({false, "UNAVAILABLE_TEST"});
    E::SendExitGameEvent();
    // Covers both reports: the one kept before the failure is dropped, and the one made after it
    // is not sent either.
    EXPECT_TRUE(client.Reports().empty());
}

TEST_F(GameAnalyticsTest, AServiceTakenAwayWhileItIsPreparedIsNoError) {
    E::SendStartGameEvent();
    GameAnalytics::SetClient(nullptr);  // a quit in the first moments of a launch
    // The answer itself is good, but there is no client left to use it, so the preparation ends as
    // FAILED. The reason is logged as information and not as an error.
    client.Complete({true, "AVAILABLE"});
    EXPECT_EQ(GameAnalytics::Status(), Status::FAILED);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "Analytics: no analytics service, analytics will not be used"));
    EXPECT_TRUE(client.Reports().empty());
}

TEST_F(GameAnalyticsTest, AfterAFailedPreparationNothingIsEverSentButTheDebugLinesAre) {
    GameAnalytics::DebugLog = true;
    E::SendStartGameEvent();
    client.Complete({false, "UNAVAILABLE_TEST"});
    EXPECT_EQ(GameAnalytics::Status(), Status::FAILED);
    // The same text is expected at two levels, once as information and once as an error, unlike
    // the case of a missing service, which logs no error.
    const std::string failed = "Analytics: dependencies failed, analytics will not be used: UNAVAILABLE_TEST";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, failed));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, failed));

    // Debug lines do not depend on sending: these two reports are lost, but their lines still
    // appear.
    E::SendPlayEventRetry();
    GameAnalytics::Screens::SetScreen("s_play");
    EXPECT_TRUE(client.Reports().empty());
    EXPECT_EQ(client.Checks(), 1) << "no second attempt";
    EXPECT_TRUE(log.Contains("Analytics: send play retry event"));
    EXPECT_TRUE(log.Contains("Analytics: curent screen s_play"));
}

TEST_F(GameAnalyticsTest, SwitchedOffNothingIsPreparedAndTheDebugLinesStillAppear) {
    GameAnalytics::EnableAnalytics = false;
    GameAnalytics::DebugLog = true;
    GameAnalytics::Screens::SetScreen(GameAnalytics::Screens::MAIN_MENU);
    E::SendStartGameEvent();
    GameAnalytics::UserProperties::SendUserProperties();
    EXPECT_EQ(client.Checks(), 0);
    // The switch is looked at before anything else, so three reports leave the state where a new
    // launch begins.
    EXPECT_EQ(GameAnalytics::Status(), Status::NEED_DEPENCIES_CHECK);
    EXPECT_TRUE(log.Contains("Analytics: send start game event"));
}

TEST_F(GameAnalyticsTest, ACheckThatAnswersAtOnceLetsTheFirstReportThrough) {
    // The answer arrives inside the very call that starts the check. The report that caused it
    // must then be sent once: neither lost nor sent again as a kept one.
    client.answerAtOnce = true;
    E::SendStartGameEvent();
    EXPECT_EQ(client.Names(), std::vector<std::string>{"e_start_game"});
}

TEST_F(GameAnalyticsTest, WithoutAServiceThePreparationFails) {
    GameAnalytics::SetClient(nullptr);
    EXPECT_FALSE(GameAnalytics::CheckAppCreation());
    EXPECT_EQ(GameAnalytics::Status(), Status::FAILED);
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << "a program without the service (sim) is not in error";
}

TEST_F(GameAnalyticsTest, AReportThatSeesReadySeesTheApplicationHandle) {
    E::SendStartGameEvent();  // starts the check
    // Holds the answer back until the reporting loop is about to start, so that the change to
    // READY falls among reports being made.
    std::atomic<bool> go{false};
    std::thread answer([&] {
        while (!go) std::this_thread::yield();
        client.Complete({true, "AVAILABLE"});
    });
    go = true;
    int sent = 0;
    // Reports until the answer lands; a minute at most, so that one that never lands fails.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (GameAnalytics::Status() != Status::READY && std::chrono::steady_clock::now() < deadline)
        E::SendPlayEventExit();
    ASSERT_EQ(GameAnalytics::Status(), Status::READY);
    // The handle is read right after READY was seen, without waiting for the other thread. This
    // holds only if the handle is stored before the status changes.
    ASSERT_NE(GameAnalytics::App(), nullptr);
    // One report made surely after READY, so at least one must arrive even if the loop above never
    // got to run.
    E::SendPlayEventExit();
    answer.join();
    // Counted after the join. How many reports were made depends on timing, so only the lower
    // limit can be checked.
    for (const auto& r : client.Reports()) sent += r.name == "e_p_exit";
    EXPECT_GE(sent, 1);
}

TEST_F(GameAnalyticsTest, EveryReportHasItsNameAndDebugLine) {
    struct Case {
        std::function<void()> send;
        const char* name;
        const char* debugLine;
    };
    // Calls without arguments are listed as plain functions, those with arguments are wrapped in a
    // lambda. Cause 2 shows both spellings of a death: "enemy" in the event name, "ENEMY" in the
    // debug line.
    const std::vector<Case> cases = {
        {E::SendStartGameEvent, "e_start_game", "Analytics: send start game event"},
        {E::SendExitGameEvent, "e_exit_game", "Analytics: send exit game event"},
        {E::SendShowAboutEvent, "e_show_about", "Analytics: send show about event"},
        {E::SendShowOptionsEvent, "e_show_options", "Analytics: send show options event"},
        {E::SendOpenEditorMenuEvent, "e_open_editor_menu", "Analytics: send open editor menu event"},
        {[] { E::SendOpenEditorEvent(3); }, "e_open_editor_3", "Analytics: send open editor event"},
        {[] { E::SendPlayUserLevelEvent(11); }, "e_play_user_level_11", "Analytics: send play user level event"},
        {E::SendShowLeaderboardEvent, "e_show_leaderboard", "Analytics: send show leaderboard event"},
        {E::SendPlayEventStartLevel, "e_p_start_level", "Analytics: send play start event"},
        {E::SendPlayEventUseReward, "e_p_use_reward", "Analytics: send play use reward event"},
        {[] { E::SendPlayEventDead(2); }, "e_p_dead_enemy", "Analytics: send play dead by ENEMY"},
        {E::SendPlayEventLoseLife, "e_p_lose_life", "Analytics: send play lose life event"},
        {E::SendPlayEventRetry, "e_p_retry", "Analytics: send play retry event"},
        {E::SendPlayEventGameOver, "e_p_game_over", "Analytics: send play game over event"},
        {E::SendPlayEventWinPerfect, "e_p_win_perfect", "Analytics: send play win perfect event"},
        {E::SendPlayEventWinNormal, "e_p_win_normal", "Analytics: send play win normal event"},
        {E::SendPlayEventUnlockNextLevel, "e_p_unlock_next_level", "Analytics: send play unlock next level event"},
        {E::SendPlayEventAdventureWon, "e_p_adv_won", "Analytics: send play adventure won event"},
        {E::SendPlayEventUserLevelWon, "e_p_user_level_won", "Analytics: send play user level won event"},
        {E::SendPlayEventExit, "e_p_exit", "Analytics: send play exit event"},
        {E::SendPlayAdForExtraLife, "e_p_ad_extra_life", "Analytics: send play ad for extra life event"},
        {E::SendPlayAdForExtraLifeRewarded, "e_p_ad_extra_life_rewarded",
         "Analytics: send play ad for extra life rewarded event"},
        {[] { GameAnalytics::Screens::SetScreen("s_ad_inter"); }, "s_ad_inter", "Analytics: curent screen s_ad_inter"},
    };
    // Made ready first, so that each call sends its report at once and the count can be compared
    // before and after.
    tgtest::MakeAnalyticsReady(client);
    GameAnalytics::DebugLog = true;
    for (const Case& c : cases) {
        // Without clearing, a line left by an earlier case could satisfy the check of a later one.
        log.Clear();
        const size_t before = client.Reports().size();
        c.send();
        const auto reports = client.Reports();
        // Exactly one report for each call. It must hold before the last report is read on the
        // next line.
        ASSERT_EQ(reports.size(), before + 1) << c.name;
        EXPECT_EQ(reports.back().name, c.name);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, c.debugLine)) << c.debugLine;
    }
}

TEST_F(GameAnalyticsTest, PackAndAdventureNamesAreComposedFromTheTag) {
    tgtest::MakeAnalyticsReady(client);
    GameAnalytics::DebugLog = true;
    tg::LevelsPack p1;
    p1.AnalyticsTag = "p1";
    // The level index counts from zero but the name counts from one, with two digits: 9 becomes
    // "10" and 0 becomes "01". The flag chooses between "replay" and "play".
    E::SendPlayPackEvent(p1, 9, true);
    E::SendPlayPackEvent(p1, 0, false);
    tg::LevelsPack intro;
    intro.AnalyticsTag = "intro";
    E::SendPlayPackEvent(intro, 0, false);
    tg::LevelsPack adv;
    adv.AnalyticsTag = "caves";
    E::SendPlayAdventureEvent(adv, tg::LevelSize::LARGE, 4);

    const auto r = client.Reports();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].name, "e_replay_pack_p1_10");
    EXPECT_EQ(r[1].name, "e_play_pack_p1_01");
    EXPECT_EQ(r[2].name, "e_play_pack_intro_01");
    // The size goes into the name in short form, while the number of wins travels as a parameter,
    // written as text.
    EXPECT_EQ(r[3].name, "e_play_adv_caves_lar");
    EXPECT_EQ(r[3].param, "size_won");
    EXPECT_EQ(r[3].value, "4");
    EXPECT_TRUE(log.Contains("Analytics: play/replay event name: e_replay_pack_p1_10"));
    EXPECT_TRUE(log.Contains("Analytics: play adv event:e_play_adv_caves_lar param sizeSizeWins:4"));
}

TEST(GameAnalyticsNames, SizeKeysAndDeathNamesCoverEveryValue) {
    const std::vector<std::pair<tg::LevelSize, const char*>> sizes = {
        {tg::LevelSize::TINY, "e_play_adv_t_tin"},         {tg::LevelSize::SMALL, "e_play_adv_t_sma"},
        {tg::LevelSize::MEDIUM, "e_play_adv_t_med"},       {tg::LevelSize::LARGE, "e_play_adv_t_lar"},
        {tg::LevelSize::EXTRA_LARGE, "e_play_adv_t_xlar"}, {static_cast<tg::LevelSize>(9), "e_play_adv_t_???"},
    };
    for (const auto& [size, name] : sizes) EXPECT_EQ(E::AdventureEventName("t", size), name);

    const std::vector<std::pair<int32_t, const char*>> deaths = {
        {0, "e_p_dead_cause_none"}, {1, "e_p_dead_crushed"}, {2, "e_p_dead_enemy"},    {3, "e_p_dead_explosion"},
        {4, "e_p_dead_timeout"},    {5, "e_p_dead_unknown"}, {-1, "e_p_dead_unknown"},
    };
    for (const auto& [cause, name] : deaths) EXPECT_EQ(E::DeadEventName(cause), name) << cause;
    EXPECT_EQ(E::DeathCauseName(4), "TIMEOUT");
    // The two functions treat an unknown cause differently: the event name says "unknown", while
    // this one gives the number itself.
    EXPECT_EQ(E::DeathCauseName(7), "7");
}

// Bands are 100 wide up to 999, then begin at 1000, 1500 and 2000, so 1499 still belongs to "1000
// or more". Only an exact zero gives "0"; a negative count such as -5 falls into "1 to 99".
TEST(GameAnalyticsProperties, DiamondBandsAtEveryBoundary) {
    const std::vector<std::pair<int32_t, const char*>> bands = {
        {0, "0"},
        {1, "1 to 99"},
        {99, "1 to 99"},
        {-5, "1 to 99"},
        {100, "100 to 199"},
        {199, "100 to 199"},
        {200, "200 to 299"},
        {299, "200 to 299"},
        {300, "300 to 399"},
        {400, "400 to 499"},
        {500, "500 to 599"},
        {600, "600 to 699"},
        {700, "700 to 799"},
        {800, "800 to 899"},
        {899, "800 to 899"},
        {900, "900 to 999"},
        {999, "900 to 999"},
        {1000, "1000 or more"},
        {1499, "1000 or more"},
        {1500, "1500 or more"},
        {1999, "1500 or more"},
        {2000, "2000 or more"},
        {123456, "2000 or more"},
    };
    for (const auto& [diamonds, band] : bands)
        EXPECT_EQ(GameAnalytics::UserProperties::DiamondsToPropValue(diamonds), band) << diamonds;
}

TEST_F(GameAnalyticsTest, UserPropertiesCarryTheDiamondBandAndTheUnlockedPacks) {
    tgtest::MakeAnalyticsReady(client);
    GameAnalytics::DebugLog = true;
    tg::GameAchievements::DiamondsWon = 1000;
    // No holder is set yet, so this call sends the diamonds alone. The next one sends diamonds and
    // packs, which makes three reports with the packs last.
    GameAnalytics::UserProperties::SendUserProperties();
    tg::PacksHolder holder;  // no packs: none unlocked
    tg::PacksHolder::It = &holder;
    GameAnalytics::UserProperties::SendUserProperties();
    // The holder is a local variable, so the static pointer must not be left aiming at it.
    tg::PacksHolder::It = nullptr;

    const auto r = client.Reports();
    ASSERT_EQ(r.size(), 3u) << "the pack count needs a pack holder";
    EXPECT_EQ(r[0].name, "Diamonds");
    EXPECT_EQ(r[0].value, "1000 or more");
    EXPECT_EQ(r[2].name, "Packs_Unlocked");
    EXPECT_EQ(r[2].value, "0");
    EXPECT_TRUE(log.Contains("Analytics: userprop diamondsPropValue=1000 or more"));
    EXPECT_TRUE(log.Contains("Analytics: userprop packsUnlocked=0"));
}

}  // namespace
