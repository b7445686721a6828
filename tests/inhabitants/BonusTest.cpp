// Time bonuses: collected by walking in or grabbing, they add their seconds to the timer;
// falling on the hero they do no harm.
#include "engine/Input.h"
#include "engine/Log.h"
#include "inhabitants/Bonus.h"
#include "world/LevelRunTestSupport.h"

namespace {

using eng::Key;
using eng::Vec2i;
using tg::HeroState;

class BonusTest : public tgtest::LevelRunTest {};

TEST_F(BonusTest, TimeBonusAddsItsSecondsWhenWalkedIntoOrGrabbed) {
    struct Case {
        std::initializer_list<Key> keys;
        Vec2i heroCell;
    };
    // Right alone walks the hero into the bonus's cell. With Space held too, he takes it from the
    // next cell and stays at (1, 1).
    for (const Case& c : {Case{{Key::Right}, {2, 1}}, Case{{Key::Right, Key::Space}, {1, 1}}}) {
        Play({"####", "#@t#", "####"}, 120);
        ASSERT_TRUE(StepUntilPlaying());
        auto* bonus = At<tg::Bonus>({2, 1});
        ASSERT_NE(bonus, nullptr);
        EXPECT_EQ(bonus->BonusKind, tg::BonusKind::TIME);
        EXPECT_EQ(bonus->BonusValue, 10);
        EXPECT_TRUE(bonus->CanHeroMoveIn(*Hero()));
        bool collected = false;  // a collected bonus is freed at the end of its frame
        const eng::Subscription removal =
            bonus->OnEntityRemoved.Subscribe([&collected](tg::Entity&) { collected = true; });
        Hold(c.keys);
        // These 14 steps last 0.28 s, too little to show on the timer, which reads 120 + 10 = 130.
        Step(14);
        Hold({});
        EXPECT_TRUE(collected);
        EXPECT_EQ(Hero()->Cell(), c.heroCell);
        EXPECT_EQ(Run().ShownTimerValue(), 130);
        EXPECT_EQ(timer.text->text, "130");
        EXPECT_EQ(SoundsOf("bonus"), 1u);
    }
}

TEST_F(BonusTest, AnUnknownBonusKindIsLoggedAndGivesNothing) {
    Play({"####", "#@t#", "####"}, 120);
    ASSERT_TRUE(StepUntilPlaying());
    auto* bonus = At<tg::Bonus>({2, 1});
    ASSERT_NE(bonus, nullptr);
    // Changed after loading, so the bonus is still taken in the usual way and only what it gives
    // is unknown.
    bonus->BonusKind = static_cast<tg::BonusKind>(7);
    bool collected = false;
    const eng::Subscription removal = bonus->OnEntityRemoved.Subscribe([&collected](tg::Entity&) { collected = true; });
    // Opened after the level has loaded, so the warning found below comes from the grab.
    eng::LogCapture log;
    Hold({Key::Right, Key::Space});
    // A grab needs a single step, and its 0.02 s leaves the shown 120 as it was.
    Step();
    Hold({});
    EXPECT_TRUE(collected);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "unimplemented bonus kind 7"));
    EXPECT_EQ(Run().ShownTimerValue(), 120);
}

TEST_F(BonusTest, ABonusFallingOnTheHeroRestsOnItsHead) {
    Play({"###", "#t#", "#.#", "#@#", "###"});
    ASSERT_TRUE(StepUntilPlaying());
    // The hero has a wall on his left, so this order leaves him at (1, 1), below the bonus.
    FirstOrderAgainst(Key::Left);
    // 60 steps are 1.2 s, enough for the bonus to drop from (1, 3) to (1, 2) and settle.
    Step(60);
    auto* bonus = At<tg::Bonus>({1, 2});
    ASSERT_NE(bonus, nullptr);
    EXPECT_EQ(bonus->State(), tg::FallRollState::RESTING);
    EXPECT_FALSE(bonus->IsRemoved());
    EXPECT_EQ(Hero()->State(), HeroState::PLAYING);
    // The timer has only run down; a collected bonus would have added its 10 seconds.
    EXPECT_EQ(Run().ShownTimerValue(), 119);
}

}  // namespace
