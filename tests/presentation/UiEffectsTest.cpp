/*
 * Runs the presentation components for user interface widgets in the engine's frame loop: a
 * pulsing scale, a frame rate label and an animator that flips an image. Each widget hangs under
 * one canvas built by the fixture, and each test chooses its frame length so that the expected
 * scale, rate or picture can be worked out by hand. Several checks switch a component off and on
 * again, because enabling starts its timer or its window of samples afresh.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "engine/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/VisibleWidgets.h"
#include "presentation/FPSMonitor.h"
#include "presentation/ImageAnimator.h"
#include "presentation/WigglingUIElement.h"

using tg::FPSMonitor;
using tg::WigglingUIElement;

class UiEffectsTest : public PresentationTest {
protected:
    void SetUp() override {
        PresentationTest::SetUp();
        canvas = Create("Canvas");
        canvas->AddComponent<eng::ui::RectTransform>();
        canvas->AddComponent<eng::ui::Canvas>();
    }
    // Parents the new object to the canvas and gives it a RectTransform, so that a test only adds
    // the component it is about.
    eng::GameObject* Widget(const std::string& name) {
        eng::GameObject* o = Create(name, &canvas->transform());
        o->AddComponent<eng::ui::RectTransform>();
        return o;
    }
    eng::GameObject* canvas = nullptr;
};

TEST_F(UiEffectsTest, WigglePulsesBetweenRestAndTopScale) {
    eng::GameObject* title = Widget("Title");
    title->transform().localScale = {2, 2, 1};
    auto* wiggle = title->AddComponent<WigglingUIElement>();
    // frame n shows the scale for _timer = (n - 1) * 0.05
    struct Sample {
        int frame;
        float factor;
    };
    // One pulse lasts 1 s and swings by 0.1 around 1.1. Frame 6 shows timer 0.25 s, the top at
    // 1.2; frame 16 shows 0.75 s, back at the rest scale of 1.0. With a rest scale of 2 the
    // expected x and y are twice the factor, so 2.4 at the top.
    const Sample samples[] = {{1, 1.1f}, {6, 1.2f}, {11, 1.1f}, {16, 1.0f}, {21, 1.1f}};
    int frame = 0;
    for (const Sample s : samples) {
        SCOPED_TRACE(s.frame);
        // Sample frames are counted from the start of the test, so only the difference to the last
        // sample is run.
        RunFrames(s.frame - frame, 0.05);
        frame = s.frame;
        EXPECT_NEAR(title->transform().localScale.x, 2 * s.factor, 1e-4f);
        EXPECT_NEAR(title->transform().localScale.y, 2 * s.factor, 1e-4f);
        EXPECT_NEAR(title->transform().localScale.z, s.factor, 1e-4f);
    }
    EXPECT_EQ(wiggle->InitialScale(), (eng::Vec3{2, 2, 1}));
}

TEST_F(UiEffectsTest, DisabledWiggleKeepsItsScaleAndRestartsAtTheMiddle) {
    eng::GameObject* pause = Widget("PauseButton");
    auto* wiggle = pause->AddComponent<WigglingUIElement>();
    RunFrames(6, 0.05);  // top of the pulse
    wiggle->SetEnabled(false);
    // While disabled, the component neither pulses on nor restores the rest scale, so x stays at
    // the 1.2 it had reached.
    RunFrames(5, 0.05);
    EXPECT_NEAR(pause->transform().localScale.x, 1.2f, 1e-4f);

    pause->transform().localScale = {1, 1, 1};  // the owner resets the rest size
    wiggle->SetEnabled(true);
    EXPECT_FLOAT_EQ(wiggle->Timer(), 0.f);
    RunFrames(1, 0.05);
    EXPECT_NEAR(pause->transform().localScale.x, 1.1f, 1e-4f);
    EXPECT_EQ(wiggle->InitialScale(), (eng::Vec3{1, 1, 1}));  // captured once
}

TEST_F(UiEffectsTest, TheListedRectOfAPulsingElementIsItsLayoutRect) {
    eng::GameObject* pause = Widget("PauseButton");
    pause->GetComponent<eng::ui::RectTransform>()->sizeDelta = {64, 64};
    pause->transform().localScale = {2, 2, 1};
    auto* wiggle = pause->AddComponent<WigglingUIElement>();
    EXPECT_EQ(wiggle->RestScale(), (eng::Vec3{2, 2, 1}));  // not started yet: the object's own
    auto listed = [this] { return eng::ui::ListVisibleWidgets(scene()).at(0).canvasRect; };
    // Taken before any frame has run, so it is the size at rest: 64 times the scale of 2 gives
    // 128.
    const eng::Rect rest = listed();
    for (int frame = 0; frame < 8; ++frame) {
        RunFrames(1, 0.05);
        // The listing divides out the pulse through the rest scale, so the rect stays put for
        // whoever reads it while CanvasRect grows with the drawing.
        EXPECT_EQ(listed(), rest) << "frame " << frame;
    }
    EXPECT_GT(pause->GetComponent<eng::ui::RectTransform>()->CanvasRect().w, rest.w);  // drawn grown
    EXPECT_EQ(rest.w, 128.f);
}

// The order is average, lowest and highest, then the latest rate after a space. 60.5 becomes 61,
// while 58.4 drops to 58.
TEST(FPSMonitorLineTest, WholeNumbersRoundHalvesUp) {
    EXPECT_EQ(FPSMonitor::FormatLine(58.4f, 41.f, 60.5f, 59.6f), "FPS 58/41/61 60");
    EXPECT_EQ(FPSMonitor::FormatLine(1, 0, 60, 60), "FPS 1/0/60 60");
}

TEST_F(UiEffectsTest, FrameRateWindowFillsUpAfterEachEnable) {
    eng::GameObject* hud = Widget("Hud");
    eng::GameObject* label = Widget("FpsText");
    auto* text = label->AddComponent<eng::ui::Text>();
    auto* fps = hud->AddComponent<FPSMonitor>();
    fps->Text = text;
    fps->SetEnabled(false);
    EXPECT_FALSE(label->ActiveSelf());

    fps->SetEnabled(true);
    EXPECT_TRUE(label->ActiveSelf());
    RunFrames(1, 1.0 / 60);
    // The window holds 60 samples and starts out as zeros: one sample of 60 gives an average of 60
    // / 60 = 1 and a lowest rate of 0 until the window is full.
    EXPECT_EQ(text->text, "FPS 1/0/60 60");
    EXPECT_FLOAT_EQ(fps->Min, 0.f);
    RunFrames(59, 1.0 / 60);
    EXPECT_EQ(text->text, "FPS 60/60/60 60");
    EXPECT_NEAR(fps->Avg, 60.f, 1e-2f);

    // Thirty samples of 30 push out half of the sixties, so the average is (30 * 60 + 30 * 30) /
    // 60 = 45, and the highest is still 60.
    RunFrames(30, 1.0 / 30);  // a slower half of the window
    EXPECT_EQ(text->text, "FPS 45/30/60 30");

    fps->SetEnabled(false);
    EXPECT_FALSE(label->ActiveSelf());
    fps->SetEnabled(true);
    RunFrames(1, 1.0 / 60);
    EXPECT_EQ(text->text, "FPS 1/0/60 60");
}

TEST_F(UiEffectsTest, ShortWindowAndMissingLabel) {
    eng::GameObject* hud = Widget("Hud");
    auto* fps = hud->AddComponent<FPSMonitor>();
    fps->SetEnabled(false);
    // The history length is changed while the monitor is disabled, so that the enable below starts
    // with it. With one sample held, lowest, average and last are all 1 / 0.025 = 40, and no label
    // is needed for the numbers.
    fps->FramesHistory = 0;  // treated as one frame
    fps->SetEnabled(true);
    RunFrames(2, 0.025);
    EXPECT_FLOAT_EQ(fps->Min, 40.f);
    EXPECT_FLOAT_EQ(fps->Avg, 40.f);
    EXPECT_FLOAT_EQ(fps->Last, 40.f);
}

TEST_F(UiEffectsTest, ImageAnimatorFlipsTheImage) {
    eng::GameObject* icon = Widget("BonusIcon");
    eng::GameObject* pic = Widget("Picture");
    // The picture is moved under the icon before the animator is added there, so the search
    // through the children can find its Image.
    pic->transform().SetParent(&icon->transform());
    auto* image = pic->AddComponent<eng::ui::Image>();
    auto* animator = icon->AddComponent<tg::ImageAnimator>();
    EXPECT_EQ(animator->Picture(), image);
    auto anim = std::make_shared<tg::SpriteAnimation>();
    anim->AnimName = "spin";
    anim->Frames = {"spin_0", "spin_1", "spin_2"};
    animator->Animations = {anim};
    // The frame time is left at its default of 0.25 s, so 0.28 s is just into the second frame.
    RunFrames(14, 0.02);  // 0.28 s
    EXPECT_EQ(animator->CurrentFrame(), 1);
    EXPECT_EQ(image->sprite, "spin_1");

    eng::LogCapture log;
    eng::GameObject* bare = Widget("NoImage");
    bare->AddComponent<tg::ImageAnimator>();
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "NoImage ImageAnimator could not find an Image there or in children"));
}
