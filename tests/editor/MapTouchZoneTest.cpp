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

class MapTouchZoneTest : public EditorTest {
protected:
    // The result depends on where the camera stands at the time of the call, so it is worked out
    // anew for each touch. The depth is dropped.
    eng::Vec2 ScreenOf(eng::Vec2i cell) {
        const eng::Vec3 s = edit.camera->WorldToScreen(edit.tileMap->CellToWorld(cell));
        return {s.x, s.y};
    }
    // The finger keeps the same id, so calls with Began, Moved and Ended form one gesture. The
    // frame at the end delivers the phase before the next call replaces it.
    void Touch(eng::TouchPhase phase, eng::Vec2 at) {
        eng::Touch t;
        t.fingerId = 0;
        t.position = at;
        t.phase = phase;
        eng::Input::SetTouches({t});
        Frame();
    }
};

TEST_F(MapTouchZoneTest, APressIsReportedOnceAndADragThatLeftTheMapReportsNothingUntilItComesBack) {
    LevelEditorController& c = OpenEditor(0, true);
    struct Report {
        eng::Vec2i cell;
        bool isDown;
        // Comparing two vectors of reports needs an equality for the element type.
        bool operator==(const Report&) const = default;
    };
    std::vector<Report> reports;
    // This listener only records what the zone reports; the controller still erases cells during
    // the same gesture.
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
    // Six touches give three reports. The two over the palette are silent, and lifting the finger
    // on (1, 2) adds nothing to the move that reached it. Coming back onto the map counts as a
    // drag, not as a new press.
    EXPECT_EQ(reports, (std::vector<Report>{{{2, 2}, true}, {{2, 3}, false}, {{1, 2}, false}}));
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
    // The gesture begins four pixels inside the counters' corner and only then moves onto the map.
    // Where it began decides whether it may paint.
    Touch(eng::TouchPhase::Began, {r.x + 4, r.y + 4});
    Touch(eng::TouchPhase::Moved, ScreenOf({2, 2}));
    Touch(eng::TouchPhase::Ended, ScreenOf({2, 2}));
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL);
}

}  // namespace
}  // namespace tg::testing
