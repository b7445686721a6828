// Boulders and diamonds: falling together, rolling, sleeping, crushing, breaking walls, pushes.
#include <string>
#include <vector>

#include "engine/BoxTrigger.h"
#include "engine/SpriteRenderer.h"
#include "inhabitants/Boulder.h"
#include "inhabitants/Diamond.h"
#include "world/ExplosionFx.h"
#include "world/GameTile.h"
#include "world/StepTestSupport.h"

namespace {

using eng::Vec2i;
using tg::FallingEntity;
using tg::FallRollState;
using tgtest::StillEntity;
using tgtest::TestHero;

class FallingTest : public tgtest::CaveTest {
protected:
    FallingEntity* Falling(Vec2i cell) const { return At<FallingEntity>(cell); }
};

TEST_F(FallingTest, TheRealClassesAreBuiltFromTheirTemplates) {
    Load({"O*+@"});
    auto* boulder = At<tg::Boulder>({0, 0});
    auto* diamond = At<tg::Diamond>({1, 0});
    auto* extra = At<tg::Diamond>({2, 0});
    ASSERT_TRUE(boulder && diamond && extra);
    const auto& b = Template("Boulder");
    EXPECT_FLOAT_EQ(boulder->MoveTime, b.Setting<float>("MoveTime", 0));
    EXPECT_EQ(boulder->RotateWhenFallingAndRolling, b.Setting<bool>("RotateWhenFallingAndRolling", false));
    ASSERT_TRUE(boulder->FallLandSfx);
    EXPECT_EQ(boulder->FallLandSfx->name, "fall");
    EXPECT_TRUE(diamond->IsRequiredToWinLevel);
    EXPECT_EQ(diamond->DiamondCollectValue, 1);
    EXPECT_FALSE(extra->IsRequiredToWinLevel);
    EXPECT_EQ(boulder->State(), FallRollState::RESTING);
    // Walled in on a wall: nothing can move it before something frees a cell beside or below.
    EXPECT_TRUE(boulder->IsAsleep());
}

TEST_F(FallingTest, AColumnOverAnEmptiedCellFallsTogether) {
    Load({"O#@", "O#.", "O#.", ".#.", "###"});  // a shaft, so that nothing rolls away
    StartCave();
    for (int y : {1, 2, 3}) {
        SCOPED_TRACE(y);
        FallingEntity* f = Falling({0, y});
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->IsMoving());
        EXPECT_EQ(f->State(), FallRollState::FALLING);
    }
    Step(40);
    for (int y : {1, 2, 3}) {
        ASSERT_NE(Falling({0, y}), nullptr);
        EXPECT_EQ(Falling({0, y})->State(), FallRollState::RESTING);
    }
    EXPECT_EQ(SoundsOf("fall"), 1u);  // they land in the same step
}

TEST_F(FallingTest, RollingRulesOnEachSurface) {
    struct Case {
        std::string name;
        tg::LevelLines level;
        Vec2i boulder;
        Vec2i after;  // the boulder's cell after the first step
    };
    const std::vector<Case> cases{
        {"wall, both sides free: right first", {"....@", ".O...", ".#..."}, {1, 1}, {2, 1}},
        {"wall, right blocked: left", {"....@", ".O#..", ".#..."}, {1, 1}, {0, 1}},
        {"a solid cell below the side cell blocks it", {"....@", ".O...", ".##.."}, {1, 1}, {0, 1}},
        {"earth never rolls", {"....@", ".O...", ".-..."}, {1, 1}, {1, 1}},
        {"another boulder is a rolling surface", {"....@", "..O..", ".#O..", "#####"}, {2, 2}, {3, 2}},
        {"a diamond is a rolling surface", {"....@", "..O..", ".#*..", "#####"}, {2, 2}, {3, 2}},
        {"the hero is not", {".....", "..O..", "..@..", "#####"}, {2, 2}, {2, 2}},
        {"a monster is not", {"....@", "..O..", "..m..", "#####"}, {2, 2}, {2, 2}},
        {"side cells with earth below block", {"....@", ".O...", "-#-.."}, {1, 1}, {1, 1}},
        {"a falling object above the side cell blocks", {"..O.@", ".O...", "##..."}, {1, 1}, {1, 1}},
        {"the bottom row never rolls off the map", {"..@", "...", "O#O"}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine->LoadScene("cave");
        Load(c.level);
        FallingEntity* boulder = Falling(c.boulder);
        ASSERT_NE(boulder, nullptr);
        StartCave();
        EXPECT_EQ(boulder->Cell(), c.after);
        EXPECT_EQ(boulder->State(), c.after == c.boulder ? FallRollState::RESTING : FallRollState::ROLLING);
    }
}

TEST_F(FallingTest, ThePictureSpinsWithTheRollWhileMoving) {
    Load({"....@", ".O.O.", ".#.#.", "....."});  // both roll right off their pillars
    FallingEntity* spinning = Falling({1, 2});
    FallingEntity* still = Falling({3, 2});
    ASSERT_TRUE(spinning && still);
    still->RotateWhenFallingAndRolling = false;
    StartCave();
    Step(5);
    EXPECT_LT(spinning->SpriteRenderer()->transform().localRotation, 0.f);  // clockwise: rolling right
    EXPECT_FLOAT_EQ(spinning->SpriteRenderer()->transform().localRotation, -5 * spinning->RotationSpeed * 0.02f);
    EXPECT_EQ(still->SpriteRenderer()->transform().localRotation, 0.f);
    // A boulder draws from its own object: the spin turns it, and its box stays upright.
    EXPECT_EQ(&spinning->SpriteRenderer()->gameObject(), &spinning->gameObject());
    EXPECT_FLOAT_EQ(spinning->BoxCol()->WorldBounds().w, spinning->BoxCol()->size.x);
}

TEST_F(FallingTest, ARestingObjectSleepsUntilANeighbourEmpties) {
    Load({"...@", "mO#.", ".#.."});
    StartCave();
    FallingEntity* boulder = Falling({1, 1});
    EXPECT_TRUE(boulder->IsAsleep());
    Step(5);
    EXPECT_TRUE(boulder->IsAsleep());
    At({0, 1})->Remove();  // the cell on its left empties
    EXPECT_FALSE(boulder->IsAsleep());
    Step();
    EXPECT_EQ(boulder->State(), FallRollState::ROLLING);  // now it rolls left, over the void at (0, 0)
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 1}));
}

TEST_F(FallingTest, ABoulderOnTheHerosHeadWaitsUntilTheHeroHasLeft) {
    Load({"O..", "@..", "###"});
    StartCave();
    TestHero* hero = Hero();
    FallingEntity* boulder = Falling({0, 2});
    EXPECT_TRUE(boulder->IsAsleep());
    hero->orders.push_back({1, 0});
    Step();
    ASSERT_TRUE(hero->IsMoving());
    int guard = 0;
    while (hero->IsMoving() && guard++ < 100) {
        // Woken when the hero left the slot, but the probe still finds it below.
        EXPECT_EQ(boulder->Cell(), (Vec2i{0, 2}));
        Step();
    }
    // The hero's move has completed in this very step and woken it: it falls at once.
    EXPECT_EQ(boulder->State(), FallRollState::FALLING);
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 1}));
    EXPECT_EQ(hero->explodeCalls, 0);
}

TEST_F(FallingTest, AFallingBoulderBreaksADestructibleWallAndKeepsFalling) {
    Load({"O.@", "...", "%..", "..."});
    StartCave();
    FallingEntity* boulder = Falling({0, 2});
    Step(12);
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 2}));
    Step();  // the first fall ends: the wall below goes and the boulder goes on
    EXPECT_EQ(&cave->GetTileAt({0, 1}), &catalogue->VoidTile);
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 1}));
    EXPECT_EQ(boulder->State(), FallRollState::FALLING);
    auto fx = engine->ActiveScene().FindObjectsOfType<tg::ExplosionFx>();
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->name(), catalogue->DestructibleWallTile.ExplosionFx);
    Step(40);
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 0}));
    EXPECT_EQ(boulder->State(), FallRollState::RESTING);
}

TEST_F(FallingTest, AFallingDiamondLandsOnADestructibleWallAndRollsOff) {
    Load({"*.@", "...", "%..", "#.."});
    StartCave();
    FallingEntity* diamond = Falling({0, 2});
    Step(13);  // the fall ends on the wall: it lands, then rolls right off it
    EXPECT_EQ(cave->GetTileAt({0, 1}).Type, tg::TileType::DESTRUCTIBLE_WALL);
    EXPECT_EQ(SoundsOf("fall"), 1u);
    EXPECT_EQ(diamond->State(), FallRollState::ROLLING);
    EXPECT_EQ(diamond->Cell(), (Vec2i{1, 2}));
}

TEST_F(FallingTest, FallingObjectsCrushWhatTheyLandOn) {
    struct Case {
        std::string name;
        tg::LevelLines level;
        bool heroIsVictim;
    };
    for (const Case& c : std::vector<Case>{{"boulder on hero", {"O.", "..", "@."}, true},
                                           {"diamond on hero", {"*.", "..", "@."}, true},
                                           {"boulder on monster", {"O.@", "...", "m.."}, false},
                                           {"diamond on spawner", {"*.@", "...", "A.."}, false}}) {
        SCOPED_TRACE(c.name);
        engine->LoadScene("cave");
        Load(c.level);
        std::vector<tg::EntityDeath> deaths;
        if (c.heroIsVictim)
            Hero()->onExplode = [&](tg::EntityDeath d) { deaths.push_back(d); };
        else
            At<StillEntity>({0, 0})->onExplode = [&](tg::EntityDeath d) { deaths.push_back(d); };
        FallingEntity* falling = Falling({0, 2});
        StartCave();
        Step(40);
        EXPECT_EQ(deaths, (std::vector<tg::EntityDeath>{tg::EntityDeath::CRUSHED}));
        // The faller went on into the victim's cell.
        EXPECT_EQ(falling->Cell(), (Vec2i{0, 0}));
        EXPECT_EQ(cave->GetEntityAt({0, 0}), falling);
    }
}

TEST_F(FallingTest, CrushingNeedsTheContactToo) {
    Load({"O.", "..", "@."});
    TestHero* hero = Hero();
    hero->BoxCol()->SetEnabled(false);  // no contact: the fall alone hurts nobody
    FallingEntity* boulder = Falling({0, 2});
    StartCave();
    Step(40);
    EXPECT_EQ(hero->explodeCalls, 0);
    EXPECT_EQ(boulder->Cell(), (Vec2i{0, 0}));
}

TEST_F(FallingTest, ARestingBoulderOnTheHeroDoesNotHurtIt) {
    Load({"O.", "@.", "##"});
    StartCave();
    Step(60);
    EXPECT_EQ(Hero()->explodeCalls, 0);
    ASSERT_NE(Falling({0, 2}), nullptr);
    EXPECT_EQ(Falling({0, 2})->State(), FallRollState::RESTING);
}

TEST_F(FallingTest, ADiamondRollingIntoTheHeroIsCollected) {
    // The diamond rolls right off the wall; the hero walks into the cell it rolls into.
    Load({"....", ".*.@", ".#..", "...."});
    StartCave();
    FallingEntity* diamond = Falling({2, 2});
    ASSERT_NE(diamond, nullptr);
    ASSERT_EQ(diamond->State(), FallRollState::ROLLING);
    TestHero* hero = Hero();
    int collected = 0;
    const eng::Subscription removal = diamond->OnEntityRemoved.Subscribe([&](tg::Entity&) { ++collected; });
    hero->orders.push_back({-1, 0});
    Step(20);
    EXPECT_EQ(collected, 1);
    EXPECT_EQ(hero->diamondsCollected, 1);
    EXPECT_EQ(hero->explodeCalls, 0);
}

TEST_F(FallingTest, APushNeedsAFreeFarSide) {
    Load({"O.O-O#OmOxO.O.", "##############"});
    struct Case {
        Vec2i boulder;
        bool right;
        bool expected;
    };
    FallingEntity* sticky = Falling({10, 1});
    sticky->SetIsSticky(true);
    FallingEntity* moving = Falling({12, 1});
    moving->StartRolling(true);
    const std::vector<Case> cases{
        {{0, 1}, true, true},    // void
        {{2, 1}, false, true},   // void on the left
        {{2, 1}, true, false},   // earth
        {{4, 1}, true, false},   // wall
        {{6, 1}, true, false},   // a monster
        {{8, 1}, true, false},   // an item
        {{10, 1}, true, false},  // sticky
        {{13, 1}, true, false},  // moving (registered where it rolls to)
        {{0, 1}, false, false},  // the map's edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.boulder.ToString() + (c.right ? " right" : " left"));
        FallingEntity* f = Falling(c.boulder);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->CanBePushed(c.right), c.expected);
    }
    FallingEntity* removed = Falling({0, 1});
    removed->Remove();
    EXPECT_FALSE(removed->CanBePushed(true));
}

}  // namespace
