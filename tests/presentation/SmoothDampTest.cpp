/*
 * Steps the engine's smoothing function by hand with fixed time steps and checks the path it
 * takes. Each call returns the new position and updates the velocity passed to it, so a loop must
 * feed both back into the next call.
 */
#include <gtest/gtest.h>

#include "engine/SmoothDamp.h"

TEST(SmoothDampTest, GlidesToTheTargetWithoutPassingIt) {
    struct Case {
        float from, to;
    };
    // The cases rise, fall through zero and move by only half a unit; 120 steps of 1/60 s are 2 s,
    // or eight smoothing times, enough to settle within 0.001.
    for (const Case c : {Case{0, 10}, Case{10, -3}, Case{-5, -5.5f}}) {
        SCOPED_TRACE(c.to);
        float x = c.from, v = 0;
        float previousGap = std::fabs(c.to - c.from);
        for (int frame = 0; frame < 120; ++frame) {
            x = eng::SmoothDamp(x, c.to, v, 0.25f, 1.f / 60);
            const float gap = std::fabs(c.to - x);
            EXPECT_LE(gap, previousGap);
            EXPECT_TRUE(c.to > c.from ? x <= c.to : x >= c.to);
            previousGap = gap;
        }
        EXPECT_NEAR(x, c.to, 1e-3f);
    }
}

TEST(SmoothDampTest, VectorFormMatchesEachAxisAndKeepsItsVelocity) {
    eng::Vec3 p{0, 0, -10}, v{};
    float x = 0, vx = 0;
    p = eng::SmoothDamp(p, eng::Vec3{4, 0, -10}, v, 0.25f, 0.02f);
    x = eng::SmoothDamp(x, 4.f, vx, 0.25f, 0.02f);
    EXPECT_NEAR(p.x, x, 1e-5f);
    EXPECT_NEAR(v.x, vx, 1e-5f);
    EXPECT_GT(v.x, 0.f);
    EXPECT_FLOAT_EQ(p.z, -10.f);
    // Roughly half way after one smoothing time, as a critically damped spring is.
    for (int i = 1; i < 13; ++i) p = eng::SmoothDamp(p, eng::Vec3{4, 0, -10}, v, 0.25f, 0.02f);
    EXPECT_GT(p.x, 1.5f);
    EXPECT_LT(p.x, 3.5f);
}

TEST(SmoothDampTest, SpeedLimitAndEmptyStep) {
    float v = 0;
    EXPECT_FLOAT_EQ(eng::SmoothDamp(3.f, 10.f, v, 0.25f, 0.f), 3.f);
    EXPECT_FLOAT_EQ(v, 0.f);
    float limited = 0, free = 0, vl = 0, vf = 0;
    for (int i = 0; i < 10; ++i) {
        // Ten steps are 0.2 s, so at 5 units per second the limited run can cover about one unit
        // of the 100.
        limited = eng::SmoothDamp(limited, 100.f, vl, 0.25f, 0.02f, 5.f);
        free = eng::SmoothDamp(free, 100.f, vf, 0.25f, 0.02f);
    }
    EXPECT_LT(limited, free);
    EXPECT_LE(vl, 5.f + 1e-4f);
}
