// The pace of the window's frames: the target, the display's own, and the slower pace of a
// still screen once the player has left it alone for a moment.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

TEST(FramePacingTest, AStillScreenSlowsDownOnlyAfterAMomentWithoutInput) {
    struct Case {
        const char* what;
        int target;  // -1: the platform's own pace
        bool still;
        double idleSeconds;
        int expected;  // 0: the display's own pace
    };
    const Case cases[] = {
        {"a moving screen keeps the target", 60, false, 5, 60},
        {"a moving screen at the display's pace", -1, false, 5, 0},
        {"a still screen right after input", 60, true, 0.5, 60},
        {"a still screen left alone", 60, true, 2, eng::Engine::kStillFrameRate},
        {"a still screen at the display's pace", -1, true, 2, eng::Engine::kStillFrameRate},
        {"a cap below the still pace stays", 5, true, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::HeadlessPlatform platform;
        eng::Engine engine(&platform);
        engine.SetTargetFrameRate(c.target);
        engine.SetStill(c.still);
        engine.SetFrameInputHook([] { eng::Input::SetKey(eng::Key::Space, true); });
        platform.RunFrames(engine, 1);  // the player's last key
        engine.SetFrameInputHook(nullptr);
        platform.RunFrames(engine, static_cast<int>(c.idleSeconds / 0.02));
        EXPECT_EQ(engine.PacedFrameRate(), c.expected);
    }
}

TEST(FramePacingTest, InputBringsTheFullPaceBackAndANewScreenStartsMoving) {
    eng::HeadlessPlatform platform;
    eng::Engine engine(&platform);
    engine.SetStill(true);
    platform.RunFrames(engine, 100);
    EXPECT_EQ(engine.PacedFrameRate(), eng::Engine::kStillFrameRate);
    engine.SetFrameInputHook([] { eng::Input::SetMousePosition({3, 4}); });
    platform.RunFrames(engine, 1);
    EXPECT_EQ(engine.PacedFrameRate(), 60);

    engine.SetFrameInputHook(nullptr);
    platform.RunFrames(engine, 100);
    engine.RegisterScene("next", [](eng::Scene&) {});
    engine.LoadScene("next");
    EXPECT_EQ(engine.PacedFrameRate(), 60) << "the next screen says for itself whether it is still";
}

}  // namespace
