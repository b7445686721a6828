// The main menu's leaderboard button over a game-services client that answers when the test
// says: one sign-in however often it is pressed, the total reported only when there is one,
// and an answer that comes after the player left the menu heard by nobody.
#include <gtest/gtest.h>

#include "MenuTestEnv.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"

namespace {

using tg::MainMenuController;

class LeaderboardTest : public tgtest::MenuTest {
protected:
    bool Waiting() const { return menu.waitForSignIn->ActiveSelf(); }
};

TEST_F(LeaderboardTest, TwoQuickPressesStartOneSignInAndItsAnswerOpensTheLeaderboard) {
    tg::GameAchievements::DiamondsWon = 0;
    eng::Prefs::SetInt("DiamondsWon", 12);
    OpenMenu();
    menu.leaderboardButton->Press();
    menu.leaderboardButton->Press();
    EXPECT_EQ(services.initializations, 1);
    EXPECT_EQ(context.ActiveGameServices(), &services);
    ASSERT_EQ(services.signIns.size(), 1u);
    EXPECT_TRUE(Waiting());
    EXPECT_TRUE(menu.controller->IsWaitingForLeaderboard());

    services.signedIn = true;
    services.signIns[0](true, "");
    EXPECT_TRUE(services.shown.empty()) << "the answer is acted on in the frame";
    Frames(1);
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(menu.controller->IsWaitingForLeaderboard());
    EXPECT_EQ(services.shown, std::vector<std::string>{tg::leaderboard_diamonds});
    EXPECT_EQ(services.scores, std::vector<int64_t>{12});
    EXPECT_TRUE(Reported("e_show_leaderboard"));

    // Signed in now: the next press shows it at once, without the waiting panel.
    menu.leaderboardButton->Press();
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(services.shown.size(), 2u);
    EXPECT_EQ(services.signIns.size(), 1u);
    EXPECT_EQ(services.initializations, 1) << "set up once a launch";
}

TEST_F(LeaderboardTest, AScoreIsReportedOnlyWhenThereIsOneAndItsFailureIsLogged) {
    services.signedIn = true;
    struct Case {
        int total;
        bool reported;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        services.scores.clear();
        services.shown.clear();
        eng::Prefs::SetInt("DiamondsWon", c.total);
        OpenMenu();
        menu.leaderboardButton->Press();
        EXPECT_EQ(services.shown.size(), 1u) << c.total;
        EXPECT_EQ(services.scores.empty(), !c.reported) << c.total;
    }
    eng::LogCapture log;
    services.scoreAnswers.back()(false);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "could not send leaderboard score"));
}

TEST_F(LeaderboardTest, AFailedSignInIsLoggedAndTheNextPressTriesAgain) {
    OpenMenu();
    menu.leaderboardButton->Press();
    eng::LogCapture log;
    services.signIns[0](false, "no network");
    Frames(1);
    EXPECT_FALSE(Waiting());
    EXPECT_TRUE(services.shown.empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no network"));
    menu.leaderboardButton->Press();
    EXPECT_EQ(services.signIns.size(), 2u);
}

TEST_F(LeaderboardTest, AnAnswerAfterThePlayerLeftTheMenuIsIgnored) {
    OpenMenu();
    menu.leaderboardButton->Press();
    menu.editorButton->Press();
    // The editor's screen replaces the menu (this test has none: an empty one).
    engine->RegisterScene("elsewhere", [](eng::Scene&) {});
    engine->LoadScene("elsewhere");
    Frames(1);
    services.signedIn = true;
    services.signIns[0](true, "");
    Frames(2);
    EXPECT_TRUE(services.shown.empty());
    EXPECT_FALSE(Reported("e_show_leaderboard"));

    // The next menu starts with no sign-in pending.
    services.signedIn = false;
    OpenMenu();
    EXPECT_FALSE(menu.controller->IsWaitingForLeaderboard());
    menu.leaderboardButton->Press();
    EXPECT_EQ(services.signIns.size(), 2u);
}

TEST_F(LeaderboardTest, WithoutAGameServicesClientThereIsNoLeaderboard) {
    context.SetGameServices(nullptr);
    OpenMenu();
    eng::LogCapture log;
    menu.leaderboardButton->Press();
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(MainMenuController::InitializedGpg);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "no game services client"));
}

}  // namespace
