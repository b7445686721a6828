// Undo and redo of every edit, the rectangle and the flood fill, and their shortcuts.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/EditorCounter.h"
#include "editor/MockEditorEntity.h"
#include "engine/Input.h"
#include "engine/Scene.h"

namespace tg::testing {
namespace {

// Rows top first, so (1, 3) is the hero, (3, 3) the diamond and (3, 1) the exit: one of each,
// which is why the counters must return to 1, 1, 1 after undoing.
const std::vector<std::string> kLoaded{"#######", "#@-*--#", "#-..--#", "#--&.-#", "#######"};

class EditHistoryTest : public EditorTest {
protected:
    // The file has to be there before the editor opens, because the slot is opened as a saved one
    // and not as a new one.
    LevelEditorController& OpenLoaded() {
        WriteSlot(0, Text(kLoaded));
        return OpenEditor(0, false);
    }
    // The keys go down together, so a chord is seen within one frame. The second frame lets the
    // release be seen, so that the next call counts as a fresh press.
    void Keys(std::initializer_list<eng::Key> keys) {
        for (eng::Key k : keys) eng::Input::SetKey(k, true);
        Frame();
        for (eng::Key k : keys) eng::Input::SetKey(k, false);
        Frame();
    }
};

// Four strokes with four different tools must make exactly four steps, however many cells each one
// touched.
TEST_F(EditHistoryTest, UndoTakesPaintEraseRectangleAndFillBackToTheLoadedLevelAndRedoReplaysThem) {
    LevelEditorController& c = OpenLoaded();
    const TilesAndEntities& k = Cat();
    PickEntity(k.Boulder);
    Stroke({{1, 2}, {2, 2}, {4, 2}});  // a drag: one step
    PickTool(eTool::ERASER);
    Stroke({{5, 1}});
    PickTile(k.WallTile);
    PickTool(eTool::RECTANGLE);
    Stroke({{1, 1}, {3, 2}, {2, 1}});  // the rectangle follows the pointer: (1, 1) to (2, 1) stays
    PickEntity(k.ExtraDiamond);
    PickTool(eTool::FLOOD_FILL);
    Stroke({{5, 3}});  // the earth joined to (5, 3)
    // The fill takes (5, 3), (4, 3) and (5, 2). It stops at the boulder on (4, 2), the erased (5,
    // 1) and the diamond on (3, 3), so the earth on (2, 3) stays.
    const std::vector<std::string> edited{"#######", "#@-*++#", "#OO.O+#", "###&. #", "#######"};
    ASSERT_EQ(c.LevelToLines(), edited);

    // Bounded, so that a history that never runs out fails instead of spinning.
    int undone = 0;
    for (; undone < 10 && c.CanUndo(); ++undone) edit.undoButton->Press();
    EXPECT_EQ(undone, 4);
    EXPECT_FALSE(c.CanUndo());
    EXPECT_EQ(c.LevelToLines(), kLoaded);
    EXPECT_EQ(std::vector<int>({c._HeroCounter->Value(), c._ExitCounter->Value(), c._DiamondsCounter->Value()}),
              std::vector<int>({1, 1, 1}));
    c.SaveLevel();
    EXPECT_EQ(ReadFile(SlotPath(0)), Text(kLoaded)) << "byte for byte";
    EXPECT_FALSE(edit.undoButton->Interactable());

    int redone = 0;
    for (; redone < 10 && c.CanRedo(); ++redone) edit.redoButton->Press();
    EXPECT_EQ(redone, 4);
    EXPECT_EQ(c.LevelToLines(), edited);
    // Redo creates the entities again; a mock object left over from an earlier state would make
    // the scene hold more than the level counts.
    EXPECT_EQ(scene().FindObjectsOfType<MockEditorEntity>().size(), c.EntityCount());

    // This takes back the fill. The stroke after it puts earth on the empty space at (4, 1), a
    // real change, which is what clears the redo list.
    edit.undoButton->Press();
    EXPECT_TRUE(c.CanRedo());
    PickTile(k.EarthTile);
    Stroke({{4, 1}});
    EXPECT_FALSE(c.CanRedo()) << "a new edit drops what was undone";
    EXPECT_FALSE(edit.redoButton->Interactable());
}

// The strokes walk over the 15 inner cells, and as 15 is odd, each later pass puts the other tile
// on every cell. Five strokes of the first pass put earth on earth and make no step, so 65 steps
// remain to be undone; the surplus Undo() calls meet an empty history and must do nothing.
TEST_F(EditHistoryTest, AtLeastSixtyFourStepsAreKept) {
    LevelEditorController& c = OpenLoaded();
    for (int i = 0; i < 70; ++i) {
        PickTile(i % 2 ? Cat().EarthTile : Cat().WallTile);
        Stroke({{1 + i % 5, 1 + (i / 5) % 3}});
    }
    for (int i = 0; i < 70; ++i) c.Undo();
    EXPECT_EQ(c.LevelToLines(), kLoaded);
}

// Earth is the brush selected on opening, so the first stroke repaints what is already there.
TEST_F(EditHistoryTest, ATouchThatChangesNothingIsNoStep) {
    LevelEditorController& c = OpenLoaded();
    Stroke({{2, 3}, {4, 3}});  // earth on earth
    PickTool(eTool::FLOOD_FILL);
    Stroke({{2, 3}});  // earth fill on earth
    PickTool(eTool::ZOOM_IN);
    Stroke({{2, 3}});
    EXPECT_FALSE(c.CanUndo());
}

TEST_F(EditHistoryTest, FillStaysInsideTheLevelAndStopsAtOtherCells) {
    LevelEditorController& c = OpenLoaded();
    PickTool(eTool::ERASER);
    // The fill keeps the brush chosen before it, here the eraser. Cells join by their sides, not
    // by corners: (1, 1), (2, 1) and (1, 2) go, while the earth on (2, 3), diagonal to (1, 2),
    // stays.
    PickTool(eTool::FLOOD_FILL);
    Stroke({{1, 1}});  // the earth joined to (1, 1), and no other
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"#######", "#@-*--#", "# ..--#", "#  &.-#", "#######"}));
    Stroke({{9, 9}});  // outside the level: nothing
    PickTile(Cat().EarthTile);
    PickTool(eTool::FLOOD_FILL);
    Stroke({{0, 0}});  // the walls all round, not the walls' neighbours
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"-------", "-@-*---", "- ..---", "-  &.--", "-------"}));
    EXPECT_TRUE(c.CanUndo());
}

TEST_F(EditHistoryTest, ShortcutsUndoRedoAndShowTheEntityPanels) {
    LevelEditorController& c = OpenLoaded();
    // The selected earth goes onto the empty space at (4, 1), so the painted level differs from
    // the loaded one and each shortcut has something to show.
    Stroke({{4, 1}});
    const std::vector<std::string> painted = c.LevelToLines();
    Keys({eng::Key::LeftCtrl, eng::Key::Z});
    EXPECT_EQ(c.LevelToLines(), kLoaded);
    Keys({eng::Key::RightCtrl, eng::Key::LeftShift, eng::Key::Z});
    EXPECT_EQ(c.LevelToLines(), painted);
    Keys({eng::Key::LeftCtrl, eng::Key::Z});
    Keys({eng::Key::LeftCtrl, eng::Key::Y});
    EXPECT_EQ(c.LevelToLines(), painted);
    Keys({eng::Key::Z});  // without Ctrl: nothing
    EXPECT_EQ(c.LevelToLines(), painted);

    // The first panel is open at the start, so its key comes last and every press has to change
    // which panel shows.
    const eng::Key panels[] = {eng::Key::Num3, eng::Key::Num2, eng::Key::Num4, eng::Key::Num1};
    const int shown[] = {2, 1, 3, 0};
    for (int i = 0; i < 4; ++i) {
        Keys({panels[i]});
        for (int p = 0; p < 4; ++p) EXPECT_EQ(c._EntitiesGroups[p]->ActiveSelf(), p == shown[i]) << i << " " << p;
    }
    EXPECT_NE(c.SelectedButton(), nullptr) << "a panel key keeps the brush";
}

}  // namespace
}  // namespace tg::testing
