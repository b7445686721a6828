// Mines: the periodic look for monsters, the hero never setting one off, and chains.
#include <string>

#include "inhabitants/Bomb.h"
#include "inhabitants/Mine.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::Vec2i;
using tg::Mine;

// Places mines by hand-drawn levels, arms them directly and checks in which step they, and what
// stands near them, are removed. Arming and removal watches come before the cave starts, so
// expected times count from its first step, at 50 steps a second.
class MineTest : public tgtest::InhabitantTest {};

TEST_F(MineTest, ArmingFreezesItUprightOnce) {
    Load({"x.@", "...", "###"});
    Mine* mine = At<Mine>({0, 2});
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->ItemKind, tg::ItemKind::MINE);
    // A tilt is set first so that the reset to 0 by Arm can be seen.
    mine->SpriteRenderer()->transform().localRotation = 45;
    mine->Arm();
    EXPECT_TRUE(mine->IsArmed());
    EXPECT_TRUE(mine->IsSticky());
    EXPECT_FLOAT_EQ(mine->SpriteRenderer()->transform().localRotation, 0.f);
    Start();
    // The cell below is free, so only being sticky keeps the mine up.
    StepTo(40);
    EXPECT_EQ(At<Mine>({0, 2}), mine);  // hangs where it was armed
}

// An ant walled in next to the mine; the hero stands beside another.
TEST_F(MineTest, ArmedMineCatchesAMonsterAtItsNextLookAndNeverTheHero) {
    for (bool armed : {true, false}) {
        SCOPED_TRACE(armed);
        // The ant at (1, 1) has the mine at (2, 1) as its only neighbour that is not wall, and the
        // hero at (4, 1) touches the one at (5, 1). Reload also clears recorded removals and
        // sounds, so the unarmed round starts from -1 again.
        Reload({"#######", "#ax.@x#", "#######"});
        Mine* byAnt = At<Mine>({2, 1});
        Mine* byHero = At<Mine>({5, 1});
        WatchRemoval(byAnt, "mine");
        WatchRemoval(At({1, 1}), "ant");
        WatchRemoval(byHero, "hero's mine");
        if (armed) {
            byAnt->Arm();
            byHero->Arm();
        }
        Start();
        // TriggerCheckPeriod 1 s: the first look is 50 steps after arming.
        StepTo(50);
        EXPECT_EQ(RemovedAt("mine"), -1);
        // Leaves time for several more looks, none of which may react to the hero.
        StepTo(300);
        EXPECT_EQ(RemovedAt("mine"), armed ? startStep + 51 : -1);
        EXPECT_EQ(RemovedAt("ant"), armed ? startStep + 51 : -1);
        EXPECT_EQ(RemovedAt("hero's mine"), -1);
        EXPECT_EQ(SoundsOf("mine_check") > 0, armed);
    }
}

TEST_F(MineTest, ShowsCheckForAQuarterPeriodAfterEachLook) {
    Load({"x.@", "###"});
    Mine* mine = At<Mine>({0, 1});
    mine->Arm();
    Start();
    auto* animator = engine->ActiveScene().FindObjectOfType<tg::SpriteAnimator>();
    ASSERT_NE(animator, nullptr);
    StepTo(50);
    EXPECT_EQ(animator->CurrentAnim()->AnimName, "armed");
    StepTo(51);  // the look
    EXPECT_EQ(animator->CurrentAnim()->AnimName, "check");
    // 0.25 s is 12.5 steps and takes 13: steps 51 to 63 show "check", step 64 is back to "armed".
    StepTo(63);  // 0.25 s = 13 steps of "check"
    EXPECT_EQ(animator->CurrentAnim()->AnimName, "check");
    StepTo(64);
    EXPECT_EQ(animator->CurrentAnim()->AnimName, "armed");
}

TEST_F(MineTest, BlastSetsOffMinesArmedOrNotAndTheirBlastsReachFurther) {
    Load({"......@", "#bxx*##"});
    auto* bomb = At<tg::Bomb>({1, 0});
    WatchRemoval(bomb, "bomb");
    WatchRemoval(At({2, 0}), "first mine");
    WatchRemoval(At({3, 0}), "second mine");
    WatchRemoval(At({4, 0}), "diamond");
    // Its own looks before the blast find no monster beside it, so it is still there when the
    // chain arrives.
    At<Mine>({3, 0})->Arm();
    bomb->IgniteFuse();
    Start();
    StepTo(150);
    // The fuse runs 3 s, or 150 steps; the whole chain out to the diamond, three cells from the
    // bomb, goes in that same step.
    const int64_t blastStep = startStep + 150;
    for (const char* name : {"bomb", "first mine", "second mine", "diamond"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RemovedAt(name), blastStep);
    }
}

}  // namespace
