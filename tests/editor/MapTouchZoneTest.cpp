// The touch area over the map, fed real pointer events: a press, the drag that follows, and a
// drag that wanders over the palette.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/MapTouchZone.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "engine/ui/RectTransform.h"

namespace tg::testing {
namespace {

// Feeds made-up touches through the engine's input, one frame at a time, and checks which cells
// are reported, what the level, undo history and camera become. The tests open an editor first,
// because the helpers read its camera and tile map. Cells become screen points through the live
// camera, go into the input as touches, and the frame that follows handles them. A gesture is
// therefore a row of calls sharing a finger id, from Began to Ended.
class MapTouchZoneTest : public EditorTest {
protected:
    // Goes through the camera as it stands now, so a point kept from before a pan or zoom may lie
    // over another cell afterwards. Ask again once the view has moved.
    eng::Vec2 ScreenOf(eng::Vec2i cell) const {
        const eng::Vec3 s = edit.camera->WorldToScreen(edit.tileMap->CellToWorld(cell));
        return {s.x, s.y};
    }
    void Touch(eng::TouchPhase phase, eng::Vec2 at) { Fingers({{0, phase, at}}); }
    struct Finger {
        int id;
        eng::TouchPhase phase;
        eng::Vec2 at;
    };
    // One frame with these fingers on the screen.
    void Fingers(const std::vector<Finger>& fingers) {
        std::vector<eng::Touch> touches;
        for (const Finger& f : fingers) {
            eng::Touch t;
            t.fingerId = f.id;
            t.position = f.at;
            t.phase = f.phase;
            touches.push_back(t);
        }
        // The touches must be in place before the frame runs, as that frame is what handles them.
        // A finger at rest is passed again as Stationary.
        eng::Input::SetTouches(touches);
        Frame();
    }
    // The inverse of ScreenOf without rounding to a cell, for checking that a world point has
    // stayed under a finger.
    eng::Vec2 WorldAt(eng::Vec2 screen) const {
        const eng::Vec3 w = edit.camera->ScreenToWorld({screen.x, screen.y, 0});
        return {w.x, w.y};
    }
    // The middle of the map's part of the screen (between the top bar and the palette).
    eng::Vec2 MapMiddle() const { return ScreenOf({2, 2}); }
};

TEST_F(MapTouchZoneTest, APressIsReportedOnceAndADragThatLeftTheMapReportsNothingUntilItComesBack) {
    LevelEditorController& c = OpenEditor(0, true);
    struct Report {
        eng::Vec2i cell;
        bool isDown;
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    edit.touchZone->OnMapTouched.AddListener([&](eng::Vec2i cell, bool isDown) { reports.push_back({cell, isDown}); });
    eng::GameObject* tools = scene().Find("Tools");
    ASSERT_NE(tools, nullptr);
    const eng::Rect palette = eng::ui::RectTransform::Of(*tools)->ScreenRect();
    const eng::Vec2 overPalette{palette.x + palette.w / 2, palette.y + palette.h / 2};

    PickTool(eTool::ERASER);
    Touch(eng::TouchPhase::Began, ScreenOf({2, 2}));
    Touch(eng::TouchPhase::Moved, ScreenOf({2, 3}) + eng::Vec2{0.3f, -0.2f});  // off the cell's centre still
    Touch(eng::TouchPhase::Moved, overPalette);
    Touch(eng::TouchPhase::Moved, overPalette + eng::Vec2{0, 20});
    Touch(eng::TouchPhase::Moved, ScreenOf({1, 2}));
    Touch(eng::TouchPhase::Ended, ScreenOf({1, 2}));
    // Five touches come before the release, two of them over the palette, which leaves three
    // reports. Only the press carries true, and lifting at {1, 2} adds no second report for that
    // cell.
    EXPECT_EQ(reports, (std::vector<Report>{{{2, 2}, true}, {{2, 3}, false}, {{1, 2}, false}}));
    // Lines run from the top while y counts up from the bottom: {2, 3} is the second line, {2, 2}
    // and {1, 2} the third.
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"####", "#- #", "#  #", "#@-#", "####"}));
    Frame();
    EXPECT_TRUE(c.CanUndo());
    c.Undo();
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL) << "the whole drag was one step";
}

TEST_F(MapTouchZoneTest, APressOnThePaletteNeverPaints) {
    LevelEditorController& c = OpenEditor(0, true);
    eng::GameObject* counters = scene().Find("Counters");
    ASSERT_NE(counters, nullptr);
    const eng::Rect r = eng::ui::RectTransform::Of(*counters)->ScreenRect();
    // Where the press lands decides for the whole gesture: this one begins on the palette, so
    // moving on to {2, 2} must not paint. A drag begun on the map may come back and go on.
    Touch(eng::TouchPhase::Began, {r.x + 4, r.y + 4});
    Touch(eng::TouchPhase::Moved, ScreenOf({2, 2}));
    Touch(eng::TouchPhase::Ended, ScreenOf({2, 2}));
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL);
}

TEST_F(MapTouchZoneTest, TwoFingersPanAndPinchTheViewAndNeverPaint) {
    using P = eng::TouchPhase;
    struct Case {
        const char* name;
        // Counted from the first finger's move, which is itself one frame after its press. With 1
        // the second finger lands 40 ms after the first, with 12 it lands 260 ms after.
        int framesApart;  // 20 ms each
        // An early second finger takes the first one's erasing back; a late one leaves it in the
        // level, with its undo step.
        bool firstStrokeKept;
    };
    const Case cases[] = {{"landing together", 1, false}, {"the second after a stroke", 12, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        LevelEditorController& c = OpenEditor(0, true);
        PickTool(eTool::ERASER);
        const float zoom = c.Zoom();
        const eng::Vec2 a = ScreenOf({1, 2}), b = ScreenOf({2, 1});
        Fingers({{0, P::Began, a}});
        Fingers({{0, P::Moved, ScreenOf({1, 1})}});  // the first finger erases on its way
        for (int i = 1; i < k.framesApart; ++i) Fingers({{0, P::Stationary, ScreenOf({1, 1})}});
        const eng::Vec2 a1 = ScreenOf({1, 1});
        Fingers({{0, P::Stationary, a1}, {1, P::Began, b}});
        const std::vector<std::string> atPinch = c.LevelToLines();
        EXPECT_EQ(atPinch == UserLevels::DEFAULT_NEW_LEVEL, !k.firstStrokeKept);
        // Apart, and both to the right: the view zooms in about their midpoint and follows them.
        const eng::Vec2 midBefore = (a1 + b) * 0.5f;
        const eng::Vec2 worldUnderMid = WorldAt(midBefore);
        const eng::Vec2 shift{40, 0};
        // Each finger goes half its distance from the midpoint further out, then 40 to the right.
        // Fingers 50 either side of the midpoint end 75 either side, so the gap grows from 100 to
        // 150 and the zoom by 1.5.
        const eng::Vec2 a2 = a1 + (a1 - midBefore) * 0.5f + shift, b2 = b + (b - midBefore) * 0.5f + shift;
        Fingers({{0, P::Moved, a2}, {1, P::Stationary, b}});
        Fingers({{0, P::Stationary, a2}, {1, P::Moved, b2}});
        // The camera glides to where the fingers put it, while they stay.
        for (int i = 0; i < 30; ++i) Fingers({{0, P::Stationary, a2}, {1, P::Stationary, b2}});
        EXPECT_NEAR(c.Zoom(), zoom * 1.5f, 0.01f);
        // The outward moves cancel out, so this is the old midpoint plus the shift, and the same
        // world point must lie under it.
        const eng::Vec2 midNow = (a2 + b2) * 0.5f;
        EXPECT_NEAR(WorldAt(midNow).x, worldUnderMid.x, 0.05f);
        EXPECT_NEAR(WorldAt(midNow).y, worldUnderMid.y, 0.05f);
        // One finger left after the pinch paints nothing either.
        Fingers({{0, P::Ended, a2}, {1, P::Moved, b2 + eng::Vec2{5, 5}}});
        // The eraser is still picked and this finger crosses a cell, yet the gesture stays a pinch
        // until both fingers are up.
        Fingers({{1, P::Moved, ScreenOf({2, 2})}});
        Fingers({{1, P::Ended, ScreenOf({2, 2})}});
        Frame();
        EXPECT_EQ(c.LevelToLines(), atPinch);
        EXPECT_EQ(c.CanUndo(), k.firstStrokeKept);
        // The next finger paints again.
        Touch(P::Began, ScreenOf({2, 2}));
        Touch(P::Ended, ScreenOf({2, 2}));
        // The first stroke went over {1, 2} and {1, 1} only, so erasing {2, 2} makes a difference
        // in both cases.
        EXPECT_NE(c.LevelToLines(), atPinch);
    }
}

TEST_F(MapTouchZoneTest, TheMoveToolDragsTheViewWithTheFingerAndTheLevelNeverLeavesIt) {
    using P = eng::TouchPhase;
    LevelEditorController& c = OpenEditor(0, true);
    PickTool(eTool::MOVE_CAMERA);
    const eng::Vec2 from = ScreenOf({1, 1}), to = from + eng::Vec2{60, 30};
    const eng::Vec2 grabbed = WorldAt(from);
    Touch(P::Began, from);
    Touch(P::Moved, from + eng::Vec2{30, 15});
    Touch(P::Moved, to);
    // The finger rests for thirty frames so that the view has settled before it is measured.
    for (int i = 0; i < 30; ++i) Touch(P::Stationary, to);
    EXPECT_NEAR(WorldAt(to).x, grabbed.x, 0.05f) << "the world follows the finger, one to one";
    EXPECT_NEAR(WorldAt(to).y, grabbed.y, 0.05f);
    // Thrown far away, the view keeps a corner of the level in sight.
    for (int i = 0; i < 20; ++i)
        Touch(P::Moved, to + eng::Vec2{200.f * static_cast<float>(i), -150.f * static_cast<float>(i)});
    Touch(P::Ended, to + eng::Vec2{4000, -3000});
    Frame(30);
    const eng::Rect view = edit.camera->ViewRect();
    const eng::BoundsInt level = edit.tileMap->CellBounds();
    // Cells are centred on whole coordinates and XMax is one past the last column, so columns 0 to
    // 3 reach from -0.5 to 3.5.
    EXPECT_LT(view.x, static_cast<float>(level.XMax()) - 0.5f);
    EXPECT_GT(view.YMax(), static_cast<float>(level.YMin()) - 0.5f);
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL);

    // The centre button brings the whole level back into the middle.
    edit.centreButton->Press();
    Frame(30);
    const eng::Vec3 at = edit.camera->transform().Position();
    // The mean of the first and last cell centres: columns 0 to 3 give (0 + 4 - 1) / 2 = 1.5.
    EXPECT_NEAR(at.x, (static_cast<float>(level.XMin() + level.XMax()) - 1) / 2, 0.05f);
    EXPECT_NEAR(at.y, (static_cast<float>(level.YMin() + level.YMax()) - 1) / 2, 0.05f);
    const eng::Rect shown = edit.camera->ViewRect();
    // A centred view could still be zoomed in too far, so all four outer edges must lie inside it
    // as well.
    EXPECT_TRUE(shown.x < level.XMin() - 0.5f && shown.XMax() > level.XMax() - 0.5f && shown.y < level.YMin() - 0.5f &&
                shown.YMax() > level.YMax() - 0.5f);
}

}  // namespace
}  // namespace tg::testing
