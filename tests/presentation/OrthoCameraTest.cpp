/*
 * Puts a camera with its scaler and follower on a test screen and checks the resulting size and
 * position. The scaler turns the screen size and zoom into the camera's orthographic size; the
 * follower moves the camera's transform towards a tracked node or against a dragging finger, and
 * may be held to a framed cave. Tests advance either with RunFrames, through the engine's frame
 * loop, or with Frame, which runs the follower's late update alone on given touches. Both read
 * shared engine state such as Input, Time and Screen, so that has to be set before the step.
 * Framing inputs are built from the scaler's sizes, so the camera must exist first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "PresentationFixture.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "presentation/CameraFraming.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"

using tg::OrthoCameraScaler;
using tg::OrthoCameraSmoothFollow;

// MakeCamera reassigns cam, camera, scaler and follow but leaves hero alone, so a test that calls
// it again and still needs a hero has to create a new one. The pointers are plain references to
// engine objects; the fixture deletes none of them.
class OrthoCameraTest : public PresentationTest {
protected:
    // The screen gets its size before the scaler is added, and the camera has its size by the time
    // this returns, with no frame run. The depth of -10 is what later checks expect the follower
    // to leave untouched.
    void MakeCamera(int width, int height) {
        StartEngine(width, height);
        cam = Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<eng::Camera>();
        scaler = cam->AddComponent<OrthoCameraScaler>();
        follow = cam->AddComponent<OrthoCameraSmoothFollow>();
    }
    void SetUp() override {
        PresentationTest::SetUp();
        // At 1920x1080 the size is 8, so 16 cells fill 1080 pixels: 67.5 pixels a cell, the figure
        // the drag tests divide by.
        MakeCamera(1920, 1080);
        hero = Create("hero");
    }
    // One frame of the follower alone, with the given touches down.
    void Frame(std::vector<eng::Touch> touches, float dt = 0.02f) {
        // The follower reads touches and the time step from global state, so both are set before
        // the call. This relies on RunAfterFrame being on; with it off, LateUpdate would not move
        // the camera.
        eng::Input::SetTouches(std::move(touches));
        eng::Time::deltaTime = dt;
        follow->LateUpdate();
    }
    // Fields other than phase and position keep their defaults, so touches in successive frames
    // differ in nothing else and read as one finger.
    static eng::Touch Finger(eng::TouchPhase phase, eng::Vec2 p) {
        eng::Touch t;
        t.phase = phase;
        t.position = p;
        return t;
    }
    eng::Vec3 CamPos() const { return cam->transform().Position(); }

    eng::GameObject* cam = nullptr;
    eng::Camera* camera = nullptr;
    OrthoCameraScaler* scaler = nullptr;
    OrthoCameraSmoothFollow* follow = nullptr;
    eng::GameObject* hero = nullptr;
};

TEST_F(OrthoCameraTest, SizeKeepsTheReferenceWidthAlongTheLongSide) {
    struct Case {
        int w, h;
        float size;
        const char* log;
    };
    // The reference is 16 cells high at 1920x1080, so 16 * 1920 / 1080 = 28.44 cells along the
    // long side. At 2400x1080 the height is 28.44 * 1080 / 2400 = 12.8 cells, half of which is
    // 6.4. On a square or upright screen the height is itself the long side, giving 14.22.
    const Case cases[] = {
        {1920, 1080, 8.f, "set cam orthoSize to 8 vs ref 8"},
        {2400, 1080, 6.4f, "set cam orthoSize to 6.4 vs ref 8"},
        {1440, 1080, 10.6666667f, "set cam orthoSize to 10.66666"},
        {1280, 720, 8.f, "set cam orthoSize to 8 vs ref 8"},
        {1080, 1080, 14.2222222f, "set cam orthoSize to 14.2222"},
        // Held upright, the phone shows along its height what it shows across when turned.
        {1080, 2400, 14.2222222f, "set cam orthoSize to 14.2222"},
        {480, 720, 14.2222222f, "set cam orthoSize to 14.2222"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Capturing starts before MakeCamera because the size is logged while the camera is being
        // set up.
        eng::LogCapture log;
        MakeCamera(c.w, c.h);
        EXPECT_NEAR(camera->orthographicSize, c.size, 1e-4f);
        EXPECT_NEAR(scaler->ScaledCamSize(), c.size, 1e-4f);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, c.log));
        // The orthographic size is half the visible height; the width follows from the screen's
        // aspect ratio.
        const float visibleH = 2 * camera->orthographicSize;
        const float visibleW = visibleH * static_cast<float>(c.w) / static_cast<float>(c.h);
        EXPECT_NEAR(std::max(visibleW, visibleH), 28.444f, 1e-2f);
    }
}

TEST_F(OrthoCameraTest, AResizedScreenIsSizedAgainWithTheZoomKept) {
    scaler->SetZoom(2);
    RunFrames(1, 0.02);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.f);
    eng::LogCapture log;
    // Nobody tells the scaler about the new size: the next frame has to notice it.
    eng::Screen::width = 2400;
    RunFrames(1, 0.02);
    EXPECT_NEAR(camera->orthographicSize, 6.4f / 2, 1e-4f);
    // The log gives the size before zoom, 6.4, while the camera itself gets 3.2.
    EXPECT_TRUE(log.Contains(eng::LogLevel::Info, "set cam orthoSize to 6.4 vs ref 8"));
    eng::Screen::width = 1080;
    eng::Screen::height = 2400;
    RunFrames(1, 0.02);
    EXPECT_NEAR(camera->orthographicSize, 14.2222222f / 2, 1e-4f);
}

TEST_F(OrthoCameraTest, ZoomDividesTheSizeAndNonPositiveZoomIsForcedToOne) {
    scaler->SetZoom(2);
    EXPECT_FLOAT_EQ(scaler->Zoom(), 2.f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 4.f);
    scaler->SetZoom(0.5f);
    EXPECT_FLOAT_EQ(camera->orthographicSize, 16.f);
    // Zoom is a divisor: zero would give no finite size and a negative zoom a negative one. The
    // fallback is zoom 1, not the 0.5 set before.
    for (float bad : {0.f, -1.5f}) {
        SCOPED_TRACE(bad);
        eng::LogCapture log;
        scaler->SetZoom(bad);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "Main Camera: zoom <= 0, forcing 1."));
        EXPECT_FLOAT_EQ(scaler->Zoom(), 1.f);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 8.f);
    }
}

TEST_F(OrthoCameraTest, AZoomOutsideWhatTheViewCanShowIsForcedToOne) {
    // Kept as given while the view holds from one cell (zoom 16 here) to 1024 cells (1/64).
    for (float kept : {5.f, 16.f, 1.f / 64}) {
        SCOPED_TRACE(kept);
        eng::LogCapture log;
        scaler->SetZoom(kept);
        EXPECT_FLOAT_EQ(scaler->Zoom(), kept);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 8.f / kept);
        EXPECT_FALSE(log.Contains(eng::LogLevel::Warning, "forcing 1"));
    }
    struct Case {
        float zoom;
        const char* warning;
    };
    // Zoom 1 shows 16 cells of height, so 16.5 leaves 0.97 of a cell and 0.001 would show 16000.
    // NaN needs its own care, since it compares false with both bounds and slips past a plain "too
    // small or too large" check.
    const Case refused[] = {
        {1e30f, "Main Camera: zoom 1e+30 shows less than a cell or more than 1024 cells, forcing 1."},
        {16.5f, "Main Camera: zoom 16.5 shows less than a cell or more than 1024 cells, forcing 1."},
        {1e-3f, "Main Camera: zoom 0.001 shows less than a cell or more than 1024 cells, forcing 1."},
        {INFINITY, "Main Camera: zoom inf shows less than a cell or more than 1024 cells, forcing 1."},
        {NAN, "Main Camera: zoom nan shows less than a cell or more than 1024 cells, forcing 1."},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.warning);
        eng::LogCapture log;
        scaler->SetZoom(c.zoom);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, c.warning));
        EXPECT_FLOAT_EQ(scaler->Zoom(), 1.f);
        EXPECT_FLOAT_EQ(camera->orthographicSize, 8.f);
    }
}

TEST_F(OrthoCameraTest, TrackingANewNodeJumpsAndTheSameNodeGlides) {
    hero->transform().localPosition = {5, 3, 0};
    follow->Track(&hero->transform(), {0, 0});
    EXPECT_EQ(CamPos(), (eng::Vec3{5, 3, -10}));

    // Only the offset changes, so the goal becomes x = 6 while the camera stays at 5 until a frame
    // runs. One 20 ms frame then covers part of that cell.
    follow->Track(&hero->transform(), {1, 0});  // same node: no jump
    EXPECT_EQ(CamPos(), (eng::Vec3{5, 3, -10}));
    Frame({});
    EXPECT_GT(CamPos().x, 5.f);
    EXPECT_LT(CamPos().x, 6.f);
    EXPECT_FLOAT_EQ(CamPos().z, -10.f);

    eng::GameObject* marker = Create("marker");
    marker->transform().localPosition = {-2, -2, 7};
    follow->Track(&marker->transform(), {0.5f, 0});
    EXPECT_EQ(CamPos(), (eng::Vec3{-1.5f, -2, -10}));  // the camera keeps its own depth
}

TEST_F(OrthoCameraTest, FollowsThroughTheFrameLoopAndForgetsADestroyedTarget) {
    follow->Track(&hero->transform(), {});
    hero->transform().localPosition = {4, 0, 0};
    RunFrames(50, 0.02);
    EXPECT_NEAR(CamPos().x, 4.f, 0.05f);
    eng::GameObject::Destroy(hero);
    // The target is checked after frames have run, so the test does not demand that it is cleared
    // inside Destroy itself.
    RunFrames(2, 0.02);
    EXPECT_EQ(follow->Target(), nullptr);
    RunFrames(2, 0.02);  // nothing left to follow: the view stays
    EXPECT_NEAR(CamPos().x, 4.f, 0.05f);
}

TEST_F(OrthoCameraTest, DragMovesTheWorldWithTheFingerOneToOne) {
    // 1920x1080 at size 8: 67.5 pixels a cell; at zoom 2, 135.
    for (float zoom : {1.f, 2.f}) {
        SCOPED_TRACE(zoom);
        scaler->SetZoom(zoom);
        // Pixels per cell: the screen height over the visible height, 1080 / 16 = 67.5 at zoom 1
        // and 1080 / 8 = 135 at zoom 2.
        const float ppu = 1080 / (2 * 8 / zoom);
        // The first pass ends with the view moved up by 70 pixels' worth, so the second has to
        // start from the origin again.
        cam->transform().localPosition = {0, 0, -10};
        Frame({Finger(eng::TouchPhase::Began, {900, 500})});
        EXPECT_TRUE(follow->IsDragStarted());
        EXPECT_FALSE(follow->IsDragging());
        Frame({Finger(eng::TouchPhase::Moved, {1000, 500})});
        EXPECT_TRUE(follow->IsDragging());
        // The point under the finger went with it: the view moved the other way, at once.
        EXPECT_NEAR(CamPos().x, -100 / ppu, 1e-4f);
        Frame({Finger(eng::TouchPhase::Moved, {1000, 430})});
        EXPECT_NEAR(CamPos().y, 70 / ppu, 1e-4f);
        // A finger at rest adds nothing: the view neither drifts on nor eases back.
        for (int i = 0; i < 20; ++i) Frame({Finger(eng::TouchPhase::Stationary, {1000, 430})});
        EXPECT_NEAR(CamPos().x, -100 / ppu, 1e-4f);
        // Whatever the steps, the sum is what the finger moved.
        for (int i = 1; i <= 50; ++i) Frame({Finger(eng::TouchPhase::Moved, {1000.f - 2.f * i, 430})});
        // Fifty steps of 2 pixels bring the finger from 1000 back to 900, where it went down, so
        // the sideways shift cancels out.
        EXPECT_NEAR(CamPos().x, 0, 1e-3f);
        Frame({Finger(eng::TouchPhase::Ended, {900, 430})});
        EXPECT_FALSE(follow->IsDragStarted());
        EXPECT_FALSE(follow->IsDragging());
    }
}

TEST_F(OrthoCameraTest, AFingerStillOnItsSpotHoldsTheView) {
    Frame({Finger(eng::TouchPhase::Began, {900, 500})});
    // 10 px in all is 0.15 cells, under DragMin: the view waits.
    for (int i = 1; i <= 20; ++i) Frame({Finger(eng::TouchPhase::Moved, {900.f + 0.5f * i, 500})});
    EXPECT_TRUE(follow->IsDragging());
    EXPECT_FLOAT_EQ(CamPos().x, 0.f);
    // Past it, all the way the finger went counts.
    Frame({Finger(eng::TouchPhase::Moved, {920, 500})});
    // The shift is measured from where the finger went down, 20 / 67.5 = 0.296 cells, not from
    // where the threshold was passed.
    EXPECT_NEAR(CamPos().x, -20 / 67.5f, 1e-4f);
}

TEST_F(OrthoCameraTest, MovesWithoutABeganTouchDoNotDrag) {
    Frame({Finger(eng::TouchPhase::Moved, {1000, 500})});
    EXPECT_FALSE(follow->IsDragging());
    EXPECT_EQ(CamPos(), (eng::Vec3{0, 0, -10}));
}

TEST_F(OrthoCameraTest, WithDraggingOffTheCameraGlidesAfterTheHero) {
    hero->transform().localPosition = {0, 0, 0};
    follow->Track(&hero->transform(), {});
    Frame({Finger(eng::TouchPhase::Began, {900, 500})});
    // Switched off after the finger is down, so a drag already begun must stop counting too. The
    // 600 pixels of movement would otherwise push the view to about x = 8.9, well away from the
    // hero at 3.
    follow->EnableDragging = false;
    hero->transform().localPosition = {3, 0, 0};
    for (int i = 1; i <= 30; ++i) Frame({Finger(eng::TouchPhase::Moved, {900.f - 20.f * i, 500})});
    EXPECT_FALSE(follow->IsDragging());
    EXPECT_NEAR(CamPos().x, 3.f, 0.3f);
}

TEST_F(OrthoCameraTest, DuringADragTheTargetIsNotFollowed) {
    follow->Track(&hero->transform(), {});
    Frame({Finger(eng::TouchPhase::Began, {900, 500})});
    Frame({Finger(eng::TouchPhase::Moved, {800, 500})});  // view goes right
    // The hero goes the opposite way from the drag, so any following would show at once in x,
    // which must stay at 100 / 67.5 = 1.48.
    hero->transform().localPosition = {-10, 0, 0};
    for (int i = 0; i < 30; ++i) Frame({Finger(eng::TouchPhase::Stationary, {800, 500})});
    EXPECT_NEAR(CamPos().x, 100 / 67.5f, 1e-4f);
    Frame({Finger(eng::TouchPhase::Ended, {800, 500})});
    for (int i = 0; i < 100; ++i) Frame({});
    EXPECT_NEAR(CamPos().x, -10, 0.05f);  // let go, it glides back to the hero
}

TEST_F(OrthoCameraTest, DragsNeverStartOnAShownControl) {
    eng::GameObject* canvas = Create("Canvas");
    canvas->AddComponent<eng::ui::RectTransform>();
    canvas->AddComponent<eng::ui::Canvas>();
    eng::GameObject* joystick = Create("Joystick", &canvas->transform());
    auto* zone = joystick->AddComponent<eng::ui::RectTransform>();
    zone->SetAnchorsAndPivot({0, 0});
    zone->anchoredPosition = {40, 40};
    zone->sizeDelta = {200, 200};
    follow->DraggingExclusionZones = {zone};

    const eng::Rect r = zone->ScreenRect();
    // Both points are derived from the control's rectangle on screen, so they hold whatever scale
    // the canvas applies.
    const eng::Vec2 onStick{r.x + r.w / 2, r.y + r.h / 2};
    const eng::Vec2 elsewhere{r.XMax() + 300, r.YMax() + 300};
    EXPECT_FALSE(follow->IsInDraggingZone(onStick));
    EXPECT_TRUE(follow->IsInDraggingZone(elsewhere));

    Frame({Finger(eng::TouchPhase::Began, onStick)});
    Frame({Finger(eng::TouchPhase::Moved, onStick + eng::Vec2{200, 0})});
    EXPECT_FALSE(follow->IsDragging());
    EXPECT_EQ(CamPos(), (eng::Vec3{0, 0, -10}));
    Frame({Finger(eng::TouchPhase::Ended, onStick)});

    // The zone stays in the exclusion list; whether it blocks depends on its object being active
    // when asked.
    joystick->SetActive(false);  // a hidden control does not block
    EXPECT_TRUE(follow->IsInDraggingZone(onStick));
    Frame({Finger(eng::TouchPhase::Began, onStick)});
    Frame({Finger(eng::TouchPhase::Moved, onStick + eng::Vec2{200, 0})});
    EXPECT_TRUE(follow->IsDragging());
    EXPECT_LT(CamPos().x, 0.f);
}

TEST_F(OrthoCameraTest, RunsDuringTheFrameWhenAskedTo) {
    follow->Track(&hero->transform(), {});
    hero->transform().localPosition = {2, 0, 0};
    // The flag picks which of the two updates moves the camera. The other one leaves it alone, so
    // a frame that calls both moves it once.
    follow->RunAfterFrame = false;
    eng::Time::deltaTime = 0.02f;
    follow->LateUpdate();
    EXPECT_FLOAT_EQ(CamPos().x, 0.f);
    follow->Update();
    EXPECT_GT(CamPos().x, 0.f);
    follow->RunAfterFrame = true;
    const float x = CamPos().x;
    follow->Update();
    EXPECT_FLOAT_EQ(CamPos().x, x);
}

// The play screen's framing, as the follower applies it frame after frame.
class FramedCameraTest : public OrthoCameraTest {
protected:
    // A 1920x1080 screen whose top 120 pixels the HUD covers, on a cave of w x h cells.
    tg::CameraFraming::Input Cave(float w, float h) const {
        // The sizes are read from the scaler at this moment, so build the input after any change
        // of zoom or screen. The screen and area are fixed for 1920x1080, and a test on another
        // screen must replace them. At 67.5 pixels a cell the area shows about 28.4 by 14.2 cells.
        tg::CameraFraming::Input in;
        in.screen = {1920, 1080};
        in.areas = {{0, 0, 1920, 960}};
        in.orthoSize = scaler->ZoomedSize();
        in.widestOrthoSize = scaler->WidestFramingSize();
        in.cave = {-0.5f, -0.5f, w, h};
        return in;
    }
    // The result is dereferenced unchecked, so FrameCave has to come first.
    eng::Rect Shown() const { return *follow->ShownArea(); }
    // The cave runs from -0.5 to w - 0.5, so half a cell beyond it is -1 on one side and w on the
    // other.
    void ExpectWithinHalfACell(const eng::Rect& shown, float w, float h) const {
        EXPECT_GE(shown.x, -1 - 1e-3f);
        EXPECT_GE(shown.y, -1 - 1e-3f);
        EXPECT_LE(shown.XMax(), w + 1e-3f);
        EXPECT_LE(shown.YMax(), h + 1e-3f);
    }
};

TEST_F(FramedCameraTest, ABigCaveIsFollowedButHeldAtItsEdges) {
    // Framing is set before Track so that the first jump already obeys the limits. Unheld, a view
    // centred on x = 1 would start near -13.
    follow->FrameCave(Cave(41, 41), true);
    hero->transform().localPosition = {1, 1, 0};
    follow->Track(&hero->transform(), {});
    EXPECT_TRUE(follow->KeepsCaveInView());
    ExpectWithinHalfACell(Shown(), 41, 41);  // the jump is held too
    EXPECT_NEAR(Shown().x, -1, 1e-3f);
    // The hero walks to the far corner: every frame of the glide stays inside.
    for (int i = 0; i < 200; ++i) {
        // At 0.2 cells a frame the hero reaches 39 after 190 frames and waits there for the rest.
        hero->transform().localPosition = {std::min(39.f, 1 + 0.2f * i), std::min(39.f, 1 + 0.2f * i), 0};
        Frame({});
        ExpectWithinHalfACell(Shown(), 41, 41);
    }
    for (int i = 0; i < 100; ++i) Frame({});  // settled
    EXPECT_NEAR(Shown().XMax(), 41, 1e-3f);
    EXPECT_NEAR(Shown().YMax(), 41, 1e-3f);
    // A drag past the edge is held there as well.
    Frame({Finger(eng::TouchPhase::Began, {900, 500})});
    // Moving the finger 800 pixels left asks for nearly 12 cells more to the right, where the view
    // is already at its limit.
    Frame({Finger(eng::TouchPhase::Moved, {100, 100})});
    EXPECT_TRUE(follow->IsDragging());
    ExpectWithinHalfACell(Shown(), 41, 41);
    Frame({Finger(eng::TouchPhase::Moved, {1800, 1000})});  // back into the cave: the view comes at once
    EXPECT_LT(Shown().XMax(), 40.f);
}

TEST_F(FramedCameraTest, ACaveThatFitsStaysCentredWhateverTheHeroOrTheFingerDo) {
    // 14 by 10 cells fit in the area both ways, and the middle of a cave that starts at -0.5 is
    // (6.5, 4.5).
    follow->FrameCave(Cave(14, 10), true);
    follow->Track(&hero->transform(), {});
    for (eng::Vec2 p : {eng::Vec2{1, 1}, eng::Vec2{12, 8}}) {
        hero->transform().localPosition = {p.x, p.y, 0};
        for (int i = 0; i < 30; ++i) Frame({});
        EXPECT_NEAR(Shown().x + Shown().w / 2, 6.5f, 1e-3f);
        EXPECT_NEAR(Shown().y + Shown().h / 2, 4.5f, 1e-3f);
    }
    Frame({Finger(eng::TouchPhase::Began, {900, 500})});
    Frame({Finger(eng::TouchPhase::Moved, {400, 200})});
    EXPECT_NEAR(Shown().x + Shown().w / 2, 6.5f, 1e-3f);
}

TEST_F(FramedCameraTest, TheViewIsWidenedToHoldACaveAndGivenBackWhenFramingStops) {
    // Upright at 1080x2400, 12.8 cells across; a 14 wide cave is widened to fit.
    MakeCamera(1080, 2400);
    // The hero from SetUp belongs to the earlier engine start, so a new one is made for this
    // camera.
    hero = Create("hero");
    tg::CameraFraming::Input in = Cave(14, 10);
    in.screen = {1080, 2400};
    in.areas = {{0, 0, 1080, 2160}};
    in.orthoSize = scaler->ZoomedSize();
    in.widestOrthoSize = scaler->WidestFramingSize();
    // The widest allowed view is 16 cells across: 16 * 2400 / 1080 / 2 = 17.78. The cave needs 14
    // across, which is size 15.56, so it is within reach.
    EXPECT_NEAR(in.widestOrthoSize, 8 * 2400.f / 1080, 1e-3f);
    follow->FrameCave(in, true);
    follow->Track(&hero->transform(), {});
    Frame({});
    EXPECT_NEAR(camera->orthographicSize, 14 * 2400.f / 1080 / 2, 1e-3f);
    EXPECT_NEAR(Shown().x, -0.5f, 1e-3f);
    EXPECT_NEAR(Shown().XMax(), 13.5f, 1e-3f);
    // Off: the player's size, and the free follow onto the hero.
    follow->FrameCave(in, false);
    hero->transform().localPosition = {2, 2, 0};
    for (int i = 0; i < 100; ++i) Frame({});
    EXPECT_FALSE(follow->KeepsCaveInView());
    // The size returns to the scaler's own without another SetZoom call.
    EXPECT_NEAR(camera->orthographicSize, scaler->ZoomedSize(), 1e-4f);
    EXPECT_NEAR(CamPos().x, 2, 0.05f);
    EXPECT_NEAR(CamPos().y, 2, 0.05f);
}
