/*
 * Pins down the random generator: its exact output for a known state, replay from a saved state,
 * seeding, the bounds of its ranges, and the separation of the two global generators. Replay
 * matters because a restored state must give the same draws whatever happened in between.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Random.h"

using namespace eng;

namespace {

TEST(RandomTest, FollowsTheXoshiro128StarStarSequence) {
    Random r;
    r.SetState({{1, 2, 3, 4}});
    // By hand: the second word is 2, 2 * 5 = 10, rotated left by 7 is 1280, times 9 is 11520. The
    // step then turns that word into 0, hence the 0 that follows.
    EXPECT_EQ(r.NextU32(), 11520u);
    EXPECT_EQ(r.NextU32(), 0u);
    EXPECT_EQ(r.NextU32(), 5927040u);
}

TEST(RandomTest, RestoredStateReplaysExactly) {
    Random r(42);
    for (int i = 0; i < 17; ++i) r.NextU32();
    const Random::State saved = r.GetState();
    std::vector<float> first;
    // Mixes both kinds of draw, so replay holds only if each consumes the state the same way
    // again.
    for (int i = 0; i < 50; ++i) first.push_back(i % 2 ? r.Value() : static_cast<float>(r.Range(0, 1000)));
    r.InitState(7);  // a generator re-seeding in between, as the level generator does
    r.NextU32();
    r.SetState(saved);
    EXPECT_EQ(r.GetState(), saved);
    for (int i = 0; i < 50; ++i) {
        const float again = i % 2 ? r.Value() : static_cast<float>(r.Range(0, 1000));
        EXPECT_EQ(again, first[static_cast<size_t>(i)]) << "draw " << i;
    }
}

TEST(RandomTest, SameSeedSameSequenceDifferentSeedDifferent) {
    Random a(5), b(5), c(6);
    bool differs = false;
    for (int i = 0; i < 10; ++i) {
        const uint32_t x = a.NextU32();
        EXPECT_EQ(x, b.NextU32());
        differs |= x != c.NextU32();
    }
    EXPECT_TRUE(differs);
    Random zero(0);
    // An all-zero state would yield zeros for ever, so seed 0 must not produce it.
    EXPECT_NE(zero.GetState(), (Random::State{{0, 0, 0, 0}}));
}

TEST(RandomTest, RangesHoldTheirBounds) {
    Random r(3);
    struct Case {
        int a, b;
    } cases[] = {{0, 3}, {-2, 2}, {10, 11}, {-2147483647 - 1, 2147483647}};
    for (const Case& c : cases) {
        std::set<int> seen;
        for (int i = 0; i < 2000; ++i) {
            const int v = r.Range(c.a, c.b);
            ASSERT_GE(v, c.a);
            ASSERT_LT(v, c.b);
            seen.insert(v);
        }
        // Widened first because the full int range overflows an int. Only narrow ranges must show
        // every value: {-2, 2} gives 4, the upper bound being excluded.
        if (c.b - static_cast<int64_t>(c.a) <= 4) {
            EXPECT_EQ(seen.size(), static_cast<size_t>(c.b - c.a));
        }
    }
    // An empty or reversed range answers its first bound.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
    for (int i = 0; i < 2000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
        const float f = r.Range(-1.5f, 2.5f);
        ASSERT_GE(f, -1.5f);
        ASSERT_LE(f, 2.5f);
    }
}

TEST(RandomTest, SharedAndCosmeticAreSeparate) {
    Random::Shared().InitState(11);
    const Random::State shared = Random::Shared().GetState();
    for (int i = 0; i < 5; ++i) Random::Cosmetic().Value();
    EXPECT_EQ(Random::Shared().GetState(), shared);
    EXPECT_NE(&Random::Shared(), &Random::Cosmetic());
}

}  // namespace
