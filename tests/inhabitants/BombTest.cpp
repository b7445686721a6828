// Bombs and their blast: the eight cells, what a blast spares, fuses and chains of bombs.
#include <cmath>
#include <string>
#include <vector>

#include "inhabitants/Bomb.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::Vec2i;
using tg::Bomb;
using tg::TileType;

class BombTest : public tgtest::InhabitantTest {};

TEST_F(BombTest, TemplatesGiveTheFuseAndTheStickyFlag) {
    Load({"bk@"});
    Bomb* bomb = At<Bomb>({0, 0});
    Bomb* sticky = At<Bomb>({1, 0});
    ASSERT_TRUE(bomb && sticky);
    EXPECT_EQ(bomb->ItemKind, tg::ItemKind::BOMB);
    EXPECT_EQ(sticky->ItemKind, tg::ItemKind::STICKY_BOMB);
    EXPECT_FALSE(bomb->IsStickyBomb);
    EXPECT_TRUE(sticky->IsStickyBomb);
    EXPECT_FLOAT_EQ(bomb->FuseTimer, 3.f);
    ASSERT_TRUE(bomb->FuseSfx);
    EXPECT_EQ(bomb->FuseSfx->name, "fuse");
    EXPECT_FALSE(bomb->IsIgnited());
}

TEST_F(BombTest, BlastTakesTheEightCellsButSparesExitsAndWalls) {
    Load({"#####", "#@&-#", "#%b.#", "#O#*#", "#####"});
    tg::EntityDeath heroDeath = tg::EntityDeath::NONE;
    Hero()->onExplode = [&](tg::EntityDeath cause) { heroDeath = cause; };
    Bomb* bomb = At<Bomb>({2, 2});
    ASSERT_NE(bomb, nullptr);
    WatchRemoval(bomb, "bomb");
    WatchRemoval(At({1, 1}), "boulder");
    WatchRemoval(At({3, 1}), "diamond");
    bomb->IgniteFuse();
    Start();
    // FuseTimer 3 s: out in the 150th step after lighting.
    StepTo(149);
    EXPECT_EQ(RemovedAt("bomb"), -1);
    EXPECT_TRUE(bomb->IsIgnited());
    StepTo(150);
    const int64_t blastStep = startStep + 150;
    EXPECT_EQ(RemovedAt("bomb"), blastStep);
    EXPECT_EQ(RemovedAt("boulder"), blastStep);
    EXPECT_EQ(RemovedAt("diamond"), blastStep);
    EXPECT_EQ(heroDeath, tg::EntityDeath::EXPLOSION);  // diagonally next to it

    tg::Entity* exit = At({2, 3});
    ASSERT_NE(exit, nullptr);
    EXPECT_FALSE(exit->IsRemoved());
    EXPECT_EQ(TileAt({2, 1}), TileType::WALL);
    EXPECT_EQ(TileAt({3, 3}), TileType::VOID);  // earth dug...
    EXPECT_EQ(digAnimations, 0);                // ...without the dig animation
    EXPECT_EQ(TileAt({1, 2}), TileType::VOID);
    // Each of the eight cells shows the bomb's effect; the destructible wall adds its own.
    EXPECT_EQ(EffectsAt({1, 2}), 2);
    EXPECT_EQ(EffectsAt({2, 1}), 1);
    EXPECT_EQ(EffectsAt({2, 3}), 1);
}

TEST_F(BombTest, BlastAtTheEdgeOfTheMapShowsEffectsOutsideAndChangesNothingThere) {
    Load({"..@", "b--"});
    Bomb* bomb = At<Bomb>({0, 0});
    WatchRemoval(bomb, "bomb");  // the bomb is freed once it has gone off
    bomb->IgniteFuse();
    Start();
    StepTo(150);
    EXPECT_EQ(RemovedAt("bomb"), startStep + 150);
    EXPECT_EQ(EffectsAt({-1, -1}), 1);
    EXPECT_EQ(EffectsAt({-1, 1}), 1);
    EXPECT_EQ(TileAt({1, 0}), TileType::VOID);
    EXPECT_EQ(TileAt({2, 0}), TileType::EARTH);
}

TEST_F(BombTest, TwoBombsSideBySideGoOffOneFuseApart) {
    Load({".....@", "#bb###"});
    Bomb* first = At<Bomb>({1, 0});
    Bomb* second = At<Bomb>({2, 0});
    WatchRemoval(first, "first");
    WatchRemoval(second, "second");
    first->IgniteFuse();
    Start();
    StepTo(150);
    EXPECT_EQ(RemovedAt("first"), startStep + 150);
    EXPECT_TRUE(second->IsIgnited());
    EXPECT_EQ(second->IgnitedStep(), startStep + 150);
    StepTo(300);
    EXPECT_EQ(RemovedAt("second"), startStep + 300);
}

// A mine above the second bomb blasts right after the first bomb's blast has lit it: the
// second bomb waits for its fuse if it was lit in that very step, and goes off at once if it
// was lit before.
TEST_F(BombTest, LitBombNextToABlastGoesOffAtOnceUnlessLitThisStep) {
    for (bool litBefore : {false, true}) {
        SCOPED_TRACE(litBefore);
        Reload({"@.....", "..x...", "#bb#..", "######"});
        Bomb* first = At<Bomb>({1, 1});
        Bomb* second = At<Bomb>({2, 1});
        WatchRemoval(first, "first");
        WatchRemoval(second, "second");
        WatchRemoval(At({2, 2}), "mine");
        first->IgniteFuse();
        Start();
        if (litBefore) {
            StepTo(100);
            second->IgniteFuse();
        }
        StepTo(150);
        const int64_t blastStep = startStep + 150;
        EXPECT_EQ(RemovedAt("first"), blastStep);
        EXPECT_EQ(RemovedAt("mine"), blastStep);
        if (litBefore) {
            EXPECT_EQ(RemovedAt("second"), blastStep);
        } else {
            EXPECT_EQ(RemovedAt("second"), -1);
            StepTo(300);
            EXPECT_EQ(RemovedAt("second"), startStep + 300);
        }
    }
}

// A bomb lit by a blast goes off at once when another blast reaches it one step later, however
// many steps a frame runs: "this frame" of the rules is the simulation step.
TEST_F(BombTest, ChainsAreTheSameWithOneOrFiveStepsPerFrame) {
    for (double frameSeconds : {0.02, 0.1}) {
        SCOPED_TRACE(frameSeconds);
        Reload({"......@", "#bbb###"});
        Bomb* left = At<Bomb>({1, 0});
        Bomb* middle = At<Bomb>({2, 0});
        Bomb* right = At<Bomb>({3, 0});
        WatchRemoval(left, "left");
        WatchRemoval(middle, "middle");
        WatchRemoval(right, "right");
        // Read while the middle bomb still exists: it is freed in the frame it goes off.
        int64_t middleIgnited = -1;
        engine->SetAfterStepHook([&] {
            if (RemovedAt("middle") < 0) middleIgnited = middle->IgnitedStep();
        });
        left->IgniteFuse();
        Start();
        right->IgniteFuse();  // one step after the left one
        platform->RunFrames(*engine, static_cast<int>(3.2 / frameSeconds), frameSeconds);
        engine->SetAfterStepHook(nullptr);
        EXPECT_EQ(RemovedAt("left"), startStep + 150);
        EXPECT_EQ(middleIgnited, startStep + 150);
        EXPECT_EQ(RemovedAt("right"), startStep + 151);
        EXPECT_EQ(RemovedAt("middle"), startStep + 151);
    }
}

TEST_F(BombTest, StickyBombHangsInTheAirWhileAnOrdinaryOneFalls) {
    Load({"k.b..@", "......", "######"});
    Bomb* sticky = At<Bomb>({0, 2});
    Bomb* bomb = At<Bomb>({2, 2});
    sticky->IgniteFuse();
    bomb->IgniteFuse();
    EXPECT_TRUE(sticky->IsSticky());
    EXPECT_FALSE(bomb->IsSticky());
    EXPECT_FALSE(sticky->CanBePushed(true));
    Start();
    StepTo(30);
    EXPECT_EQ(At<Bomb>({0, 2}), sticky);
    EXPECT_FALSE(sticky->IsMoving());
    EXPECT_EQ(At<Bomb>({2, 1}), bomb);
    EXPECT_FALSE(bomb->IsRemoved());
}

TEST_F(BombTest, BurningFuseShakesTheSpritePlaysFuseAndRaisesThePitch) {
    Load({"b.@", "###"});
    Bomb* bomb = At<Bomb>({0, 1});
    bomb->IgniteFuse();
    Start();
    StepTo(75);  // half of the fuse
    EXPECT_NEAR(bomb->Fuse(), 1.5, 1e-9);
    ASSERT_NE(bomb->Audio(), nullptr);
    EXPECT_NEAR(bomb->Audio()->Pitch(), 1.5f, 1e-4f);
    EXPECT_TRUE(bomb->Audio()->Loop());
    EXPECT_EQ(SoundsOf("fuse"), 1u);  // started once, looping
    const float amplitude = 0.1f + (0.25f - 0.1f) * 0.5f;
    const float speed = 5.f + (20.f - 5.f) * 0.5f;
    EXPECT_NEAR(bomb->SpriteRenderer()->transform().localPosition.x, amplitude * std::sin(speed * 1.5f), 1e-4f);
}

}  // namespace
