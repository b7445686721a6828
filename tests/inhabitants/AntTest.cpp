// Ants: straight on until blocked, then left if it can walk there, else right; going home;
// fighting the other colony.
#include <string>
#include <vector>

#include "inhabitants/AntMonster.h"
#include "inhabitants/MonsterSpawner.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::Vec2i;
using tg::AntMonster;

using tgtest::kLeft;
using tgtest::kRight;
using tgtest::kUp;

// With the free-cell search switched off, the drawing alone decides what lies ahead of an ant and
// on either side of it in the first step.
class AntTest : public tgtest::InhabitantTest {
protected:
    void SetUp() override {
        InhabitantTest::SetUp();
        // They start facing up.
        Tune("MonsterAntWorkerOrange", "FaceFreeCellOnStart", false);
        Tune("MonsterAntWorkerGreen", "FaceFreeCellOnStart", false);
    }
};

// The ant stands at (1, 1) facing up, with rows counted from the bottom, so its left is (0, 1) and
// its right is (2, 1).
TEST_F(AntTest, BlockedAheadTurnsLeftWhenItCanWalkThereElseRight) {
    struct Case {
        std::string name;
        tg::LevelLines level;
        Vec2i turnedTo;
        bool walksOn;  // at its next decision
    };
    const std::vector<Case> cases{
        {"earth ahead, free left: left", {"#-##", ".a##", "###@"}, kLeft, true},
        {"wall on the left: right", {"#-##", "#a.#", "###@"}, kRight, true},
        {"a boulder on the left: right", {"#-##", "Oa.#", "###@"}, kRight, true},
        {"right blocked too: still right", {"#-##", "#a##", "###@"}, kRight, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(c.level);
        // Start already runs step 1, in which the ant finds its way blocked and turns. At 0.02 s a
        // step, the 0.5 s wait then ends in step 26.
        Start();
        auto* ant = At<AntMonster>({1, 1});
        ASSERT_NE(ant, nullptr);
        EXPECT_EQ(ant->Direction(), c.turnedTo);
        EXPECT_FALSE(ant->IsMoving());
        EXPECT_EQ(AnimOf(ant), "idle");
        // IdleDelay 0.5 s: the next decision comes 25 steps later.
        StepTo(25);
        EXPECT_FALSE(ant->IsMoving());
        StepTo(26);
        // In the last case the ant now faces the wall at (2, 1), so it stays where it is instead
        // of walking.
        EXPECT_EQ(ant->IsMoving(), c.walksOn);
    }
}

TEST_F(AntTest, DeadEndTakesTwoRightTurnsToWalkBackOut) {
    Load({"#-#@", ".a.#", "####"});
    Steer({1, 1}, kRight);
    Start();
    // The cell changes as soon as a move begins, so after one step the ant is already found at its
    // destination.
    auto* ant = At<AntMonster>({2, 1});  // walked right
    ASSERT_NE(ant, nullptr);
    StepTo(27);  // arrived: wall ahead, wall on its left (up) -> right (down)
    EXPECT_EQ(ant->Direction(), Vec2i(0, -1));
    // A turn costs another 25 steps, 27 + 25 = 52. Facing down, the ant has on its left (3, 1),
    // the wall that was ahead of it before.
    StepTo(52);  // wall ahead and on its left again -> right (left)
    EXPECT_EQ(ant->Direction(), kLeft);
    StepTo(77);
    EXPECT_TRUE(ant->IsMoving());
    EXPECT_EQ(ant->Cell(), Vec2i(1, 1));
}

TEST_F(AntTest, StrikesTheOtherColonyAheadAndGoesIntoItsOwnSpawner) {
    struct Case {
        std::string name;
        char above;
        bool aboveRemoved;
        bool antRemoved;
        // Checked only where the ant survives.
        bool turned;
    };
    const std::vector<Case> cases{
        {"green ant", 'g', true, false, false},
        {"green ant spawner", 'G', true, false, false},
        {"orange ant: no fight, it turns", 'a', false, false, true},
        {"its own spawner: it goes in", 'A', false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload({"####", std::string("#") + c.above + "##", "#a##", "###@"});
        tg::Entity* above = At({1, 2});
        auto* ant = At<AntMonster>({1, 1});
        ASSERT_TRUE(above && ant);
        WatchRemoval(above, "above");
        WatchRemoval(ant, "ant");
        Start();
        // RemovedAt gives the step of the removal, or -1 for an entity that is still there.
        EXPECT_EQ(RemovedAt("above") >= 0, c.aboveRemoved);
        EXPECT_EQ(RemovedAt("ant") >= 0, c.antRemoved);
        // A removed ant may already be freed, so its direction and timer are read only in the
        // other cases.
        if (!c.antRemoved) {
            EXPECT_EQ(ant->Direction() != kUp, c.turned);
            // More than 0.49 means the 0.5 s wait was set in this very step, as one step of 0.02 s
            // would bring it down to 0.48.
            EXPECT_GT(ant->IdleTimer(), 0.49);  // waits after striking or turning
        } else {
            EXPECT_EQ(At<tg::MonsterSpawner>({1, 2})->State(), tg::SpawnerState::DESPAWNING);
        }
    }
}

}  // namespace
