// When the window's loop runs a frame: at the target's (or the display's) pace while
// something moves or animates, and otherwise only when input arrives or at the moment the
// screen asked for, without simulating the wait, and with a step at once for the input.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "platform/headless/HeadlessPlatform.h"

namespace {

using eng::Engine;

// A platform on a clock of its own: waiting moves the clock on, to the end of the wait or to
// the moment a key the test scheduled comes.
class ClockedPlatform : public eng::HeadlessPlatform {
public:
    struct Wait {
        bool forInput;
        double from, until;
    };
    double now = 0;
    double keyAt = Engine::kNever;  // when the player presses Space
    std::vector<Wait> waits;
    int maxFrames = 1000;
    int frames = 0;

    double NowSeconds() override { return now; }
    bool PollInput() override {
        if (now >= keyAt) {
            eng::Input::SetKey(eng::Key::Space, true);
            keyAt = Engine::kNever;
        }
        return ++frames < maxFrames;
    }
    void WaitUntil(double seconds) override {
        waits.push_back({false, now, seconds});
        now = std::max(now, seconds);
    }
    void WaitForInput(double seconds) override {
        waits.push_back({true, now, seconds});
        const double end = std::min(seconds, keyAt);
        if (std::isinf(end)) {
            Engine::It().Quit();  // nothing would ever come: the case is over
            return;
        }
        now = std::max(now, end);
    }
};

// Asks for what a case wants, frame by frame, and counts the steps.
class Asker : public eng::Component {
public:
    std::function<void()> ask;
    int steps = 0;
    std::vector<float> frameTimes;
    void FixedUpdate() override { ++steps; }
    void Update() override {
        frameTimes.push_back(eng::Time::deltaTime);
        if (ask) ask();
    }
};

struct Loop {
    ClockedPlatform platform;
    Engine engine{&platform};
    Asker* asker = nullptr;
    Loop() {
        engine.RegisterScene("s",
                             [this](eng::Scene& scene) { asker = scene.CreateObject("asker")->AddComponent<Asker>(); });
        engine.LoadScene("s");
    }
};

TEST(FramePacingTest, AScreenThatMovesKeepsThePaceOfItsTarget) {
    struct Case {
        const char* what;
        int target;  // -1: the platform's own pace
        double interval;
    };
    for (const Case& c :
         {Case{"the target", 30, 1.0 / 30}, Case{"the display's", -1, 1.0 / Engine::kDisplayFrameRate}}) {
        SCOPED_TRACE(c.what);
        Loop loop;
        loop.engine.SetTargetFrameRate(c.target);
        loop.asker->ask = [] { eng::RequestFrame(); };
        loop.platform.maxFrames = 20;
        loop.engine.Run();
        ASSERT_FALSE(loop.platform.waits.empty());
        for (const ClockedPlatform::Wait& w : loop.platform.waits) {
            EXPECT_FALSE(w.forInput);
            EXPECT_NEAR(w.until - w.from, c.interval, 1e-9);
        }
    }
}

TEST(FramePacingTest, AStillScreenWaitsForInputOrTheMomentItAskedFor) {
    struct Case {
        const char* what;
        double changeIn;  // seconds after the frame; never: nothing asked
        double expectedUntil;
    };
    const Case cases[] = {
        {"nothing asked: only input ends the wait", Engine::kNever, Engine::kNever},
        {"an animation's next picture", 0.25, 0.25},
        {"a change due sooner than the pace waits for the pace", 0.001, 1.0 / 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loop loop;
        loop.asker->ask = [&c] {
            if (!std::isinf(c.changeIn)) eng::RequestFrameAt(eng::Time::unscaledTime + c.changeIn);
        };
        loop.platform.maxFrames = 4;
        loop.engine.Run();
        // The first frame draws the screen; from then on it waits.
        ASSERT_GE(loop.platform.waits.size(), 1u);
        const ClockedPlatform::Wait& w = loop.platform.waits[0];
        EXPECT_TRUE(w.forInput);
        if (std::isinf(c.expectedUntil))
            EXPECT_TRUE(std::isinf(w.until));
        else
            EXPECT_NEAR(w.until - w.from, c.expectedUntil, 1e-9);
    }
}

TEST(FramePacingTest, AWaitIsNotSimulatedAndTheInputThatEndsItGetsAStepAtOnce) {
    Loop loop;
    loop.platform.keyAt = 2.5;  // after two and a half seconds of a still screen
    bool keySeenInStep = false;
    int stepsBeforeKey = 0;
    loop.engine.SetAfterStepHook([&] {
        if (eng::Input::GetKey(eng::Key::Space) && !keySeenInStep) {
            keySeenInStep = true;
            stepsBeforeKey = loop.asker->steps - 1;
        }
    });
    loop.asker->ask = [&] {
        if (keySeenInStep) eng::Engine::It().Quit();
    };
    loop.engine.Run();
    ASSERT_TRUE(keySeenInStep);
    EXPECT_LE(stepsBeforeKey, 1) << "the seconds waited ran no steps";
    ASSERT_FALSE(loop.asker->frameTimes.empty());
    EXPECT_NEAR(loop.asker->frameTimes.back(), 2.5, 1e-3) << "the frame that ends the wait counts it whole";
}

TEST(FramePacingTest, InputANewScreenAndAnAskBringTheNextFrame) {
    eng::HeadlessPlatform platform;
    Engine engine(&platform);
    engine.RegisterScene("next", [](eng::Scene&) {});
    engine.LoadScene("next");
    platform.RunFrames(engine, 2);
    EXPECT_FALSE(engine.NextFrameWanted()) << "an empty screen stands still";
    EXPECT_TRUE(std::isinf(engine.NextChangeAt()));

    engine.SetFrameInputHook([] { eng::Input::SetMousePosition({3, 4}); });
    platform.RunFrames(engine, 1);
    EXPECT_TRUE(engine.NextFrameWanted()) << "input is answered in the next frame too";
    engine.SetFrameInputHook(nullptr);
    platform.RunFrames(engine, 1);
    EXPECT_FALSE(engine.NextFrameWanted());

    engine.RequestFrameAt(eng::Time::unscaledTime + 3);
    engine.RequestFrameAt(eng::Time::unscaledTime + 1);
    EXPECT_NEAR(engine.NextChangeAt(), eng::Time::unscaledTime + 1, 1e-9) << "the earliest moment asked";
    engine.RequestFrame();
    EXPECT_TRUE(engine.NextFrameWanted()) << "asked between two frames: for the next one";
    platform.RunFrames(engine, 1);
    EXPECT_FALSE(engine.NextFrameWanted()) << "an ask holds for one frame";

    engine.LoadScene("next");
    EXPECT_TRUE(engine.NextFrameWanted()) << "a new screen is drawn";
}

}  // namespace
