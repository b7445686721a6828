// Eater slugs: sensing the nearest prey, choosing the axis towards it, digging towards it, and
// eating by contact everything but fellow slugs.
#include <set>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "inhabitants/EaterSlugMonster.h"
#include "inhabitants/MonsterTestSupport.h"

namespace {

using eng::Vec2i;
using tg::EaterSlugMonster;

// Drives slugs through small text caves and checks what they sense, which way they turn and what
// becomes of whatever they touch. The movement tests load a level, start the cave and then look
// the slug up by cell, while the sensing cases question it straight after loading, before anything
// has moved. Levels are drawn with the top row first but cells count y from the bottom, so a slug
// in the third of four lines stands at y 1.
class SlugTest : public tgtest::InhabitantTest {};

TEST_F(SlugTest, HeadsForThePreyAlongTheLongerAxis) {
    // The hero 3 right and 1 up: right.
    Load({"........", "....@...", ".s......", "........"});
    Start();
    // Drawn at (1, 1), the slug is already registered one cell to the right after the first step,
    // while IsMoving shows that it is still on its way.
    auto* slug = At<EaterSlugMonster>({2, 1});
    ASSERT_NE(slug, nullptr);
    EXPECT_EQ(slug->Direction(), Vec2i(1, 0));
    EXPECT_TRUE(slug->IsMoving());
    EXPECT_EQ(AnimOf(slug), "eat");  // it lunges

    // 2 right and 2 up: either axis, drawn from the shared generator.
    std::set<std::pair<int, int>> seen;
    // The seed is set before the level loads, so each pass can be repeated; the set must end up
    // holding both directions, so a slug that preferred one axis would fail.
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        eng::Random::Shared().InitState(seed);
        Reload({"........", "...@....", "........", ".s......", "........"});
        Start();
        // From (1, 1) the slug is registered either above at (1, 2) or to the right at (2, 1), so
        // a miss in the first cell means looking in the second.
        const tg::Monster* moved = At<tg::Monster>({1, 2});
        if (!moved) moved = At<tg::Monster>({2, 1});
        ASSERT_NE(moved, nullptr);
        seen.insert({moved->Direction().x, moved->Direction().y});
    }
    EXPECT_EQ(seen, (std::set<std::pair<int, int>>{{0, 1}, {1, 0}}));
}

TEST_F(SlugTest, NearestPreyWinsAndTheScanOrderBreaksTies) {
    struct Case {
        std::string name;
        tg::LevelLines level;  // the slug at (3, 3)
        Vec2i prey;            // (-1, -1): none
    };
    // The hero at (7, 5) is 4 columns and 2 rows from the slug, too far to be sensed, so it never
    // competes with the prey under test.
    const std::vector<Case> cases{
        {"nearer wins", {".......@", "...a....", "...s....", "........", "...m....", "........"}, {3, 4}},
        {"left column before right", {".......@", "........", ".a.s.a..", "........", "........", "........"}, {1, 3}},
        {"lower row before upper", {"...m...@", "........", "...s....", "........", "...a....", "........"}, {3, 1}},
        {"a fellow slug is no prey", {".......@", "........", "...ss...", ".r......", "........", "........"}, {1, 2}},
        {"out of range", {".......@", "........", "...s....", "........", "........", "........"}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reload(c.level);
        auto* slug = At<EaterSlugMonster>({3, 3});
        ASSERT_NE(slug, nullptr);
        tg::Entity* prey = slug->SenseNearestPrey();
        if (c.prey.x < 0) {
            EXPECT_EQ(prey, nullptr);
        } else {
            ASSERT_NE(prey, nullptr);
            EXPECT_EQ(prey->Cell(), c.prey);
        }
    }
}

TEST_F(SlugTest, DigsTowardsPreyBehindEarthAndWaits) {
    Load({"######", "#s-@##", "######"});
    Start();
    auto* slug = At<EaterSlugMonster>({1, 1});
    ASSERT_NE(slug, nullptr);
    EXPECT_EQ(TileAt({2, 1}), tg::TileType::VOID);
    EXPECT_EQ(digAnimations, 1);
    EXPECT_FALSE(slug->IsMoving());
    EXPECT_EQ(slug->AnimToPlayWhenIdle(), "eat");
    EXPECT_EQ(SoundsOf("slug_slime"), 1u);  // its own sound, not the hero's dig
    // The dig took the first step and the slug stood still after it; 25 steps later, half a
    // second, it is on its way into the cleared cell.
    StepTo(26);
    EXPECT_TRUE(slug->IsMoving());
}

TEST_F(SlugTest, PreyBehindABoulderKeepsItFacingAndWaiting) {
    Load({"#######", "#sO.@.#", "#######"});
    Start();
    StepTo(200);
    // Finding the slug in its first cell after 200 steps shows that it neither pushed the boulder
    // nor walked round it.
    auto* slug = At<EaterSlugMonster>({1, 1});
    ASSERT_NE(slug, nullptr);
    EXPECT_EQ(slug->Direction(), Vec2i(1, 0));
    EXPECT_EQ(AnimOf(slug), "eat");
}

TEST_F(SlugTest, EatsAnAntByContactButNeverAFellowSlug) {
    Load({"#########", "#sa#ss#.@", "#########"});
    auto* ant = At({2, 1});
    // The watches are set before the start so that no removal is missed; a name that was never
    // recorded reads back as -1.
    WatchRemoval(ant, "ant");
    WatchRemoval(At({4, 1}), "slug");
    WatchRemoval(At({5, 1}), "other slug");
    Start();
    StepTo(200);
    EXPECT_GT(RemovedAt("ant"), 0);
    EXPECT_EQ(RemovedAt("slug"), -1);
    EXPECT_EQ(RemovedAt("other slug"), -1);
    EXPECT_GE(SoundsOf("eat"), 1u);
    // Walls on both sides hold this pair in two cells, so after 200 steps each slug is still
    // looked up where it was drawn.
    auto* slug = At<EaterSlugMonster>({4, 1});
    auto* other = At<EaterSlugMonster>({5, 1});
    ASSERT_TRUE(slug && other);
    slug->OnMonsterCollidedWith(*other);  // touching: nothing happens
    EXPECT_FALSE(other->IsRemoved());
    // A fellow slug's cell counts as taken, so the slug cannot walk into it.
    EXPECT_FALSE(slug->CanMove({1, 0}));
}

}  // namespace
