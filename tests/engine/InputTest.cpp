/*
 * Checks that keyboard, pad, touch and on-screen input reach game code as named axes and buttons,
 * and that short presses are not lost between frames and fixed steps. Input is one static state
 * shared by the whole program, so the fixture binds the controls afresh for each test and puts a
 * probe in the engine's active scene. Tests feed input directly or through a script run per frame,
 * let the headless platform run frames of a chosen length, then compare what the probe or an
 * after-step hook saw.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "platform/headless/HeadlessPlatform.h"

using namespace eng;

namespace {

// Samples the controls in every fixed step.
class Probe : public Component {
public:
    // One entry per fixed step, in order, so comparing the whole vector also checks how many steps
    // ran.
    std::vector<bool> jump;
    std::vector<float> horizontal;
    void FixedUpdate() override {
        jump.push_back(Input::GetButton("Jump"));
        horizontal.push_back(Input::GetAxis("Horizontal"));
    }
};

// Controls named and bound the way a game names and binds them.
void DefineControls() {
    // Definitions outlive a test, so those of an earlier one are dropped before binding again.
    Input::ClearDefinitions();
    // Keys for the negative end come first, then those for the positive end, the stick's component
    // (0 for x, 1 for y) and the two pad buttons in the same order.
    Input::DefineAxis("Horizontal",
                      {{Key::Left, Key::A}, {Key::Right, Key::D}, 0, PadButton::DPadLeft, PadButton::DPadRight});
    Input::DefineAxis("Vertical", {{Key::Down, Key::S}, {Key::Up, Key::W}, 1, PadButton::DPadDown, PadButton::DPadUp});
    Input::DefineButton("Jump", {{Key::Space}, {PadButton::A}});
    Input::DefineButton("UseItem", {{Key::X, Key::LeftShift}, {PadButton::X}});
}

// Member order matters: the engine takes the platform's address and the probe is created through
// the engine, so each must be declared after what it uses.
struct InputTest : ::testing::Test {
    InputTest() { DefineControls(); }
    HeadlessPlatform platform;
    Engine engine{&platform};
    Probe* probe = engine.ActiveScene().CreateObject("probe")->AddComponent<Probe>();
};

TEST_F(InputTest, ATapWithinOneFrameIsHeldForThatFramesSteps) {
    platform.SetInputScript([](int64_t frame) {
        if (frame == 1) {
            Input::SetKey(Key::Space, true);
            Input::SetKey(Key::Space, false);
        }
    });
    bool downSeen = false;
    // Gathered with |= because the press edge is gone in later frames, whose steps would otherwise
    // overwrite it with false.
    engine.SetAfterStepHook([&] { downSeen |= Input::GetKeyDown(Key::Space) && Input::GetButtonDown("Jump"); });
    platform.RunFrames(engine, 3, 0.04);
    // Frames of 0.04 s hold two steps of 0.02 s, so three frames give six entries, and the tap in
    // frame 1 fills the third and fourth.
    EXPECT_EQ(probe->jump, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_TRUE(downSeen);
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

// Frames shorter than a step (a fast display): a tap made in a frame that runs no step, or
// begun in one and ended in the next, still reaches exactly one step, held there; a press
// held on walks on as before. Outside a step a press lasts its own frame, as ever.
TEST_F(InputTest, ATapInAFrameWithoutAStepWaitsForTheNextStep) {
    struct Case {
        const char* name;
        int64_t downFrame, upFrame;  // frames of 5 ms from a step: the next steps end frames 3, 7, 11
        std::vector<bool> steps;
    };
    const Case cases[] = {
        {"down and up in one frame", 1, 1, {true, false, false}},
        {"down in one frame, up in the next", 1, 2, {true, false, false}},
        {"held across two steps", 1, 8, {true, true, false}},
    };
    for (const Case& c : cases) {
        // The previous case's script refers to locals of an iteration that has ended, so it must
        // be removed before frames run again.
        platform.SetInputScript(nullptr);
        // Twenty frames of 5 ms make 0.1 s, five whole steps. Each case then runs 12 frames, three
        // whole steps, so the next one starts at the same point between steps.
        platform.RunFrames(engine, 20, 0.005);  // a step has just run
        const int64_t base = platform.FramesRendered();
        bool downAfterFrame = false;
        platform.SetInputScript([&](int64_t frame) {
            if (frame == base + 2) downAfterFrame = Input::GetKeyDown(Key::Space);  // set in the frame before
            if (frame == base + c.downFrame) Input::SetKey(Key::Space, true);
            if (frame == base + c.upFrame) Input::SetKey(Key::Space, false);
        });
        // The warm-up's steps were recorded too; only the case's three may remain.
        probe->jump.clear();
        platform.RunFrames(engine, 12, 0.005);
        EXPECT_EQ(probe->jump, c.steps) << c.name;
        EXPECT_FALSE(downAfterFrame) << c.name;
    }
}

TEST_F(InputTest, ControlsSetBetweenFramesCountForTheNextFrame) {
    Input::SetKey(Key::X, true);
    Input::SetKey(Key::X, false);
    bool useItem = false;
    engine.SetAfterStepHook([&] { useItem |= Input::GetButton("UseItem"); });
    platform.RunFrames(engine, 1);
    EXPECT_TRUE(useItem);
    EXPECT_FALSE(Input::GetKeyUp(Key::X));  // edges last one frame
}

TEST_F(InputTest, AxesTakeTheStrongestSource) {
    struct Case {
        std::vector<Key> keys;
        Vec2 stick;
        float virtualH;
        float horizontal, vertical;
    } cases[] = {
        {{}, {}, 0, 0, 0},
        {{Key::Left}, {}, 0, -1, 0},
        {{Key::D, Key::W}, {}, 0, 1, 1},
        {{Key::Left, Key::Right}, {}, 0, 0, 0},
        {{Key::S}, {0.3f, 0.2f}, 0, 0.3f, -1},
        {{}, {0.3f, -0.5f}, -0.6f, -0.6f, -0.5f},
        {{Key::A}, {}, 0.7f, -1, 0},
    };
    for (const Case& c : cases) {
        Input::Reset();
        for (Key k : c.keys) Input::SetKey(k, true);
        Input::SetPadStick(c.stick);
        Input::SetVirtualAxis("Horizontal", c.virtualH);
        EXPECT_FLOAT_EQ(Input::GetAxis("Horizontal"), c.horizontal);
        EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), c.vertical);
    }
    Input::Reset();
    Input::SetPadButton(PadButton::DPadUp, true);
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 1);
}

// Key::Unknown and PadButton::Count fill the places where a row presses no key or no pad button.
TEST_F(InputTest, ButtonsComeFromKeysPadAndOnScreenControls) {
    struct Case {
        Key key;
        PadButton pad;
        std::string virtualName;
        bool jump, useItem;
    } cases[] = {
        {Key::Space, PadButton::Count, "", true, false},
        {Key::LeftShift, PadButton::Count, "", false, true},
        {Key::Unknown, PadButton::A, "", true, false},
        {Key::Unknown, PadButton::X, "", false, true},
        {Key::Unknown, PadButton::Count, "UseItem", false, true},
        {Key::Unknown, PadButton::Count, "Jump", true, false},
        {Key::Enter, PadButton::B, "", false, false},
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::SetKey(c.key, true);
        Input::SetPadButton(c.pad, true);
        if (!c.virtualName.empty()) Input::SetVirtualButton(c.virtualName, true);
        EXPECT_EQ(Input::GetButton("Jump"), c.jump);
        EXPECT_EQ(Input::GetButton("UseItem"), c.useItem);
    }
    // On-screen values stay until the widget changes them.
    Input::Reset();
    Input::SetVirtualButton("Jump", true);
    Input::SetVirtualAxis("Vertical", -0.5f);
    // Three frames later the button is still held, but its press edge has passed.
    platform.RunFrames(engine, 3);
    EXPECT_TRUE(Input::GetButton("Jump"));
    EXPECT_FALSE(Input::GetButtonDown("Jump"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), -0.5f);
}

TEST_F(InputTest, ANameTheGameDidNotDefineReadsOnlyItsWidgets) {
    Input::SetKey(Key::Space, true);
    Input::SetKey(Key::Right, true);
    EXPECT_FALSE(Input::GetButton("Fire"));
    EXPECT_EQ(Input::GetAxis("Steer"), 0.f);
    Input::SetVirtualButton("Fire", true);
    Input::SetVirtualAxis("Steer", 0.25f);
    EXPECT_TRUE(Input::GetButton("Fire"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Steer"), 0.25f);
    // The definitions are the game's: a new frame's reset keeps them.
    Input::Reset();
    Input::SetKey(Key::Space, true);
    EXPECT_TRUE(Input::GetButton("Jump"));
}

TEST_F(InputTest, TouchesLastOneFrame) {
    platform.SetInputScript([](int64_t frame) {
        if (frame == 0) Input::SetTouches({Touch{3, {10, 20}, {}, TouchPhase::Began}});
    });
    size_t seen = 0;
    // Summed over the steps of both frames, so a touch still present in a step of the second one
    // would push the total past 1.
    engine.SetAfterStepHook([&] { seen += Input::Touches().size(); });
    platform.RunFrames(engine, 2);
    EXPECT_EQ(seen, 1u);
    Input::SetMousePosition({5, 6});
    EXPECT_EQ(Input::MousePosition(), Vec2(5, 6));
}

}  // namespace
