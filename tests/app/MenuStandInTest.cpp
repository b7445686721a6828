// A launch without a main menu does the first menu's duties for the services, the loading
// of the stored diamond total first (a win adds to it and saves it).
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "app/MenuStandIn.h"
#include "engine/Prefs.h"
#include "levels/GameAchievements.h"
#include "support/FakeAdClient.h"
#include "support/HeadlessEngineTest.h"
#include "support/RecordingAnalyticsClient.h"

namespace {

// Gives each test its own preferences file and resets the static state of ads, analytics and
// achievements around it, because that state outlives a fixture. The fake clients are members, so
// the code under test holds them only for the length of one test.
class MenuStandInTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        HeadlessEngineTest::SetUp();
        dir = std::filesystem::path(TG_BINARY_DIR) / "test_scratch" / "app" /
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        eng::Prefs::Open((dir / "prefs.json").string());
        tg::GoogleAdController::ResetForNewLaunch();
        tg::GoogleAdController::SetClient(&ads);
        tgtest::MakeAnalyticsReady(analytics);
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        tg::GoogleAdController::ResetForNewLaunch();
        // The controller was given the address of a member of this fixture, so it must let go
        // before the fixture is destroyed.
        tg::GoogleAdController::SetClient(nullptr);
        tgtest::ForgetAnalytics();
        eng::Prefs::CloseForTests();
        // The total is static and would otherwise carry over into the next test.
        tg::GameAchievements::DiamondsWon = 0;
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    tgtest::FakeAdClient ads;
    tgtest::RecordingAnalyticsClient analytics;
};

TEST_F(MenuStandInTest, LoadsTheTotalAsksForAnAdReportsTheStartAndSetsTheCountdown) {
    // Saving 350 and then clearing the variable means that a 350 seen after the launch can only
    // have come from the preferences.
    tg::GameAchievements::DiamondsWon = 350;
    tg::GameAchievements::Save();
    tg::GameAchievements::DiamondsWon = 0;  // a fresh launch knows nothing yet

    tg::MenuStandIn::StartOfLaunch(scene(), std::nullopt);
    EXPECT_EQ(tg::GameAchievements::DiamondsWon, 350);
    ASSERT_NE(tg::GoogleAdController::It(), nullptr);
    EXPECT_EQ(ads.interstitial->loads, 1);
    EXPECT_EQ(tg::AdViewData::Countdown(), tg::MenuStandIn::INTERSTITIAL_INITIAL_DELAY);
    const auto r = analytics.Reports();
    // The launch sends two reports; the second gives the total as a range, so 350 becomes "300 to
    // 399".
    ASSERT_EQ(r.size(), 2u) << "no pack holder: no pack count";
    EXPECT_EQ(r[0].name, "e_start_game");
    EXPECT_EQ(r[1].value, "300 to 399");
}

TEST_F(MenuStandInTest, TheTestCountdownReplacesTheMenusOne) {
    tg::MenuStandIn::StartOfLaunch(scene(), 1);
    EXPECT_EQ(tg::AdViewData::Countdown(), 1);
}

}  // namespace
