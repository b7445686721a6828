// Monster spawners: the pace of births, the live limit, blocked births and digging births,
// the visual, monsters going home and the count that follows them.
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "inhabitants/AntMonster.h"
#include "inhabitants/MoleMonster.h"
#include "inhabitants/MonsterSpawner.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::Vec2i;
using tg::MonsterSpawner;
using tg::SpawnerState;
using tg::TileType;

// Runs spawners through their cycle of waiting, growing a visual and releasing a monster, and
// checks the state, the visual and the live count at exact steps. Steps are counted from Start,
// which sets the base that StepTo and RunParking measure from, so both must come after it. Tests
// of the pace and of blocked births swap the released ants for entities that stand still; those
// about entering and going home keep the real ants.
class SpawnerTest : public tgtest::InhabitantTest {
protected:
    // The orange ants it releases stand still, so that only the spawner decides.
    void SpawnStillMonsters() {
        // Must run before the level is loaded, like the other changes to templates. Only the class
        // behind the template changes, so the spawner still releases the same template.
        tgtest::RegisterTestClass<tgtest::StillEntity>("StillMonster");
        catalogue->TemplateByName("MonsterAntWorkerOrange")->Class = "StillMonster";
    }
    // Steps on, moving each newborn to the next parking cell; returns the birth steps.
    std::vector<int64_t> RunParking(MonsterSpawner* spawner, int64_t until, std::vector<Vec2i> parking) {
        std::vector<int64_t> births;
        int32_t count = spawner->CountSpawnedMonstersAlive();
        while (eng::Time::fixedStepCount - startStep < until) {
            Step();
            // A birth is seen as a rise of the live count between two steps.
            if (spawner->CountSpawnedMonstersAlive() > count) {
                births.push_back(eng::Time::fixedStepCount - startStep);
                // The newborn is moved away in the very step of its birth; left in the birth cell
                // it could block the next one. Once the parking cells are used up, newborns stay
                // where they are.
                auto* born = At<tgtest::StillEntity>(spawner->SpawnCell());
                if (born && !parking.empty()) {
                    born->SetCell(parking.front());
                    parking.erase(parking.begin());
                }
            }
            // Taken again after each step, so that when a monster goes the lower count becomes the
            // base and the next birth still shows as a rise.
            count = spawner->CountSpawnedMonstersAlive();
        }
        return births;
    }
};

TEST_F(SpawnerTest, ReleasesAMonsterEverySixSecondsUpToFiveAlive) {
    SpawnStillMonsters();
    Load({"@........", ".........", "....A....", ".........", "........."});
    auto* spawner = At<MonsterSpawner>({4, 2});
    ASSERT_NE(spawner, nullptr);
    EXPECT_EQ(spawner->State(), SpawnerState::WAIT);
    Start();
    // Six cells for five births: a sixth monster would find a place to park, so only the limit can
    // stop it.
    const std::vector<Vec2i> parking{{8, 0}, {8, 4}, {0, 0}, {6, 0}, {2, 4}, {6, 4}};
    // 5 s of waiting and 1 s of growing; each change of state takes a step of its own.
    std::vector<int64_t> births = RunParking(spawner, 2500, parking);
    // The state turns to growing 251 steps into a cycle and the birth follows 51 steps later, so
    // births lie 302 apart. Running on to 2500 leaves time for further ones at 1812, 2114 and
    // 2416, which the limit must prevent.
    EXPECT_EQ(births, (std::vector<int64_t>{302, 604, 906, 1208, 1510}));
    EXPECT_EQ(spawner->CountSpawnedMonstersAlive(), 5);
    // At the limit it waits again (a fresh 5 s each time) until one of its monsters goes.
    At<tgtest::StillEntity>({8, 0})->Remove();
    EXPECT_EQ(spawner->CountSpawnedMonstersAlive(), 4);
    // The end is counted from the cave's start, not from this call, so this runs 500 more steps:
    // enough for whatever is left of the current wait and one growth, after which the count is
    // back at the limit.
    births = RunParking(spawner, 3000, {{4, 0}});
    ASSERT_EQ(births.size(), 1u);
    EXPECT_EQ(spawner->CountSpawnedMonstersAlive(), 5);
}

TEST_F(SpawnerTest, VisualGrowsTowardsTheBirthCell) {
    SpawnStillMonsters();
    Load({"@....", "#####", "#.A##", "#####"});
    auto* spawner = At<MonsterSpawner>({2, 1});
    ASSERT_NE(spawner->SpawningVisual, nullptr);
    EXPECT_FALSE(spawner->SpawningVisual->ActiveSelf());
    Start();
    StepTo(251);
    EXPECT_EQ(spawner->State(), SpawnerState::SPAWNING);
    EXPECT_EQ(spawner->SpawnCell(), Vec2i(1, 1));  // the only free neighbour
    EXPECT_TRUE(spawner->SpawningVisual->ActiveSelf());
    EXPECT_FLOAT_EQ(spawner->SpawningVisual->transform().localRotation, 90.f);  // pointing left
    // Growing began at step 251; one step goes to the change of state and 25 of the 50 growing
    // steps have passed, so the visual is at half its size.
    StepTo(277);
    EXPECT_NEAR(spawner->SpawningVisual->transform().localScale.x, 0.5f, 1e-4f);
    StepTo(302);
    EXPECT_EQ(spawner->State(), SpawnerState::WAIT);
    EXPECT_FALSE(spawner->SpawningVisual->ActiveSelf());
    EXPECT_NE(At<tgtest::StillEntity>({1, 1}), nullptr);
}

TEST_F(SpawnerTest, SomethingArrivingInTheBirthCellMeanwhileBlocksTheBirth) {
    SpawnStillMonsters();
    Load({"@....", "#####", "#.A##", "#####"});
    auto* spawner = At<MonsterSpawner>({2, 1});
    Start();
    StepTo(260);
    // At step 260 the birth cell has been chosen, at step 251, but the birth is not due until 302,
    // so the newcomer can still get in between.
    ASSERT_EQ(spawner->State(), SpawnerState::SPAWNING);
    // Put into the cave through the registry and not by the spawner, so it does not count as one
    // of the spawner's monsters although it has the same template.
    auto* arrived =
        dynamic_cast<tgtest::StillEntity*>(cave->Registry().SpawnEntity(Template("MonsterAntWorkerOrange"), {4, 3}));
    ASSERT_NE(arrived, nullptr);
    Step();
    arrived->SetCell({1, 1});
    StepTo(302);
    EXPECT_EQ(spawner->State(), SpawnerState::SPAWNING_BLOCKED);
    // Still zero: neither the blocked birth nor the newcomer in the birth cell is counted.
    EXPECT_EQ(spawner->CountSpawnedMonstersAlive(), 0);
}

TEST_F(SpawnerTest, EarthAllAroundBlocksTheBirthUnlessItMayDig) {
    for (bool digSpawn : {false, true}) {
        SCOPED_TRACE(digSpawn);
        SpawnStillMonsters();
        Tune("SpawnerAntWorkerOrange", "DigSpawn", digSpawn);
        // Reload does not reset this counter, so each pass clears it itself.
        digAnimations = 0;
        Reload({"@....", ".---.", ".-A-.", ".---.", "....."});
        auto* spawner = At<MonsterSpawner>({2, 2});
        Start();
        StepTo(301);
        // Both passes get this far: with no free neighbour a cell next to the spawner is still
        // picked, and whether the earth there stops the birth shows only at step 302.
        EXPECT_EQ(spawner->State(), SpawnerState::SPAWNING);
        const Vec2i cell = spawner->SpawnCell();
        const Vec2i offset = cell - Vec2i{2, 2};
        EXPECT_EQ(std::abs(offset.x) + std::abs(offset.y), 1);
        StepTo(302);
        if (digSpawn) {
            EXPECT_EQ(spawner->State(), SpawnerState::WAIT);
            EXPECT_EQ(TileAt(cell), TileType::VOID);
            EXPECT_EQ(digAnimations, 1);
            EXPECT_NE(At<tgtest::StillEntity>(cell), nullptr);
            EXPECT_EQ(spawner->CountSpawnedMonstersAlive(), 1);
        } else {
            EXPECT_EQ(spawner->State(), SpawnerState::SPAWNING_BLOCKED);
            EXPECT_FLOAT_EQ(spawner->SpawningVisual->transform().localScale.x, 1.f);
            // The visual shrinks at the pace it grew: blocked at 302, it is at half size at 328
            // and gone into waiting again at 353.
            StepTo(328);
            EXPECT_NEAR(spawner->SpawningVisual->transform().localScale.x, 0.5f, 1e-4f);  // shrinking
            StepTo(353);
            EXPECT_EQ(spawner->State(), SpawnerState::WAIT);
            EXPECT_EQ(TileAt(cell), TileType::EARTH);
            EXPECT_EQ(spawner->CountSpawnedMonstersAlive(), 0);
        }
    }
}

TEST_F(SpawnerTest, OnlyMonstersOfItsTemplateEnterAndOnlyWhileItWaits) {
    Load({"@#######", "#a#A#g#m", "########"});
    auto* spawner = At<MonsterSpawner>({3, 1});
    auto* orange = At<tg::Monster>({1, 1});
    auto* green = At<tg::Monster>({5, 1});
    auto* mole = At<tg::Monster>({7, 1});
    ASSERT_TRUE(spawner && orange && green && mole);
    // Asked before the start, while the spawner is still waiting, so only the template decides:
    // the green ant is refused just like the mole.
    EXPECT_TRUE(spawner->CanMonsterEnter(*orange));
    EXPECT_FALSE(spawner->CanMonsterEnter(*green));
    EXPECT_FALSE(spawner->CanMonsterEnter(*mole));
    // Walled in, the spawner's birth ends blocked: no entry while it spawns.
    Start();
    // Step 260 lies inside the growing phase, which runs from 251 to 301, so even the orange ant
    // accepted above is now turned away.
    StepTo(260);
    EXPECT_EQ(spawner->State(), SpawnerState::SPAWNING);
    EXPECT_FALSE(spawner->CanMonsterEnter(*orange));
}

// The ant walks down the dead end, turns twice, walks back and goes home.
TEST_F(SpawnerTest, ItsOwnMonsterGoesHomeAndTheCountFalls) {
    Load({"######", "#A..#@", "######"});
    auto* spawner = At<MonsterSpawner>({1, 1});
    Start();
    StepTo(302);
    ASSERT_EQ(spawner->CountSpawnedMonstersAlive(), 1);
    auto* ant = At<tg::AntMonster>({2, 1});
    ASSERT_NE(ant, nullptr);
    // The removal is recorded under a name, so the loop below need not touch the ant once it is
    // gone. The loop gives up at step 600, just before a second birth could come at 604 and spoil
    // the count.
    WatchRemoval(ant, "ant");
    while (RemovedAt("ant") < 0 && eng::Time::fixedStepCount - startStep < 600) Step();
    ASSERT_GT(RemovedAt("ant"), 0);
    EXPECT_EQ(spawner->CountSpawnedMonstersAlive(), 0);
    EXPECT_EQ(spawner->State(), SpawnerState::DESPAWNING);
    EXPECT_FLOAT_EQ(spawner->SpawningVisual->transform().localRotation, 90.f);  // from the ant's cell to it
    // The drawing is the same as at the start: the ant has left the cave and the spawner still
    // holds its cell.
    EXPECT_EQ(Lines(), (tg::LevelLines{"######", "#A..#@", "######"}));
}

TEST_F(SpawnerTest, BlastedSpawnerStopsBirthsAndItsMonstersStay) {
    SpawnStillMonsters();
    Load({"@....", ".....", "..A..", "....."});
    auto* spawner = At<MonsterSpawner>({2, 1});
    Start();
    // Stops right at the first birth, with the newborn parked two columns and two rows away from
    // the spawner before it is blown up.
    std::vector<int64_t> births = RunParking(spawner, 302, {{4, 3}});
    ASSERT_EQ(births.size(), 1u);
    spawner->Explode(tg::EntityDeath::EXPLOSION);
    // Births would have been due at 604 and 906, so a spawner that lived on would have shown
    // itself by now.
    StepTo(1000);
    auto* monster = At<tgtest::StillEntity>({4, 3});
    ASSERT_NE(monster, nullptr);
    EXPECT_FALSE(monster->IsRemoved());
    // Its removal no longer reaches the spawner, which is gone.
    monster->Remove();
    Step();
    // Only the hero is left, which also shows that no further monster was born.
    EXPECT_EQ(Lines(), (tg::LevelLines{"@....", ".....", ".....", "....."}));
}

}  // namespace
