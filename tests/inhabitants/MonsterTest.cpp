// What every monster shares: the start-up facing, the move rule around things in transit,
// the idle delay, killing the hero on contact, and its kind's sound as it walks near the
// camera.
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/SpriteRenderer.h"
#include "inhabitants/Monster.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::Vec2i;
using tg::Monster;

class MonsterTest : public tgtest::InhabitantTest {};

TEST_F(MonsterTest, StartsFacingAFreeNeighbourOrAnyWhenBoxedIn) {
    Load({"@####", "#a#a.", "#####"});
    Step();  // the starts; nothing acts before the first order
    EXPECT_EQ(At<Monster>({3, 1})->Direction(), Vec2i(1, 0));
    EXPECT_FLOAT_EQ(At<Monster>({3, 1})->SpriteRenderer()->transform().localRotation, -90.f);

    std::set<std::pair<int, int>> seen;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        eng::Random::Shared().InitState(seed);
        Reload({"###", "#a#", "##@"});
        Step();
        const Vec2i d = At<Monster>({1, 1})->Direction();
        EXPECT_EQ(std::abs(d.x) + std::abs(d.y), 1);
        seen.insert({d.x, d.y});
    }
    EXPECT_GT(seen.size(), 1u);  // drawn from the shared generator
}

// Only registrations count: the cell a boulder falls out of is free at once, the cell it falls
// into is taken, though the probe still finds the boulder above.
TEST_F(MonsterTest, CanMoveCountsRegistrationsNotPicturesInTransit) {
    Tune("MonsterAntWorkerOrange", "FaceFreeCellOnStart", false);
    Load({"##..@", "aO...", "a....", "#####"});
    Start();
    auto* top = At<Monster>({0, 2});
    auto* bottom = At<Monster>({0, 1});
    tg::Entity* boulder = At({1, 1});
    ASSERT_TRUE(top && bottom && boulder);
    EXPECT_TRUE(dynamic_cast<tg::MovingEntity*>(boulder)->IsMoving());
    EXPECT_TRUE(top->CanMove({1, 0}));
    EXPECT_FALSE(bottom->CanMove({1, 0}));
    EXPECT_EQ(cave->GetOrProbeEntityAt(top, {1, 2}), boulder);
}

TEST_F(MonsterTest, WalksIntoTheHeroAndKillsItOnContact) {
    Load({"#####", "#a.@#", "#####"});
    tg::EntityDeath death = tg::EntityDeath::NONE;
    Hero()->onExplode = [&](tg::EntityDeath cause) { death = cause; };
    Start();
    EXPECT_EQ(At<Monster>({2, 1})->Direction(), Vec2i(1, 0));
    StepTo(80);
    EXPECT_EQ(death, tg::EntityDeath::ENEMY);
    EXPECT_EQ(Lines(), (tg::LevelLines{"#####", "#..a#", "#####"}));
}

TEST_F(MonsterTest, OtherMonstersAreNotHurtByContact) {
    Load({"####@", "#am##", "#####"});
    auto* ant = At<Monster>({1, 1});
    auto* mole = At<Monster>({2, 1});
    ant->OnMonsterCollidedWith(*mole);
    mole->OnMonsterCollidedWith(*ant);
    EXPECT_FALSE(ant->IsRemoved());
    EXPECT_FALSE(mole->IsRemoved());
}

TEST_F(MonsterTest, EachKindIsHeardWalkingNearTheCameraButNotFarOffNorOnEveryStep) {
    struct Case {
        char token;
        const char* clip;
        float cameraX;
        bool heard;
    };
    const Case cases[] = {
        {'a', "ant_skitter", 3, true}, {'g', "ant_skitter", 3, true}, {'m', "mole_dig", 3, true},
        {'r', "bot_drill", 3, true},   {'s', "slug_slime", 3, true},  {'a', "ant_skitter", 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, c.token) + " with the camera at x " + std::to_string(c.cameraX));
        // It walks round the inside of a ring of wall; the hero waits in a pocket of its own.
        std::string top = "#.......#";
        top[1] = c.token;
        Reload({"#########", top, "#.#####.#", "#.......#", "#########", "#@#######"});
        camera->transform().SetPosition({c.cameraX, 3, -10});
        platform->sounds.clear();
        Start();
        Step(150);  // three seconds
        const size_t heard = SoundsOf(c.clip);
        if (c.heard) {
            EXPECT_GE(heard, 2u);
            EXPECT_LE(heard, 150u / Monster::kMoveSoundGapSteps + 1) << "no more than one in 0.3 s";
        } else {
            EXPECT_EQ(heard, 0u);
            for (Monster* m : engine->ActiveScene().FindObjectsOfType<Monster>(true))
                EXPECT_EQ(m->gameObject().GetComponent<eng::AudioSource>(), nullptr) << "a source made for nothing";
        }
    }
}

}  // namespace
