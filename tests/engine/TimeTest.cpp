#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;

namespace {

class DeltaProbe : public Component {
public:
    std::vector<float> fixedDeltas, frameDeltas;
    void FixedUpdate() override { fixedDeltas.push_back(Time::deltaTime); }
    void Update() override { frameDeltas.push_back(Time::deltaTime); }
};

// The step in which a 0.5 s duration ends, for a comparison of the elapsed time.
template <class Elapsed, class Done>
int EndingStep(Elapsed elapsed, Done done) {
    for (int step = 1; step < 100; ++step)
        if (done(elapsed(step))) return step;
    return -1;
}

TEST(TimeTest, DurationsFromStepCountsCompareExactly) {
    auto exact = [](int step) { return Time::StepsToSeconds(step); };
    EXPECT_EQ(EndingStep(exact, [](double t) { return t >= 0.5; }), 25);
    EXPECT_EQ(EndingStep(exact, [](double t) { return t > 0.5; }), 26);
    EXPECT_EQ(Time::StepsToSeconds(150), 3.0);

    // Adding 0.02 step by step (float or double) overshoots 0.5 by step 25, so the strict comparison
    // would end a step early: the reason durations come from the count.
    float summed = 0;
    auto floatSum = [&summed](int) { return static_cast<double>(summed += 0.02f); };
    EXPECT_EQ(EndingStep(floatSum, [](double t) { return t > 0.5; }), 25);
    double summedDouble = 0;
    auto doubleSum = [&summedDouble](int) { return summedDouble += 0.02; };
    EXPECT_EQ(EndingStep(doubleSum, [](double t) { return t > 0.5; }), 25);
}

struct FrameStepsTest : ::testing::Test {
    HeadlessPlatform platform;
    Engine engine{&platform};
};

TEST_F(FrameStepsTest, StepsFollowAccumulatedWholeMicroseconds) {
    struct Case {
        double frame;
        int frames;
        float scale;
        int64_t expectedSteps;
    } cases[] = {
        {0.02, 10, 1, 10},   {1.0 / 60, 60, 1, 50},  // 16667 us a frame: 50 steps a second
        {0.05, 4, 1, 10},                            // 2, 3, 2, 3
        {0.2, 3, 1, 15},                             // 10 asked each frame, at most 5 run, the rest dropped
        {0.02, 10, 0, 0},                            // time stopped
        {0.02, 10, 0.5f, 5},
    };
    for (const Case& c : cases) {
        Engine fresh(&platform);
        Time::timeScale = c.scale;
        platform.RunFrames(fresh, c.frames, c.frame);
        EXPECT_EQ(Time::fixedStepCount, c.expectedSteps) << c.frame << " x" << c.frames << " scale " << c.scale;
        EXPECT_EQ(Time::frameCount, c.frames);
        EXPECT_NEAR(Time::unscaledTime, c.frame * c.frames, 1e-9);
        EXPECT_NEAR(Time::time, c.frame * c.frames * c.scale, 1e-6);
    }
}

TEST_F(FrameStepsTest, DeltaTimeReadsTheFixedStepInsideFixedUpdate) {
    auto* probe = engine.ActiveScene().CreateObject("p")->AddComponent<DeltaProbe>();
    platform.RunFrames(engine, 2, 0.05);
    EXPECT_EQ(probe->fixedDeltas, (std::vector<float>{0.02f, 0.02f, 0.02f, 0.02f, 0.02f}));
    EXPECT_EQ(probe->frameDeltas, (std::vector<float>{0.05f, 0.05f}));
    EXPECT_EQ(engine.StepsInLastFrame(), 3);
    EXPECT_EQ(Time::unscaledDeltaTime, 0.05f);
}

}  // namespace
