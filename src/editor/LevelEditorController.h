#pragma once
// The "editor - edit" screen's controller: loads the slot's level into a tile map and mock
// entities, paints with the selected tile, entity or tool where the map is touched, counts
// heroes, exits and diamonds to judge whether the level can be played, saves it, hands it to
// the play screen and deletes it on request. Code by topic: LevelEditorController.cpp (the
// palette, painting, counters, loading and saving), LevelEditorShapes.cpp (rectangle, flood
// fill, undo and redo), LevelEditorView.cpp (zoom, camera, the desktop mouse).
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "editor/EditHistory.h"
#include "editor/EditorContext.h"
#include "editor/ToolButton.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "presentation/NodeRef.h"
#include "world/TextLevelParser.h"

namespace eng {
class GameObject;
class TileMap;
class Transform;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class BaseEditorButton;
class EditorCounter;
class EntityButton;
class GameTile;
class MapTouchZone;
class MockEditorEntity;
class OrthoCameraScaler;
class OrthoCameraSmoothFollow;
class TileButton;
class TilesAndEntities;

class LevelEditorController : public eng::Component {
public:
    using eTool = tg::eTool;

    // --- settings of the editing screen ---
    TilesAndEntities* _Refs = nullptr;
    TextLevelParser _Parser;  // reads and writes the level text (its catalogue: _Refs when unset)
    int32_t _LivesPerLevel = 1;
    int32_t _TimerPerLevel = 60;
    // Fills a fresh object with a mock entity (a sprite child and MockEditorEntity).
    std::function<void(eng::GameObject&)> _MockEntityTemplate;
    eng::Transform* _EntitiesRoot = nullptr;
    eng::ui::Text* _LevelTitle = nullptr;
    eng::ui::Image* _PlayButtonState = nullptr;
    eng::Color _LevelValidColor{0, 0, 0, 0};
    eng::Color _LevelInvalidColor{1, 0, 0, 1};
    MapTouchZone* _MapTouchZone = nullptr;
    EditorCounter* _DiamondsCounter = nullptr;
    EditorCounter* _ExitCounter = nullptr;
    EditorCounter* _HeroCounter = nullptr;
    EditorCounter* _ExtraDiamondsCounter = nullptr;
    float _ZoomStep = 0.2f;
    float _ZoomMin = 0.25f;
    float _ZoomMax = 2;
    float _StartZoom = 1;  // the zoom the screen opens with
    eng::Transform* _CamTargetDummy = nullptr;
    std::vector<eng::GameObject*> _EntitiesGroups;
    eng::GameObject* _ConfirmDeleteDialog = nullptr;
    // Why the level cannot be played, shown next to the play button.
    eng::ui::Text* _PlayProblemText = nullptr;
    // Clickable only while there is a step to undo or redo.
    eng::ui::Button* _UndoButton = nullptr;
    eng::ui::Button* _RedoButton = nullptr;
    size_t _UndoSteps = 100;
    // Seconds from an edit (a stroke, an undo, a redo) to the save that keeps it.
    double _AutosaveSeconds = 3;
    EditorContext Context;

    LevelEditorController();
    ~LevelEditorController() override;

    // --- engine calls ---
    void Awake() override;
    // Finds the map and the palette, selects earth, shows panel 0, loads the level, centres
    // the camera on the hero, checks the level and shows the title.
    void Start() override;
    // Ends a stroke once nothing touches the screen; the mouse wheel and the right or middle
    // button move the view; saves the level a few seconds after an edit.
    void Update() override;
    // Going to the background saves the level (a phone may end the program right after).
    void OnApplicationPause(bool paused) override;
    // So does turning to another window.
    void OnApplicationFocus(bool hasFocus) override;
    // Closing the program while editing saves too.
    void OnDestroy() override;

    // --- the palette ---
    void OnEditorButtonClicked(BaseEditorButton* btn);
    void ShowEntitiesGroupButtons(int index);
    BaseEditorButton* SelectedButton() const { return _selectedButton; }
    const std::vector<TileButton*>& TileButtons() const { return _tilesButtons; }
    const std::vector<EntityButton*>& EntityButtons() const { return _entitiesButtons; }
    const std::vector<ToolButton*>& ToolButtons() const { return _toolsButtons; }

    // --- touching the map ---
    void OnMapTouched(eng::Vec2i cell, bool isDown);
    // A second finger on the map: the first one's stroke ends, or is taken back when it began
    // just before (the two fingers landed together for a pinch).
    void OnSecondFinger(double secondsAfterFirst);
    void ExecToolOnCell(eng::Vec2i cell, eTool tool, bool isDown);
    // Sets or (null) removes the cell's tile, growing the map to hold a cell outside it.
    void SetTileAt(eng::Vec2i cell, GameTile* tile);
    // Replaces the cell's mock entity by one of tmpl, or removes it (null).
    void SetEntityAt(eng::Vec2i cell, const EntityTemplate* tmpl);
    void OnEntityAdded(MockEditorEntity& e);
    void OnEntityRemoved(MockEditorEntity& e);
    MockEditorEntity* FindEntityOfType(const EntityTemplate& tmpl) const;
    // The level as edited: the tile and the entity template of a cell (null: none).
    GameTile* TileAt(eng::Vec2i cell) const;
    const EntityTemplate* EntityAt(eng::Vec2i cell) const;
    size_t EntityCount() const { return _entitiesMap.size(); }

    // --- validity ---
    // Refreshes the four counters; playable when all are valid. Tints the play button and
    // shows what is missing.
    bool CheckLevelValid();
    // The reasons the level cannot be played, one a line; empty when it can.
    std::string PlayProblem() const;

    // --- camera ---
    void CenterCamOn(eng::Vec2i cell);
    // Zooms by delta, clamped to the limits, keeping the world point under screenPoint still.
    void ZoomAbout(eng::Vec2 screenPoint, float delta);
    // Two fingers: the world point under their midpoint before stays under it now, the zoom
    // multiplied by how much further apart they are (within the limits).
    void PinchView(eng::Vec2 midBefore, eng::Vec2 midNow, float spread);
    // The world follows a finger (the move tool): the point under from goes under to.
    void DragView(eng::Vec2 from, eng::Vec2 to);
    // The whole level in the middle of the view, as large as the zoom limits let it be.
    void BringLevelIntoView();
    // Where the camera may stand: never so far that the level leaves the view entirely (a
    // few of its cells stay in sight).
    eng::Vec3 KeptNearLevel(eng::Vec3 cameraPosition) const;
    float Zoom() const;

    // --- the level ---
    void LoadOrCreateLevel();
    // Shrinks the map to its tiles and writes the slot's file (an unreadable one is kept aside
    // first); the slot is no longer new: a write that failed leaves the level kept in memory
    // for the launch (UserLevels), and the next save tries again.
    void SaveLevel();
    // Whether an edit waits for its save.
    bool HasUnsavedEdit() const { return _autosaveAt >= 0; }
    LevelLines LevelToLines() const;
    // A user level run of the edited level: 1 life, 60 seconds, no bonus by default.
    void SetupPlay();

    // --- buttons ---
    void OnPlayClicked();
    void OnExitClicked();
    void OnDeleteConfirm();
    void OnDeleteCancel();
    bool IsDeleteDialogShown() const;

    // --- rectangle, flood fill, undo and redo (LevelEditorShapes.cpp) ---
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // Ends the stroke in progress (it becomes one step to undo).
    void EndStroke();
    // Takes the stroke in progress back as if it had never been painted.
    void CancelStroke();
    // Seconds within which a second finger makes the first one's stroke a pinch, not paint.
    double _PinchGraceSeconds = 0.15;

private:
    struct CellLess {
        bool operator()(eng::Vec2i a, eng::Vec2i b) const { return a.y != b.y ? a.y < b.y : a.x < b.x; }
    };
    struct Placed {
        const EntityTemplate* tmpl = nullptr;
        MockEditorEntity* mock = nullptr;
        NodeRef node;  // turns null if the mock's object goes
    };

    EditorCounter* CounterOf(const EntityTemplate* tmpl) const;
    CellContent ContentAt(eng::Vec2i cell) const;
    // The one way an edit changes a cell: noted for undo while a stroke is open.
    void PaintCell(eng::Vec2i cell, CellContent content);
    // What the selected tile, entity or eraser button puts in a cell; false for other buttons.
    static bool PaintOf(const BaseEditorButton* btn, const TilesAndEntities* refs, CellContent& out);
    bool GrowMapTo(eng::Vec2i cell);
    void ShrinkMapToTiles();
    void ClearLevel();
    void NoteEdit();
    void SetDeleteDialogShown(bool shown);
    void DeselectAll();
    void RefreshHistoryButtons();
    void BeginStroke(eng::Vec2i cell);
    void PaintRectangle(eng::Vec2i from, eng::Vec2i to, CellContent content);
    void FloodFill(eng::Vec2i start, CellContent content);
    void UpdateMouseView();
    void MoveViewTo(eng::Vec3 cameraPosition);
    void SaveOnLeave();

    eng::TileMap* _map = nullptr;
    OrthoCameraScaler* _orthoCam = nullptr;
    OrthoCameraSmoothFollow* _camFollow = nullptr;
    std::vector<TileButton*> _tilesButtons;
    std::vector<EntityButton*> _entitiesButtons;
    std::vector<ToolButton*> _toolsButtons;
    BaseEditorButton* _selectedButton = nullptr;
    // What the rectangle and the fill paint: the last tile, entity or eraser button chosen.
    BaseEditorButton* _paintButton = nullptr;
    std::map<eng::Vec2i, Placed, CellLess> _entitiesMap;

    EditHistory _history;
    eng::Vec2i _strokeStart;
    eng::BoundsInt _strokeBounds{};  // the map's bounds when the stroke began
    double _autosaveAt = -1;         // when the edits since the last save are saved (-1: none waits)
    bool _left = false;              // play, exit or delete has taken the player away
    bool _panning = false;
    eng::Vec2 _panFrom;
};

}  // namespace tg
