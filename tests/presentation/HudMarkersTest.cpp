/*
 * Checks two markers drawn over the game view: an arrow at the screen border that points to a
 * target out of view, and a sprite that flies into its collector while it shrinks and fades. The
 * border arithmetic is tested on its own first, without a scene. The other tests build a camera
 * and objects in a fixture, move them, run whole frames and read back positions, rotation, colour
 * and active state. The 1920 by 1080 screen and the camera size of 8 are fixed because the
 * expected pixel values are worked out from them.
 */
#include <gtest/gtest.h>

#include "PresentationFixture.h"
#include "engine/Camera.h"
#include "engine/SpriteRenderer.h"
#include "presentation/CollectingSprite.h"
#include "presentation/OffscreenTarget2DArrow.h"

using tg::CollectingSprite;
using tg::OffscreenTarget2DArrow;

TEST(LineRectIntersectionTest, EdgesInOrder) {
    // y grows upwards, so the top edge is at 1080 and the bottom edge at 0.
    const eng::Rect screen{0, 0, 1920, 1080};
    const eng::Vec2 centre{960, 540};
    struct Case {
        const char* what;
        eng::Vec2 a, b;
        bool hit;
        eng::Vec2 point;
    };
    // The point is where the segment crosses the border. From the centre to (1500, 3000) it rises
    // 2460 and must rise 540 to reach the top, so x moves by 540 * 540 / 2460, about 118.5.
    // Swapping the end points must give the same point. The corner case meets the side and the top
    // at the same half of the segment.
    const Case cases[] = {
        {"right edge", centre, {1930, 540}, true, {1920, 540}},
        {"left edge", centre, {-100, 540}, true, {0, 540}},
        {"top edge", centre, {1500, 3000}, true, {960 + 540.f * 540.f / 2460.f, 1080}},
        {"bottom edge", centre, {960, -50}, true, {960, 0}},
        {"end points swapped", {1500, 3000}, centre, true, {960 + 540.f * 540.f / 2460.f, 1080}},
        {"through a corner: side edge first", centre, {2880, 1620}, true, {1920, 1080}},
        {"inside", centre, {1000, 600}, false, {-1, -1}},
        {"outside, missing", {2000, 2000}, {3000, 2500}, false, {-1, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a value no border point can have. The two rows without a hit expect it back,
        // which shows that a miss leaves the output alone.
        eng::Vec2 result{-1, -1};
        EXPECT_EQ(OffscreenTarget2DArrow::LineRectIntersection(c.a, c.b, screen, result), c.hit);
        EXPECT_NEAR(result.x, c.point.x, 1e-2f);
        EXPECT_NEAR(result.y, c.point.y, 1e-2f);
    }
}

// Camera size 8 is half the view height, so 16 units cover 1080 pixels: 67.5 pixels to a unit,
// with the world origin at the screen centre.
class HudMarkersTest : public PresentationTest {
protected:
    void SetUp() override {
        StartEngine(1920, 1080);
        cam = Create("Main Camera");
        cam->transform().localPosition = {0, 0, -10};
        camera = cam->AddComponent<eng::Camera>();
        camera->orthographicSize = 8;
    }
    eng::GameObject* cam = nullptr;
    eng::Camera* camera = nullptr;
};

// The arrow component sits on the root and its sprite on a child. Hiding the marker switches off
// only the child, so the component keeps running and can show it again. The renderer is never
// handed over; the component has to find it itself.
class ExitArrowTest : public HudMarkersTest {
protected:
    void SetUp() override {
        HudMarkersTest::SetUp();
        arrowRoot = Create("ExitArrow");
        arrowObj = Create("Sprite", &arrowRoot->transform());
        arrowSr = arrowObj->AddComponent<eng::SpriteRenderer>();
        arrow = arrowRoot->AddComponent<OffscreenTarget2DArrow>();
        arrow->Z = -1;
        exitObj = Create("Exit");
    }
    // Places the exit at a screen point and runs one frame.
    void ExitAtScreen(eng::Vec2 p) {
        exitObj->transform().localPosition = camera->ScreenToWorld({p.x, p.y, 0});
        // The camera stands at z -10, so the converted point is put back on the plane z 0, where
        // the exit belongs.
        exitObj->transform().localPosition.z = 0;
        RunFrames(1, 0.02);
    }
    eng::Vec2 ArrowScreen() const { return camera->WorldToScreen(arrowObj->transform().Position()).XY(); }

    eng::GameObject* arrowRoot = nullptr;
    eng::GameObject* arrowObj = nullptr;
    eng::SpriteRenderer* arrowSr = nullptr;
    OffscreenTarget2DArrow* arrow = nullptr;
    eng::GameObject* exitObj = nullptr;
};

TEST_F(ExitArrowTest, PointsFromTheBorderTowardsAnOffscreenTarget) {
    EXPECT_EQ(arrow->Arrow(), arrowSr);
    arrow->PointTo(&exitObj->transform(), 1);
    // The second argument of PointTo is the full size, of which half is kept.
    EXPECT_FLOAT_EQ(arrow->TargetHalfSize(), 0.5f);
    struct Case {
        const char* what;
        eng::Vec2 target;
        eng::Vec2 arrowAt;
        float angle;
    };
    // The arrow sits where the line from the centre to the target leaves the screen, then is held
    // 16 pixels inside the border. For (1500, 3000) the line leaves at (1078.54, 1080), and only y
    // is pulled in, to 1064. Angle 0 points up and grows counterclockwise, so right is -90; here
    // it is -atan(540 / 2460), about -12.38 degrees.
    const Case cases[] = {
        {"just off the right edge", {1960, 540}, {1904, 540}, -90},
        {"far above, right of centre", {1500, 3000}, {1078.5366f, 1064}, -12.3808f},
        {"left", {-400, 540}, {16, 540}, 90},
        {"below", {960, -400}, {960, 16}, 180},
        {"straight above", {960, 1500}, {960, 1064}, 0},
        {"far below left: bottom edge", {-2000, -2000}, {330.7087f, 16}, 130.6332f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExitAtScreen(c.target);
        EXPECT_TRUE(arrowObj->ActiveSelf());
        EXPECT_NEAR(ArrowScreen().x, c.arrowAt.x, 0.05f);
        EXPECT_NEAR(ArrowScreen().y, c.arrowAt.y, 0.05f);
        // Depth comes from the arrow's own Z, not from the exit at 0.
        EXPECT_FLOAT_EQ(arrowObj->transform().Position().z, -1.f);
        float angle = arrowObj->transform().localRotation;
        // 180 and -180 are the same direction, and straight down may come out as either.
        if (c.angle == 180 && angle < 0) angle += 360;
        EXPECT_NEAR(angle, c.angle, 0.01f);
    }
}

TEST_F(ExitArrowTest, RotationOffsetIsAdded) {
    arrow->RotationOffsetDegs = 90;
    arrow->PointTo(&exitObj->transform(), 1);
    ExitAtScreen({1960, 540});
    // A target to the right gives -90, and the offset of 90 brings it to 0.
    EXPECT_NEAR(arrowObj->transform().localRotation, 0.f, 0.01f);
}

TEST_F(ExitArrowTest, HiddenWhileTheTargetIsOnScreenOrGone) {
    arrow->PointTo(&exitObj->transform(), 1);
    ExitAtScreen({1960, 540});
    ASSERT_TRUE(arrowObj->ActiveSelf());
    // The half size widens the test by that many pixels, unconverted.
    ExitAtScreen({1920.25f, 540});
    EXPECT_FALSE(arrowObj->ActiveSelf());
    // With a half size of 0.5, 0.25 pixels past the edge still counts as on screen and 0.75 does
    // not. Half a unit converted to pixels would be 33.75 and would hide the arrow here as well.
    ExitAtScreen({1920.75f, 540});
    EXPECT_TRUE(arrowObj->ActiveSelf());
    ExitAtScreen({1000, 500});
    EXPECT_FALSE(arrowObj->ActiveSelf());
    ExitAtScreen({1960, 540});
    EXPECT_TRUE(arrowObj->ActiveSelf());
    eng::GameObject::Destroy(exitObj);
    // The exit is gone by the second frame at the latest, and the arrow has then had a frame to
    // notice it.
    RunFrames(2, 0.02);
    EXPECT_FALSE(arrowObj->ActiveSelf());
    EXPECT_EQ(arrow->Target(), nullptr);
}

class CollectingSpriteTest : public HudMarkersTest {
protected:
    void SetUp() override {
        HudMarkersTest::SetUp();
        hero = Create("Hero");
        hero->transform().localPosition = {3, 2, 0};
        diamond = Create("Diamond");
        diamond->transform().localPosition = {4, 2, 0};
        diamondSr = diamond->AddComponent<eng::SpriteRenderer>();
        diamondSr->sprite = "diamond_idle_2";
        diamondSr->color = {0.5f, 1, 1, 1};
        fly = scene().Instantiate("Collecting", [](eng::GameObject& o) {
            o.AddComponent<eng::SpriteRenderer>();
            o.AddComponent<CollectingSprite>();
        });
        flySr = fly->GetComponent<eng::SpriteRenderer>();
        // Init takes the collector and the renderer of the collected item. The first test expects
        // sprite, colour and position to be taken from that item before any frame has run.
        fly->GetComponent<CollectingSprite>()->Init(&hero->transform(), diamondSr);
    }
    eng::GameObject* hero = nullptr;
    eng::GameObject* diamond = nullptr;
    eng::SpriteRenderer* diamondSr = nullptr;
    eng::GameObject* fly = nullptr;
    eng::SpriteRenderer* flySr = nullptr;
};

TEST_F(CollectingSpriteTest, FliesIntoTheCollectorWhileFading) {
    EXPECT_EQ(flySr->sprite, "diamond_idle_2");
    EXPECT_EQ(flySr->color, (eng::Color{0.5f, 1, 1, 1}));
    EXPECT_EQ(fly->transform().Position(), (eng::Vec3{4, 2, 0}));

    RunFrames(1, 0.05);  // half of the 0.1 s
    EXPECT_NEAR(fly->transform().Position().x, 3.5f, 1e-5f);
    // Scale shrinks by a fixed amount, not by half: its length goes from about 1.732 to 1.232,
    // where halving would give 0.866. Position covers half of the one unit between diamond and
    // hero. Alpha drops while red keeps its tint.
    EXPECT_NEAR(fly->transform().localScale.Length(), std::sqrt(3.f) - 0.5f, 1e-5f);
    EXPECT_NEAR(flySr->color.a, 0.5f, 1e-6f);
    EXPECT_FLOAT_EQ(flySr->color.r, 0.5f);

    RunFrames(1, 0.05);
    EXPECT_EQ(scene().Find("Collecting"), nullptr);
}

TEST_F(CollectingSpriteTest, VanishesWithinItsTimeAtSixtyFramesASecond) {
    // Six steps of 1/60 make 0.1 s only up to rounding, and the sprite must not need a seventh
    // frame because of that.
    RunFrames(6, 1.0 / 60);  // 0.1 s
    EXPECT_EQ(scene().Find("Collecting"), nullptr);
}

TEST_F(CollectingSpriteTest, GoesAwayWithItsCollector) {
    RunFrames(1, 0.02);
    ASSERT_NE(scene().Find("Collecting"), nullptr);
    eng::GameObject::Destroy(hero);
    // Only 0.06 s have passed in all, less than the 0.1 s of the flight, so the sprite can have
    // gone only because its collector did.
    RunFrames(2, 0.02);
    EXPECT_EQ(scene().Find("Collecting"), nullptr);
}
