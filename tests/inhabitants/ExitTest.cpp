// Exits: closed until the diamonds are in, then the hero walks in, shrinks away and wins; the
// arrow points at the nearest one.
#include "engine/Input.h"
#include "inhabitants/Exit.h"
#include "world/LevelRunTestSupport.h"

namespace {

using eng::Key;
using eng::Vec2i;
using tg::HeroState;

class ExitTest : public tgtest::LevelRunTest {};

TEST_F(ExitTest, TheHeroWaitsAtAClosedExitAndWalksInOnceItOpens) {
    Play({"#####", "#*@&#", "#####"});
    ASSERT_TRUE(StepUntilPlaying());
    auto* exit = At<tg::Exit>({3, 1});
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->IsOpen());
    Hold({Key::Right});
    Step(20);
    EXPECT_EQ(Hero()->Cell(), Vec2i(2, 1));
    EXPECT_TRUE(cave->Registry().HasHeroActed());

    // Fetch the diamond: the exits open and the arrow appears.
    Hold({Key::Left});
    for (int i = 0; i < 30 && !Run().HasOpenedExits(); ++i) Step();
    EXPECT_TRUE(exit->IsOpen());
    EXPECT_EQ(SoundsOf("exit_open"), 1u);
    EXPECT_TRUE(exitArrow->gameObject().ActiveSelf());
    exit->Open();  // already open: no second sound
    Step();
    EXPECT_EQ(SoundsOf("exit_open"), 1u);

    Hold({Key::Right});
    for (int i = 0; i < 60 && Hero()->State() == HeroState::PLAYING; ++i) Step();
    Hold({});
    tg::Hero* hero = Hero();
    ASSERT_EQ(hero->State(), HeroState::EXITING);
    EXPECT_EQ(hero->transform().Position(), exit->transform().Position());
    EXPECT_FALSE(hero->IsMoving());
    EXPECT_EQ(cave->GetEntityAt({3, 1}), nullptr);  // the hero left the grid
    EXPECT_FALSE(exitArrow->gameObject().ActiveSelf());
    EXPECT_EQ(SoundsOf("exiting"), 1u);

    // ExitingTime 1 s, and no timer runs meanwhile.
    const float timerAtExit = static_cast<float>(Run().Timer());
    Step(50);
    EXPECT_EQ(hero->State(), HeroState::EXITING);
    Step();
    EXPECT_EQ(hero->State(), HeroState::WON);
    EXPECT_FLOAT_EQ(static_cast<float>(Run().Timer()), timerAtExit);
    EXPECT_TRUE(Shown(W().LevelWonDisplay));
    EXPECT_TRUE(Shown(W().ContinueButton));
    EXPECT_EQ(W().ContinueButtonText->text, "CONTINUE");
    EXPECT_EQ(analytics.Count("e_p_win_perfect"), 1u);
    EXPECT_EQ(analytics.Count("e_p_user_level_won"), 1u);
}

TEST_F(ExitTest, TheArrowPointsAtTheNearestExit) {
    // Both exits open in the first step (no diamonds needed).
    Play({"#########", "#&..@..&#", "#########"});
    auto* left = At<tg::Exit>({1, 1});
    auto* right = At<tg::Exit>({7, 1});
    ASSERT_TRUE(left && right);
    struct Case {
        Vec2i from;
        tg::Exit* nearest;
    };
    for (const Case& c : {Case{{2, 1}, left}, Case{{6, 5}, right}, Case{{4, 1}, left} /* tie: first registered */})
        EXPECT_EQ(Run().FindNearestExit(c.from), c.nearest) << c.from.ToString();

    ASSERT_TRUE(StepUntilPlaying());
    EXPECT_TRUE(left->IsOpen() && right->IsOpen());
    Step();
    EXPECT_EQ(exitArrow->Target(), &left->transform());  // from (4, 1): the tie
    Hold({Key::Right});
    Step();
    Hold({});
    Step();
    EXPECT_EQ(Hero()->Cell(), Vec2i(5, 1));
    EXPECT_EQ(exitArrow->Target(), &right->transform());
    EXPECT_FLOAT_EQ(exitArrow->TargetHalfSize(), 0.5f);
}

}  // namespace
