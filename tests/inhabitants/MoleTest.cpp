// Moles: digging and entering in one decision, turning into one-sided openings of a tunnel,
// and going home.
#include <string>
#include <vector>

#include "inhabitants/MoleMonster.h"
#include "inhabitants/MonsterSpawner.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::Vec2i;
using tg::MoleMonster;

using tgtest::kDown;
using tgtest::kRight;
using tgtest::kUp;

class MoleTest : public tgtest::InhabitantTest {};

// A tunnel along y = 1; the mole walks right from (2, 1) and reaches (3, 1) in the 27th step.
TEST_F(MoleTest, TurnsIntoAOneSidedOpeningWhenTheDrawAllows) {
    struct Case {
        std::string name;
        float prob;
        tg::LevelLines level;
        Vec2i after;  // its facing once it stands at (3, 1)
    };
    const std::vector<Case> cases{
        {"opening above, always", 1, {"@#######", "###.####", "#.m....#", "########"}, kUp},
        {"opening below, always", 1, {"@#######", "########", "#.m....#", "###.####"}, kDown},
        {"opening above, never", 0, {"@#######", "###.####", "#.m....#", "########"}, kRight},
        {"openings on both sides", 1, {"@#######", "###.####", "#.m....#", "###.####"}, kRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tune("MonsterMole", "IntersectionProb", c.prob);
        Reload(c.level);
        Steer({2, 1}, kRight);
        Start();
        StepTo(27);
        auto* mole = At<MoleMonster>(c.after == kRight ? Vec2i{4, 1} : Vec2i{3, 1});
        ASSERT_NE(mole, nullptr);
        EXPECT_EQ(mole->Direction(), c.after);
        EXPECT_EQ(mole->IsMoving(), c.after == kRight);
    }
}

TEST_F(MoleTest, DigsAndEntersEarthInTheSameDecision) {
    Load({"####@", "#m--#", "#####"});
    Steer({1, 1}, kRight);
    Start();
    auto* mole = At<MoleMonster>({2, 1});
    ASSERT_NE(mole, nullptr);
    EXPECT_TRUE(mole->IsMoving());
    EXPECT_EQ(TileAt({2, 1}), tg::TileType::VOID);
    EXPECT_EQ(digAnimations, 1);
    EXPECT_EQ(AnimOf(mole), "dig");
    StepTo(27);  // and on into the next earth at once
    EXPECT_EQ(At<MoleMonster>({3, 1}), mole);
    EXPECT_EQ(TileAt({3, 1}), tg::TileType::VOID);
}

TEST_F(MoleTest, GoesIntoAWaitingMoleSpawner) {
    Load({"####@", "#mM##", "#####"});
    Steer({1, 1}, kRight);
    auto* mole = At<MoleMonster>({1, 1});
    WatchRemoval(mole, "mole");
    Start();
    EXPECT_GT(RemovedAt("mole"), 0);
    EXPECT_EQ(At<tg::MonsterSpawner>({2, 1})->State(), tg::SpawnerState::DESPAWNING);
}

}  // namespace
