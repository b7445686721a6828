// The editing screen: opening a slot, painting, the counters, the zoom, saving, deleting and
// playing.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/EditorCounter.h"
#include "editor/LevelSlotButton.h"
#include "editor/MapTouchZone.h"
#include "editor/MockEditorEntity.h"
#include "engine/Camera.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levels/LevelsPack.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "support/CountingDisk.h"
#include "support/FaultyDisk.h"
#include "world/TilesAndEntities.h"

namespace tg::testing {
namespace {

// Only the writing of data fails; everything else is the real disk's behaviour.
class FailingDisk : public eng::DiskFileSystem {
protected:
    bool WriteChunk(int, const char*, size_t) override { return false; }
};

// Most tests open a slot, act through the palette or the controller, and compare the map's text,
// the counters or the slot file. A new slot starts as 4 by 5 cells of walls around earth, with the
// hero on (1, 1) and the exit on (2, 3).
class LevelEditorTest : public EditorTest {
protected:
    // The order is heroes, exits, diamonds, extra diamonds; the expected lists in the tests below
    // rely on it.
    std::vector<int> Counts() {
        const LevelEditorController& c = *edit.controller;
        return {c._HeroCounter->Value(), c._ExitCounter->Value(), c._DiamondsCounter->Value(),
                c._ExtraDiamondsCounter->Value()};
    }
    // Counts the objects in the scene, not the controller's own record, so that comparing it with
    // EntityCount() shows a mock that was replaced but left behind.
    size_t MockObjects() { return scene().FindObjectsOfType<MockEditorEntity>().size(); }
    eng::Vec3 CameraAt() { return edit.camera->transform().Position(); }
};

TEST_F(LevelEditorTest, ANewSlotOpensOnTheDefaultLevelWithEarthSelectedAndTheCameraOnTheHero) {
    LevelEditorController& c = OpenEditor(2, true);
    // Slots count from 0 and titles from 1, so slot 2 is called level 3.
    EXPECT_EQ(c._LevelTitle->text, "USER LEVEL 3");
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL);
    EXPECT_FALSE(std::filesystem::exists(SlotPath(2))) << "nothing is written before a save";

    auto* earth = dynamic_cast<TileButton*>(c.SelectedButton());
    ASSERT_NE(earth, nullptr);
    EXPECT_EQ(earth->Tile(), &Cat().EarthTile);
    // The sum runs over all three palettes, because choosing a button in one must deselect those
    // in the others.
    int selected = 0;
    for (auto* b : c.TileButtons()) selected += b->IsSelected();
    for (auto* b : c.EntityButtons()) selected += b->IsSelected();
    for (auto* b : c.ToolButtons()) selected += b->IsSelected();
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(earth->_IsSelectedGraphic->ActiveSelf());
    EXPECT_EQ(c.TileButtons().size(), 4u);
    EXPECT_EQ(c.EntityButtons().size(), tg::TilesAndEntities::TemplateNames().size()) << "one per template";

    ASSERT_EQ(c._EntitiesGroups.size(), 4u);
    EXPECT_TRUE(c._EntitiesGroups[0]->ActiveSelf());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(c._EntitiesGroups[i]->ActiveSelf()) << i;

    EXPECT_EQ(edit.cameraFollow->Target(), c._CamTargetDummy);
    // One frame after opening, the camera is already exactly on the hero, without a glide from
    // somewhere else.
    EXPECT_EQ(CameraAt().x, 1);
    EXPECT_EQ(CameraAt().y, 1);

    EXPECT_EQ(Counts(), (std::vector<int>{1, 1, 0, 0}));
    EXPECT_FALSE(c.CheckLevelValid()) << "the default level has no diamond yet";
    EXPECT_EQ(c._PlayProblemText->text, "needs at least 1 diamond, has 0");
    EXPECT_EQ(c._PlayButtonState->color, data.LevelInvalidColor);
    // One mock for the hero and one for the exit; tiles have none.
    ASSERT_EQ(MockObjects(), 2u);
    const MockEditorEntity* hero = c.FindEntityOfType(Cat().Hero);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->SpriteRenderer()->sprite, Cat().Hero.Sprite);
    EXPECT_EQ(hero->transform().Position(), eng::Vec3(1, 1, 0));
}

TEST_F(LevelEditorTest, ASavedSlotOpensItsFileAndALevelWithoutHeroLooksAtCellZero) {
    // The row in the middle holds a diamond and an exit but no hero, so there is nothing to centre
    // on and the view falls back to (0, 0).
    WriteSlot(1, "####\n#*&#\n####\n");
    LevelEditorController& c = OpenEditor(1, false);
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"####", "#*&#", "####"}));
    EXPECT_EQ(c._LevelTitle->text, "USER LEVEL 2");
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 1, 0}));
    EXPECT_EQ(c._PlayProblemText->text, "needs 1 hero, has 0");
    EXPECT_EQ(CameraAt().x, 0);
    EXPECT_EQ(CameraAt().y, 0);
}

// The steps build on one another in one open level. Each replaces something whose counter must go
// down as the new one goes up: the exit painted on (2, 2) takes the diamonds from 1 to 0 and
// brings the exits from 0 back to 1.
TEST_F(LevelEditorTest, TilesPaintedOverEntitiesAndEntitiesOverEntitiesKeepTheCountersRight) {
    LevelEditorController& c = OpenEditor(0, true);
    const TilesAndEntities& k = Cat();
    struct Step {
        const GameTile* tile;          // picked tile, or
        const EntityTemplate* entity;  // picked entity
        eng::Vec2i cell;
        std::vector<int> counts;  // heroes, exits, diamonds, extra diamonds
        std::string problem;
    } steps[] = {
        {nullptr, &k.Diamond, {2, 2}, {1, 1, 1, 0}, ""},                               // on earth
        {&k.WallTile, nullptr, {2, 3}, {1, 0, 1, 0}, "needs at least 1 exit, has 0"},  // over the exit
        {nullptr, &k.Exit, {2, 2}, {1, 1, 0, 0}, "needs at least 1 diamond, has 0"},   // over the diamond
        {nullptr, &k.ExtraDiamond, {1, 3}, {1, 1, 0, 1}, "needs at least 1 diamond, has 0"},
        {nullptr, &k.Diamond, {1, 2}, {1, 1, 1, 1}, ""},
        {nullptr, &k.Hero, {2, 1}, {2, 1, 1, 1}, "needs 1 hero, has 2"},
        {&k.VoidTile, nullptr, {1, 1}, {1, 1, 1, 1}, ""},  // a tile over the first hero
    };
    for (const Step& s : steps) {
        // Each step sets either a tile or an entity, and the one left null is also what the checks
        // below expect.
        if (s.tile) PickTile(*s.tile);
        if (s.entity) PickEntity(*s.entity);
        Stroke({s.cell});
        SCOPED_TRACE(s.tile ? "tile" : s.entity->Name);
        EXPECT_EQ(Counts(), s.counts);
        EXPECT_EQ(c._PlayProblemText->text, s.problem);
        EXPECT_EQ(c.CheckLevelValid(), s.problem.empty());
        // For a tile step the expected entity is null, so this also checks that the tile removed
        // whatever stood there.
        EXPECT_EQ(c.EntityAt(s.cell), s.entity);
        EXPECT_EQ(c.TileAt(s.cell), s.tile ? s.tile : &k.VoidTile) << "an entity stands on the empty tile";
        EXPECT_EQ(MockObjects(), c.EntityCount()) << "replaced mock entities are gone";
    }
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"####", "#+##", "#*&#", "#.@#", "####"}));
    // The extra diamond and the green ant take their template sprite's own colour.
    PickTool(eTool::ENTITIES_GROUP_2);
    // The tool for the second group shows the panel with index 1.
    EXPECT_TRUE(c._EntitiesGroups[1]->ActiveSelf());
    PickEntity(k.MonsterAntWorkerGreen);
    Stroke({{2, 2}});
    for (const EntityTemplate* t : {&k.ExtraDiamond, &k.MonsterAntWorkerGreen}) {
        const MockEditorEntity* mock = c.FindEntityOfType(*t);
        ASSERT_NE(mock, nullptr) << t->Name;
        EXPECT_EQ(mock->SpriteRenderer()->sprite, t->Sprite);
        EXPECT_EQ(mock->SpriteRenderer()->color, eng::Color::White());
    }
}

// A second hero is added and the diamond is still lacking, so two rules are broken at once and
// both messages must appear, hero first, on lines of their own. The check comes before any effect
// of playing: no file, no event, no lines in the play state and no scene change.
TEST_F(LevelEditorTest, AnInvalidLevelIsNotPlayed) {
    LevelEditorController& c = OpenEditor(0, true);
    PickEntity(Cat().Hero);
    Stroke({{2, 1}});
    edit.playButton->Press();
    EXPECT_TRUE(scenes.loaded.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(play.Lines.empty());
    EXPECT_FALSE(std::filesystem::exists(SlotPath(0)));
    EXPECT_EQ(c._PlayProblemText->text, "needs 1 hero, has 2\nneeds at least 1 diamond, has 0");
    EXPECT_TRUE(c._PlayProblemText->gameObject().ActiveSelf());
}

// The saved text covers just the box around the cells still in use. With the top row and left
// column erased, it starts at (1, 0), so the hero on (1, 1) becomes the first character of its
// row. The erased (1, 2) lies inside that box and has to stay as a space, or the rest of its row
// would shift left.
TEST_F(LevelEditorTest, ErasingTheEdgeShrinksTheSavedLevelAndAnErasedInsideCellIsSavedEmpty) {
    LevelEditorController& c = OpenEditor(0, true);
    PickTool(eTool::ERASER);
    Stroke({{0, 4}, {1, 4}, {2, 4}, {3, 4}});  // the top row
    Stroke({{0, 0}, {0, 1}, {0, 2}, {0, 3}});  // the left column
    Stroke({{1, 2}});                          // inside
    edit.exitButton->Press();
    EXPECT_EQ(ReadFile(SlotPath(0)), "-&#\n -#\n@-#\n###\n");
    EXPECT_FALSE(UserLevels::IsCurrentSlotNewlyCreatedLevel);
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"editor - menu"}));
    // The screen is still up because the scene change was merely recorded, and the level in memory
    // agrees with the file.
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"-&#", " -#", "@-#", "###"}));
}

TEST_F(LevelEditorTest, PaintingOutsideTheLevelGrowsIt) {
    LevelEditorController& c = OpenEditor(0, true);
    Stroke({{5, 2}, {5, 1}});  // earth is selected
    // Two cells at x 5 widen every row to six characters; column 4 and the untouched ends are
    // filled with spaces.
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"####  ", "#-&#  ", "#--# -", "#@-# -", "####  "}));
    PickEntity(Cat().Diamond);
    Stroke({{-1, -1}});
    // Cells may be negative. The diamond on (-1, -1) adds a row below and a column to the left, so
    // the last row is the diamond and six spaces, for x -1 to 5.
    EXPECT_EQ(c.LevelToLines().back(), "*      ");
    EXPECT_EQ(c.TileAt({-1, -1}), &Cat().VoidTile);
}

// Zooming answers a press and not a drag, or holding the button down would zoom on with every cell
// crossed.
TEST_F(LevelEditorTest, ZoomToolsStopAtTheLimitsAndDoNothingWhileDragging) {
    LevelEditorController& c = OpenEditor(0, true);
    OrthoCameraScaler& zoom = *edit.cameraScaler;
    ASSERT_FLOAT_EQ(zoom.Zoom(), 1);
    PickTool(eTool::ZOOM_IN);
    c.OnMapTouched({3, 2}, true);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1.2f);
    EXPECT_EQ(c._CamTargetDummy->Position(), eng::Vec3(3, 2, 0)) << "the view centres on the touched cell";
    c.OnMapTouched({4, 2}, false);
    EXPECT_FLOAT_EQ(zoom.Zoom(), 1.2f) << "a drag does not zoom";
    // Ten steps are more than it takes to reach the limit, so the zoom must be held at exactly the
    // maximum.
    for (int i = 0; i < 10; ++i) c.OnMapTouched({0, 0}, true);
    EXPECT_FLOAT_EQ(zoom.Zoom(), c._ZoomMax);
    PickTool(eTool::ZOOM_OUT);
    // At the maximum there is room to zoom out, so an unchanged value proves that the drag was
    // ignored rather than stopped by a limit.
    c.OnMapTouched({0, 0}, false);
    EXPECT_FLOAT_EQ(zoom.Zoom(), c._ZoomMax);
    for (int i = 0; i < 20; ++i) c.OnMapTouched({0, 0}, true);
    EXPECT_FLOAT_EQ(zoom.Zoom(), c._ZoomMin);
    // The camera size is divided by the zoom: a smaller zoom shows more of the level.
    EXPECT_FLOAT_EQ(edit.camera->orthographicSize, zoom.ScaledCamSize() / c._ZoomMin);

    PickTool(eTool::MOVE_CAMERA);
    const eng::Vec3 before = c._CamTargetDummy->Position();
    c.OnMapTouched({7, -3}, false);
    EXPECT_EQ(c._CamTargetDummy->Position(), before) << "the move tool drags the view, it does not jump to a cell";
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL) << "the view tools change no cell";
    // View tools add no undo step either, so Undo takes back the last edit and not a look around.
    EXPECT_FALSE(c.CanUndo());
}

// The wheel must keep the world point under the pointer in place, so the zoom has to move the
// camera as well. The pointer is off the middle on purpose: at the centre, a zoom without that
// move would pass too.
TEST_F(LevelEditorTest, TheWheelZoomsAboutThePointerAndTheRightButtonDragsTheView) {
    LevelEditorController& c = OpenEditor(0, true);
    const eng::Vec2 pointer{900, 500};  // over the map, right of the middle
    // The pointer has to move over the map before it counts as there.
    eng::Input::SetMousePosition({640, 360});
    Frame();
    eng::Input::SetMousePosition(pointer);
    Frame();
    ASSERT_TRUE(edit.touchZone->IsHoverMe());
    // Taken before the wheel turns, to be compared with the point under the same pixel afterwards.
    const eng::Vec3 before = edit.camera->ScreenToWorld({pointer.x, pointer.y, 0});
    eng::Input::AddMouseWheel(2);
    Frame();
    // Two notches in one frame count as two steps.
    EXPECT_FLOAT_EQ(edit.cameraScaler->Zoom(), 1 + 2 * c._ZoomStep);
    const eng::Vec3 after = edit.camera->ScreenToWorld({pointer.x, pointer.y, 0});
    EXPECT_NEAR(after.x, before.x, 1e-4);
    EXPECT_NEAR(after.y, before.y, 1e-4);
    for (int i = 0; i < 10; ++i) {
        eng::Input::AddMouseWheel(-1);
        Frame();
    }
    EXPECT_FLOAT_EQ(edit.cameraScaler->Zoom(), c._ZoomMin);

    const eng::Vec3 start = CameraAt();
    // Read after the zoom has settled, since the number of pixels in a unit changes with it.
    const float ppu = edit.camera->PixelsPerUnit();
    eng::Input::SetMouseButton(eng::MouseButton::Right, true);
    // The button goes down a frame before the pointer moves, so that the drag starts from the old
    // position. The pointer then goes two units right and one down, and the camera moves two left
    // and one up.
    Frame();
    eng::Input::SetMousePosition({pointer.x + 2 * ppu, pointer.y - ppu});
    Frame();
    eng::Input::SetMouseButton(eng::MouseButton::Right, false);
    Frame();
    EXPECT_NEAR(CameraAt().x, start.x - 2, 1e-4) << "the world follows the pointer";
    EXPECT_NEAR(CameraAt().y, start.y + 1, 1e-4);
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL);
}

// Both notices mean that the program may not come back, so a slot not yet written must reach the
// disk at once, even without an edit.
TEST_F(LevelEditorTest, GoingToTheBackgroundOrToAnotherWindowSavesANewSlot) {
    struct Case {
        const char* what;
        std::function<void(bool away)> send;
        const char* line;
    } cases[] = {
        {"background", [this](bool away) { engine->NotifyApplicationPause(away); },
         "user exits/pause from editor screen, force save"},
        {"focus", [this](bool away) { engine->NotifyApplicationFocus(!away); },
         "the editor window lost the focus, saving"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // Both rows use slot 4; without removing the file, the second would pass on the first
        // one's save.
        std::filesystem::remove(SlotPath(4));
        OpenEditor(4, true);
        eng::LogCapture log;
        k.send(true);
        EXPECT_EQ(ReadFile(SlotPath(4)), Text(UserLevels::DEFAULT_NEW_LEVEL));
        EXPECT_FALSE(UserLevels::IsCurrentSlotNewlyCreatedLevel);
        EXPECT_TRUE(log.Contains(eng::LogLevel::Info, k.line));
        // Counting the lines catches a second save on the return, whichever message it would log.
        const size_t lines = log.Lines().size();
        k.send(false);
        EXPECT_EQ(log.Lines().size(), lines) << "nothing happens on the way back";
    }
}

// The delay runs from the first unsaved edit. The checks look five frames before and five after
// it, which leaves room for rounding when the seconds are turned into frames of 0.02.
TEST_F(LevelEditorTest, EachEditIsSavedAFewSecondsLaterOneSaveAStroke) {
    auto disk = std::make_shared<tgtest::CountingDisk>();
    eng::Files::SetFileSystem(disk);
    LevelEditorController& c = OpenEditor(6, true);
    const int steps = static_cast<int>(c._AutosaveSeconds / 0.02);
    Stroke({{1, 1}, {2, 1}, {2, 2}, {2, 3}});  // earth over the hero and the exit, one stroke
    EXPECT_TRUE(c.HasUnsavedEdit());
    Frame(steps - 5);
    EXPECT_EQ(disk->writes, 0) << "too soon";
    Frame(10);
    EXPECT_EQ(disk->writes, 1);
    EXPECT_FALSE(c.HasUnsavedEdit());
    EXPECT_EQ(ReadFile(SlotPath(6)), Text({"####", "#--#", "#--#", "#--#", "####"}));
    EXPECT_FALSE(UserLevels::IsCurrentSlotNewlyCreatedLevel);

    // Strokes that follow each other are saved together, the first of them setting the time.
    Stroke({{1, 1}});  // earth again: no change, no save
    // A touch that changes nothing must not start the delay, so a full wait brings no second
    // write.
    Frame(steps + 5);
    EXPECT_EQ(disk->writes, 1);
    PickEntity(Cat().Diamond);
    Stroke({{1, 1}});
    // Half the delay passes, then the undo, then the other half and a little more. If the undo
    // started the delay again, nothing would have been written yet. The file shows the level
    // without the diamond, so one write covers both edits.
    Frame(steps / 2);
    c.Undo();
    Frame(steps / 2 + 5);
    EXPECT_EQ(disk->writes, 2);
    EXPECT_EQ(ReadFile(SlotPath(6)), Text({"####", "#--#", "#--#", "#--#", "####"}));
    // Redo counts as an edit of its own and is saved after its own delay.
    c.Redo();
    Frame(steps + 5);
    EXPECT_EQ(disk->writes, 3);
    EXPECT_EQ(ReadFile(SlotPath(6)), Text({"####", "#--#", "#--#", "#*-#", "####"}));

    // Leaving saves at once and leaves nothing waiting.
    Stroke({{2, 2}});
    edit.exitButton->Press();
    EXPECT_EQ(disk->writes, 4);
    // Leaving has to cancel the pending autosave; a fifth write here would mean that it still
    // fired.
    Frame(steps + 5);
    EXPECT_EQ(disk->writes, 4);
}

TEST_F(LevelEditorTest, ClosingTheProgramSavesButLeavingTheScreenDoesNotSaveTwice) {
    OpenEditor(3, true);
    engine->Quit();
    // Destroying the engine takes the scene with it, so from here on the test looks at the disk
    // alone and leaves the pointers in `edit` untouched.
    engine.reset();  // the engine goes down as the window closes
    EXPECT_EQ(ReadFile(SlotPath(3)), Text(UserLevels::DEFAULT_NEW_LEVEL));

    StartEngine();
    // The file written above is opened as a saved slot, so there is something to delete.
    LevelEditorController& c = OpenEditor(3, false);
    // Deleting must also switch off the save made on closing, or shutting down would write the
    // level back.
    c.OnDeleteConfirm();
    engine->Quit();
    engine.reset();
    EXPECT_FALSE(std::filesystem::exists(SlotPath(3))) << "a deleted level stays deleted";
}

// Cancel, Esc and confirm are tried in turn on one saved level. The first two close the dialog and
// keep the file; the third deletes it and goes to the menu.
TEST_F(LevelEditorTest, DeleteAsksFirstAndCancelKeepsTheLevel) {
    WriteSlot(0, Text(UserLevels::DEFAULT_NEW_LEVEL));
    LevelEditorController& c = OpenEditor(0, false);
    EXPECT_FALSE(edit.deleteDialog->ActiveSelf());
    PickTool(eTool::DELETE_LEVEL);
    EXPECT_TRUE(edit.deleteDialog->ActiveSelf());
    Stroke({{2, 2}});
    EXPECT_EQ(c.TileAt({2, 2}), &Cat().EarthTile) << "the map takes no touch while the dialog asks";

    edit.deleteCancelButton->Press();
    EXPECT_FALSE(edit.deleteDialog->ActiveSelf());
    // Cancel leaves nothing selected, so the delete tool doesn't stay active and the next touch on
    // the map does nothing.
    EXPECT_EQ(c.SelectedButton(), nullptr);
    for (auto* b : c.ToolButtons()) EXPECT_FALSE(b->IsSelected());
    Stroke({{2, 2}});
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL) << "with nothing selected a touch does nothing";
    EXPECT_TRUE(std::filesystem::exists(SlotPath(0)));
    EXPECT_TRUE(scenes.loaded.empty());

    // Esc keeps the level too.
    PickTool(eTool::DELETE_LEVEL);
    eng::Input::SetKey(eng::Key::Escape, true);
    Frame();
    eng::Input::SetKey(eng::Key::Escape, false);
    EXPECT_FALSE(edit.deleteDialog->ActiveSelf());
    EXPECT_TRUE(scenes.loaded.empty());

    PickTool(eTool::DELETE_LEVEL);
    edit.deleteConfirmButton->Press();
    EXPECT_FALSE(edit.deleteDialog->ActiveSelf());
    EXPECT_EQ(c.SelectedButton(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(SlotPath(0)));
    // Exactly one scene change in the whole test: neither cancel nor Esc asked for one.
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"editor - menu"}));
}

// The play state is first filled with leftovers from another kind of run, so any field that Play
// forgets to set would show up below.
TEST_F(LevelEditorTest, PlaySavesTheLevelAndSetsUpAUserLevelRun) {
    LevelEditorController& c = OpenEditor(5, true);
    // The play state keeps this address, so the pack must live until Play has replaced it with
    // null.
    LevelsPack earlier;
    play.Pack = &earlier;  // left over from an earlier run
    play.KeepDiamondsCollected = 7;
    play.StartBonusType = RewardBonusType::LIFE;
    play.StartBonusAmount = 2;
    play.AdventureSeedAsString = "42";
    play.AdventureSize = LevelSize::LARGE;
    play.Hiscore = 9;
    play.UsedRewardedVideoLastChance = true;
    PickEntity(Cat().Diamond);
    Stroke({{2, 2}});
    edit.playButton->Press();

    const std::vector<std::string> lines{"####", "#-&#", "#-*#", "#@-#", "####"};
    EXPECT_EQ(ReadFile(SlotPath(5)), Text(lines));
    EXPECT_EQ(play.Mode, PlayMode::USER_LEVEL);
    EXPECT_EQ(play.Pack, nullptr);
    EXPECT_EQ(play.LevelSlot, 5);
    EXPECT_EQ(play.Lines, lines);
    EXPECT_EQ(play.Lives, 1);
    EXPECT_EQ(play.Timer, 60);
    EXPECT_EQ(play.KeepDiamondsCollected, 0);
    EXPECT_EQ(play.StartBonusType, RewardBonusType::NONE);
    EXPECT_EQ(play.StartBonusAmount, 0);
    EXPECT_EQ(play.AdventureSeedAsString, "");
    EXPECT_EQ(play.AdventureSize, LevelSize::TINY);
    EXPECT_TRUE(play.IsFirstTry);
    EXPECT_EQ(play.Hiscore, 0);
    EXPECT_FALSE(play.UsedRewardedVideoLastChance);
    EXPECT_EQ(play.LevelTitle(), "USER LEVEL 6");
    // The event carries the slot number, 5, while the title counts from one and says 6.
    EXPECT_EQ(analytics.events, (std::vector<std::string>{"e_play_user_level_5"}));
    EXPECT_EQ(scenes.loaded, (std::vector<std::string>{"play"}));
    EXPECT_EQ(c._LivesPerLevel, data.LivesPerLevel);
}

TEST_F(LevelEditorTest, AnUnreadableSlotFileOpensTheDefaultLevelAndIsKeptAsideBeforeTheFirstSave) {
    // The length is given because the text holds a zero byte: without it the string would end
    // after the first two bytes.
    const std::string garbage("\xff\xfe\x00 not a level\n", 16);
    WriteSlot(1, garbage);
    eng::LogCapture log;
    LevelEditorController& c = OpenEditor(1, false);
    EXPECT_EQ(c.LevelToLines(), UserLevels::DEFAULT_NEW_LEVEL);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "error while loading user level : "));
    // The damaged file is left alone until a save would replace it. Just looking at a slot must
    // not rename or overwrite anything.
    EXPECT_EQ(ReadFile(SlotPath(1)), garbage) << "opening alone changes nothing on disk";
    EXPECT_FALSE(std::filesystem::exists(SlotPath(1) + ".bad"));

    edit.exitButton->Press();
    // Leaving saves, and the old bytes are first put under the name ending in ".bad", so what the
    // player had can still be recovered.
    EXPECT_EQ(ReadFile(SlotPath(1) + ".bad"), garbage);
    EXPECT_EQ(ReadFile(SlotPath(1)), Text(UserLevels::DEFAULT_NEW_LEVEL));
}

// No text is a valid level with no cells, unlike text that can't be read: the default level
// doesn't step in and no ".bad" copy is made.
TEST_F(LevelEditorTest, AnEmptySlotFileIsAnEmptyLevel) {
    WriteSlot(2, "");
    LevelEditorController& c = OpenEditor(2, false);
    EXPECT_TRUE(c.LevelToLines().empty());
    EXPECT_EQ(Counts(), (std::vector<int>{0, 0, 0, 0}));
    Stroke({{3, 3}});
    // The box around the used cells is a single cell, wherever on the map it was painted.
    EXPECT_EQ(c.LevelToLines(), (std::vector<std::string>{"-"}));
    EXPECT_FALSE(std::filesystem::exists(SlotPath(2) + ".bad"));
}

TEST_F(LevelEditorTest, ALevelWhoseSaveFailedComesBackPaintedAndIsWrittenOnceTheDiskTakesIt) {
    auto disk = std::make_shared<tgtest::FaultyDisk>();
    disk->refuseWritesWith = ENOSPC;
    eng::Files::SetFileSystem(disk);
    LevelEditorController& c = OpenEditor(2, true);
    PickEntity(Cat().Diamond);
    Stroke({{2, 2}});
    // The exit goes on although the save fails: the level stays in memory, and the trouble is
    // noted once for the player to be told.
    edit.exitButton->Press();
    EXPECT_FALSE(std::filesystem::exists(SlotPath(2)));
    EXPECT_EQ(eng::SaveTroubles::TakeNew(), std::vector{eng::SaveTroubles::Cause::DISK_FULL});
    // Copied now, because opening the menu replaces this screen and `c` must not be used after
    // that.
    const std::vector<std::string> painted = c.LevelToLines();

    // The slot menu shows it used, and the editor opens it as it was painted.
    OpenMenu();
    EXPECT_EQ(scene().Find("slot_2", true)->GetComponent<LevelSlotButton>()->Status(), LevelSlotButton::eStatus::USED);
    // Opened as a saved slot although no file exists, so the level can come only from the copy
    // kept in memory.
    LevelEditorController& again = OpenEditor(2, false);
    EXPECT_EQ(again.LevelToLines(), painted);
    EXPECT_EQ(again.EntityAt({2, 2}), &Cat().Diamond);

    disk->refuseWritesWith = 0;
    PickEntity(Cat().Boulder);
    Stroke({{1, 2}});
    // Once the disk accepts the write, the file holds the earlier painting and the new boulder,
    // and the copy in memory is dropped.
    again.SaveLevel();
    EXPECT_EQ(ReadFile(SlotPath(2)), Text(again.LevelToLines()));
    EXPECT_FALSE(UserLevels::HasUnsaved());
}

// A save that breaks off while writing must leave the old file whole, hero included, instead of a
// half-written level.
TEST_F(LevelEditorTest, AFailedSaveIsLoggedAndKeepsThePreviousFile) {
    WriteSlot(0, Text(UserLevels::DEFAULT_NEW_LEVEL));
    LevelEditorController& c = OpenEditor(0, false);
    Stroke({{1, 1}});  // earth over the hero
    // The disk is swapped after opening and painting, so that the save is the one thing that meets
    // the failure.
    eng::Files::SetFileSystem(std::make_shared<FailingDisk>());
    eng::LogCapture log;
    c.SaveLevel();
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "error while saving user level : "));
    eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
    EXPECT_EQ(ReadFile(SlotPath(0)), Text(UserLevels::DEFAULT_NEW_LEVEL));
    EXPECT_FALSE(UserLevels::IsCurrentSlotNewlyCreatedLevel);
}

}  // namespace
}  // namespace tg::testing
