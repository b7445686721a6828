/*
 * Runs the level editing screen: it loads a slot's level into a tile map and mock entities,
 * changes them as the map is touched, and writes them back as text. The level lives in two places,
 * tiles in `_map` and entities in `_entitiesMap`, and the counters must follow the second. A touch
 * goes through OnMapTouched to PaintCell, which notes the old content in `_history` before the
 * setters change the cell. Closing a changed stroke sets `_autosaveAt`, and Update saves when that
 * time comes. Loading uses the setters directly, so it leaves nothing to undo. Once `_left` is
 * set, the pause, focus, destroy and autosave paths no longer write the slot.
 */
#include "editor/LevelEditorController.h"

#include <algorithm>

#include "editor/EditorCounter.h"
#include "editor/EntityButton.h"
#include "editor/MapTouchZone.h"
#include "editor/MockEditorEntity.h"
#include "editor/TileButton.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "levels/UserLevels.h"
#include "presentation/OrthoCameraScaler.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "world/EntityTemplate.h"
#include "world/GameTile.h"
#include "world/TilesAndEntities.h"

namespace tg {

LevelEditorController::LevelEditorController() = default;
LevelEditorController::~LevelEditorController() = default;

void LevelEditorController::Awake() {
    _entitiesMap.clear();
    // The step limit is handed over here, so `_UndoSteps` has to be set before Awake runs.
    _history = EditHistory(_UndoSteps);
    const eng::Scene& scene = gameObject().GetScene();
    _orthoCam = scene.FindObjectOfType<OrthoCameraScaler>(true);
    _camFollow = scene.FindObjectOfType<OrthoCameraSmoothFollow>(true);
}

void LevelEditorController::Start() {
    // The parser falls back to the same catalogue as the controller because templates are
    // recognised by address: a hero from another catalogue would not equal `&_Refs->Hero` and
    // would not be counted.
    if (!_Refs) _Refs = Context.Refs;
    if (!_Parser.Refs) _Parser.Refs = _Refs;
    const eng::Scene& scene = gameObject().GetScene();
    _map = gameObject().GetComponent<eng::TileMap>();
    if (!_map) _map = scene.FindObjectOfType<eng::TileMap>(true);
    _tilesButtons = scene.FindObjectsOfType<TileButton>(true);
    _entitiesButtons = scene.FindObjectsOfType<EntityButton>(true);
    _toolsButtons = scene.FindObjectsOfType<ToolButton>(true);
    // All three kinds of button share one handler, which finds out by dynamic_cast what was
    // clicked.
    auto subscribe = [this](BaseEditorButton* b) {
        b->OnEditorButtonClicked.AddListener([this](BaseEditorButton* clicked) { OnEditorButtonClicked(clicked); });
    };
    for (auto* b : _tilesButtons) subscribe(b);
    for (auto* b : _entitiesButtons) subscribe(b);
    for (auto* b : _toolsButtons) subscribe(b);
    if (_MapTouchZone) {
        _MapTouchZone->OnMapTouched.AddListener([this](eng::Vec2i cell, bool isDown) { OnMapTouched(cell, isDown); });
        _MapTouchZone->OnSecondFinger.AddListener([this](double seconds) { OnSecondFinger(seconds); });
        _MapTouchZone->OnPinch.AddListener(
            [this](eng::Vec2 before, eng::Vec2 now, float spread) { PinchView(before, now, spread); });
        _MapTouchZone->OnMapDragged.AddListener([this](eng::Vec2 from, eng::Vec2 to) {
            // The tool is looked up at each drag, not at subscription, so the same listener serves
            // whatever is selected at that moment.
            auto* tool = dynamic_cast<ToolButton*>(_selectedButton);
            if (tool && tool->Tool() == eTool::MOVE_CAMERA && !IsDeleteDialogShown()) DragView(from, to);
        });
    }

    for (TileButton* b : _tilesButtons)
        if (_Refs && b->Tile() == &_Refs->EarthTile) {
            // Going through the click handler also sets `_paintButton`, so the rectangle and the
            // fill have something to paint before the player has picked a tile.
            OnEditorButtonClicked(b);
            break;
        }
    ShowEntitiesGroupButtons(0);
    // With the default limits a start zoom of 1 is kept, while 3 would open at 2.
    if (_orthoCam) _orthoCam->SetZoom(std::clamp(_StartZoom, _ZoomMin, _ZoomMax));
    LoadOrCreateLevel();
    // Without a hero the camera goes to cell 0,0. The map is ordered by y and then x, so among
    // several heroes the one with the lowest y is found first.
    eng::Vec2i heroCell{0, 0};
    for (const auto& [cell, placed] : _entitiesMap)
        if (_Refs && placed.tmpl == &_Refs->Hero) {
            heroCell = cell;
            break;
        }
    CenterCamOn(heroCell);
    // The setters check validity only when an entity comes or goes. A level without entities would
    // otherwise open with its play button and problem text not yet refreshed.
    CheckLevelValid();
    // Slots count from 0, titles from 1: slot 0 is shown as "USER LEVEL 1".
    if (_LevelTitle) _LevelTitle->text = "USER LEVEL " + std::to_string(UserLevels::CurrentSaveSlot + 1);
    RefreshHistoryButtons();
}

void LevelEditorController::Update() {
    // The stroke ends when the last finger (or the mouse button) lets go.
    if (_history.IsOpen() && eng::Input::Touches().empty()) EndStroke();
    UpdateMouseView();
    // A negative time means that no edit waits. SaveLevel puts it back to -1, so the frame request
    // below is then skipped.
    if (_autosaveAt >= 0 && eng::Time::unscaledTime >= _autosaveAt && !_left) {
        eng::Log::Info("saving the edits of the last seconds");
        SaveLevel();
    }
    // A still editor waits for the player; the save of the last edits comes at its time.
    if (_autosaveAt >= 0 && !_left) eng::RequestFrameAt(_autosaveAt);
}

void LevelEditorController::OnApplicationPause(bool paused) {
    if (!paused || _left) return;
    SaveOnLeave();
}

void LevelEditorController::OnApplicationFocus(bool hasFocus) {
    // Saves whether or not an edit waits, which also closes a stroke still in progress.
    if (hasFocus || _left) return;
    eng::Log::Info("the editor window lost the focus, saving");
    SaveLevel();
}

void LevelEditorController::NoteEdit() {
    // The first edit since the last save sets the time: a player who paints on and on still
    // has the work saved every few seconds.
    if (_autosaveAt < 0) _autosaveAt = eng::Time::unscaledTime + _AutosaveSeconds;
}

void LevelEditorController::OnDestroy() {
    // A scene change is play, exit or delete, each of which has saved (or deleted) already;
    // only the program closing is left to save for.
    if (_left || !eng::Engine::Exists() || !eng::Engine::It().QuitRequested()) return;
    SaveOnLeave();
}

void LevelEditorController::SaveOnLeave() {
    eng::Log::Info("user exits/pause from editor screen, force save");
    SaveLevel();
}

// ------------------------------------------------------------------------- palette

void LevelEditorController::OnEditorButtonClicked(BaseEditorButton* btn) {
    // A stroke still open belongs to the old selection; closing it here keeps it from sharing an
    // undo step with what the new one paints.
    EndStroke();
    _selectedButton = btn;
    CellContent paint;
    // Only a button that can paint replaces `_paintButton`. Choosing earth and then the rectangle
    // leaves earth as the paint, and both buttons are marked.
    if (PaintOf(btn, _Refs, paint)) _paintButton = btn;
    auto* tool = dynamic_cast<ToolButton*>(btn);
    const bool shapeTool = tool && (tool->Tool() == eTool::RECTANGLE || tool->Tool() == eTool::FLOOD_FILL);
    // A shape tool keeps what it paints marked too.
    auto mark = [&](BaseEditorButton* b) { b->SetSelected(b == btn || (shapeTool && b == _paintButton)); };
    for (auto* b : _tilesButtons) mark(b);
    for (auto* b : _entitiesButtons) mark(b);
    for (auto* b : _toolsButtons) mark(b);
    if (!tool) return;
    // A group button swaps the panel but also becomes the selection, so touching the map paints
    // nothing until a tile, entity or painting tool is chosen.
    switch (tool->Tool()) {
        case eTool::ENTITIES_GROUP_1: ShowEntitiesGroupButtons(0); break;
        case eTool::ENTITIES_GROUP_2: ShowEntitiesGroupButtons(1); break;
        case eTool::ENTITIES_GROUP_3: ShowEntitiesGroupButtons(2); break;
        case eTool::ENTITIES_GROUP_4: ShowEntitiesGroupButtons(3); break;
        case eTool::DELETE_LEVEL: SetDeleteDialogShown(true); break;
        default: break;
    }
}

void LevelEditorController::ShowEntitiesGroupButtons(int index) {
    // Exactly one panel at most stays active: index 1 shows the second, and an index outside the
    // list hides them all.
    for (size_t i = 0; i < _EntitiesGroups.size(); ++i)
        if (_EntitiesGroups[i]) _EntitiesGroups[i]->SetActive(static_cast<int>(i) == index);
}

bool LevelEditorController::PaintOf(const BaseEditorButton* btn, const TilesAndEntities* refs, CellContent& out) {
    if (auto* t = dynamic_cast<const TileButton*>(btn)) {
        // The null entity matters: painting a tile also removes the entity that stood in the cell.
        out = {t->Tile(), nullptr};
        return true;
    }
    if (auto* e = dynamic_cast<const EntityButton*>(btn)) {
        // Without a catalogue there is no void tile to put under the entity, so the button counts
        // as one that cannot paint.
        if (!refs || !e->Entity()) return false;
        // An entity replaces the cell's tile with the void tile. The cast is needed because the
        // catalogue is const here while CellContent holds a mutable tile pointer.
        out = {const_cast<GameTile*>(&refs->VoidTile), e->Entity()};
        return true;
    }
    if (auto* tool = dynamic_cast<const ToolButton*>(btn); tool && tool->Tool() == eTool::ERASER) {
        // Empty content is a valid paint that clears the cell. The return value, not the content,
        // tells it apart from a button that paints nothing.
        out = {};
        return true;
    }
    return false;
}

void LevelEditorController::DeselectAll() {
    // `_paintButton` is left alone, so a shape tool chosen later still has its paint. With no
    // selection, OnMapTouched ignores touches.
    if (_selectedButton) _selectedButton->SetSelected(false);
    _selectedButton = nullptr;
}

// ------------------------------------------------------------------------- painting

void LevelEditorController::OnMapTouched(eng::Vec2i cell, bool isDown) {
    if (!_selectedButton || IsDeleteDialogShown()) return;
    auto* tool = dynamic_cast<ToolButton*>(_selectedButton);
    // No tool means a tile or entity button. Zoom, camera and group tools open no stroke and so
    // leave no undo step.
    const bool edits =
        !tool || tool->Tool() == eTool::ERASER || tool->Tool() == eTool::RECTANGLE || tool->Tool() == eTool::FLOOD_FILL;
    // Only the press opens a stroke; the cells touched while dragging join it, and the whole drag
    // is undone as one step.
    if (edits && isDown) BeginStroke(cell);
    if (tool) {
        ExecToolOnCell(cell, tool->Tool(), isDown);
        return;
    }
    CellContent paint;
    if (PaintOf(_selectedButton, _Refs, paint)) PaintCell(cell, paint);
}

void LevelEditorController::OnSecondFinger(double secondsAfterFirst) {
    // With the default of 0.15, a second finger after 0.10 seconds takes the paint back, and one
    // after 0.30 seconds keeps it as a step.
    if (secondsAfterFirst <= _PinchGraceSeconds)
        CancelStroke();
    else
        EndStroke();
}

void LevelEditorController::ExecToolOnCell(eng::Vec2i cell, eTool tool, bool isDown) {
    switch (tool) {
        case eTool::ERASER: PaintCell(cell, {}); break;
        case eTool::ZOOM_IN:
        case eTool::ZOOM_OUT:
            // Only the press zooms; otherwise each further cell under a dragging finger would add
            // another step.
            if (!isDown || !_orthoCam) break;
            // A step that overshoots stops at the limit: 1.9 plus 0.2 gives 2, not 2.1.
            _orthoCam->SetZoom(
                std::clamp(_orthoCam->Zoom() + (tool == eTool::ZOOM_IN ? _ZoomStep : -_ZoomStep), _ZoomMin, _ZoomMax));
            CenterCamOn(cell);
            break;
        case eTool::MOVE_CAMERA: break;  // the view follows the finger (OnMapDragged)
        case eTool::RECTANGLE:
        case eTool::FLOOD_FILL: {
            CellContent paint;
            // The paint may also be the eraser, in which case the shape clears its cells. With no
            // paint chosen the touch does nothing.
            if (!PaintOf(_paintButton, _Refs, paint)) break;
            // The rectangle is laid anew for each cell the pointer reaches, measured from the
            // press in `_strokeStart`. The fill runs on the press alone, since a drag would start
            // another fill from each cell it crosses.
            if (tool == eTool::RECTANGLE)
                PaintRectangle(_strokeStart, cell, paint);
            else if (isDown)
                FloodFill(cell, paint);
            break;
        }
        // These act when their button is clicked, in OnEditorButtonClicked, and have no use for a
        // cell.
        case eTool::ENTITIES_GROUP_1:
        case eTool::ENTITIES_GROUP_2:
        case eTool::ENTITIES_GROUP_3:
        case eTool::ENTITIES_GROUP_4:
        case eTool::DELETE_LEVEL: break;
    }
}

void LevelEditorController::PaintCell(eng::Vec2i cell, CellContent content) {
    // A call that comes without a press still gets a stroke of its own, so its change can be
    // undone.
    if (!_history.IsOpen()) _history.Begin();
    // Has to come before both setters: ContentAt reads the live level, and afterwards the old
    // content would be gone.
    _history.NoteBefore(cell, ContentAt(cell));
    SetTileAt(cell, content.tile);
    SetEntityAt(cell, content.entity);
}

void LevelEditorController::SetTileAt(eng::Vec2i cell, GameTile* tile) {
    if (!_map) return;
    const bool inside = _map->CellBounds().Contains(cell);
    if (!inside && !tile) return;  // nothing is there to remove
    // Setting the same tile again is skipped, which spares the refresh of the cell and its
    // neighbours.
    if (inside && _map->GetTile(cell) == tile) return;
    // A tile that would stretch the level past the largest side is dropped, and the map stays as
    // it is.
    if (!inside && !GrowMapTo(cell)) return;
    _map->SetTile(cell, tile);  // refreshes the cell and the tiles above and below it
}

void LevelEditorController::SetEntityAt(eng::Vec2i cell, const EntityTemplate* tmpl) {
    auto it = _entitiesMap.find(cell);
    if (it != _entitiesMap.end()) {
        if (it->second.tmpl == tmpl) return;  // the same entity again: nothing changes
        // The copy is needed because erasing makes `it` invalid. Erasing first also means that
        // EntityAt no longer reports the entity while OnEntityRemoved runs.
        Placed gone = it->second;
        _entitiesMap.erase(it);
        // `node` turns null when the mock's object is gone, and `mock` must not be followed then.
        // The counter is lowered from the stored template instead, so the count still matches
        // `_entitiesMap`.
        if (gone.mock && gone.node) {
            OnEntityRemoved(*gone.mock);
            eng::GameObject::Destroy(&gone.mock->gameObject());
        } else if (EditorCounter* counter = CounterOf(gone.tmpl)) {
            counter->SetAndRefreshValidity(counter->Value() - 1);
            CheckLevelValid();
        }
    }
    // A plain removal ends here. Placing needs the map, which turns the cell into a world
    // position.
    if (!tmpl || !_map) return;
    eng::Scene& scene = gameObject().GetScene();
    eng::GameObject* obj = scene.Instantiate(
        tmpl->Name + " " + std::to_string(cell.x) + "," + std::to_string(cell.y),
        [this](eng::GameObject& o) {
            if (_MockEntityTemplate) _MockEntityTemplate(o);
        },
        _EntitiesRoot);
    obj->transform().SetPosition(_map->CellToWorld(cell));
    obj->transform().SetRotation(0);
    // The template callback may have added the component already; one is added only if it did not.
    auto* mock = obj->GetComponent<MockEditorEntity>();
    if (!mock) mock = obj->AddComponent<MockEditorEntity>();
    // Setup comes before OnEntityAdded, which asks the mock for its template to find the counter
    // to raise.
    mock->Setup(*tmpl);
    _entitiesMap[cell] = Placed{tmpl, mock, &obj->transform()};
    OnEntityAdded(*mock);
}

// Compares addresses, not contents, so a copy of the hero template would count as nothing. Null
// means that the entity is not counted, or that its counter is not set, and callers have to check
// for it.
EditorCounter* LevelEditorController::CounterOf(const EntityTemplate* tmpl) const {
    if (!_Refs || !tmpl) return nullptr;
    if (tmpl == &_Refs->Hero) return _HeroCounter;
    if (tmpl == &_Refs->Exit) return _ExitCounter;
    if (tmpl == &_Refs->Diamond) return _DiamondsCounter;
    if (tmpl == &_Refs->ExtraDiamond) return _ExtraDiamondsCounter;
    return nullptr;
}

void LevelEditorController::OnEntityAdded(MockEditorEntity& e) {
    // The counter is raised before the check, so the play button and the problem text already
    // reflect the new entity.
    if (EditorCounter* counter = CounterOf(e.EntityTemplate())) counter->SetAndRefreshValidity(counter->Value() + 1);
    CheckLevelValid();
    // These two are told apart from their cousins by colour: the mock takes the colour their
    // template's sprite is drawn with (the entity factory draws it untinted).
    if (_Refs && (e.EntityTemplate() == &_Refs->ExtraDiamond || e.EntityTemplate() == &_Refs->MonsterAntWorkerGreen))
        e.SetColor(eng::Color::White());
}

void LevelEditorController::OnEntityRemoved(MockEditorEntity& e) {
    if (EditorCounter* counter = CounterOf(e.EntityTemplate())) counter->SetAndRefreshValidity(counter->Value() - 1);
    CheckLevelValid();
}

MockEditorEntity* LevelEditorController::FindEntityOfType(const EntityTemplate& tmpl) const {
    // Entries whose object is gone are passed over, so the result is either a mock that still
    // exists or null.
    for (const auto& [cell, placed] : _entitiesMap)
        if (placed.tmpl == &tmpl && placed.node) return placed.mock;
    return nullptr;
}

GameTile* LevelEditorController::TileAt(eng::Vec2i cell) const {
    // A tile that is not a GameTile reads as null, the same as an empty cell.
    return _map ? dynamic_cast<GameTile*>(_map->GetTile(cell)) : nullptr;
}

const EntityTemplate* LevelEditorController::EntityAt(eng::Vec2i cell) const {
    auto it = _entitiesMap.find(cell);
    return it == _entitiesMap.end() ? nullptr : it->second.tmpl;
}

// Reads the live level, so whether the history gets a "before" or an "after" depends only on when
// it asks.
CellContent LevelEditorController::ContentAt(eng::Vec2i cell) const { return {TileAt(cell), EntityAt(cell)}; }

bool LevelEditorController::GrowMapTo(eng::Vec2i cell) {
    const eng::BoundsInt b = _map->CellBounds();
    eng::Vec2i lo = cell, hi = cell;
    // An empty map has no cells to keep, so its origin is ignored and the new bounds are the one
    // cell.
    if (b.size.x > 0 && b.size.y > 0) {
        lo = {std::min(lo.x, b.XMin()), std::min(lo.y, b.YMin())};
        // XMax and YMax lie one past the last cell. For x from 0 to 9, XMax is 10; growing to cell
        // 12 gives lo 0, hi 12 and a width of 13.
        hi = {std::max(hi.x, b.XMax() - 1), std::max(hi.y, b.YMax() - 1)};
    }
    const eng::Vec2i size{hi.x - lo.x + 1, hi.y - lo.y + 1};
    // A level wider or taller than the text format allows could never be read back.
    if (size.x > TextLevelParser::MAX_LEVEL_SIDE || size.y > TextLevelParser::MAX_LEVEL_SIDE) return false;
    _map->SetBounds(lo, size);
    return true;
}

// Finds the smallest box holding every tile: tiles spanning x 2 to 5 and y 1 to 3 give the origin
// 2,1 and the size 4 by 3.
void LevelEditorController::ShrinkMapToTiles() {
    if (!_map) return;
    const eng::BoundsInt b = _map->CellBounds();
    bool any = false;
    eng::Vec2i lo{0, 0}, hi{0, 0};
    for (int32_t y = b.YMin(); y < b.YMax(); ++y)
        for (int32_t x = b.XMin(); x < b.XMax(); ++x) {
            if (!_map->HasTile({x, y, 0})) continue;
            if (!any) {
                lo = hi = {x, y};
                any = true;
            }
            lo = {std::min(lo.x, x), std::min(lo.y, y)};
            hi = {std::max(hi.x, x), std::max(hi.y, y)};
        }
    if (!any) {
        // Without a single tile the map keeps its origin but has no size, and GrowMapTo starts
        // afresh from the next cell painted.
        _map->SetBounds(b.min, {0, 0});
        return;
    }
    // Already tight, so neither the bounds nor the tiles need touching.
    if (lo == b.min && hi == eng::Vec2i{b.XMax() - 1, b.YMax() - 1}) return;
    _map->SetBounds(lo, {hi.x - lo.x + 1, hi.y - lo.y + 1});
    for (int32_t y = lo.y; y <= hi.y; ++y)
        for (int32_t x = lo.x; x <= hi.x; ++x) _map->RefreshTile({x, y, 0});
}

// ------------------------------------------------------------------------- validity

bool LevelEditorController::CheckLevelValid() {
    bool valid = true;
    for (EditorCounter* c : {_DiamondsCounter, _ExitCounter, _HeroCounter, _ExtraDiamondsCounter}) {
        // A counter that is not set does not stand in the way of playing.
        if (!c) continue;
        // Refreshed before `valid` is looked at, so the counters after an invalid one are brought
        // up to date too.
        c->RefreshValidity();
        valid = valid && c->IsValid();
    }
    if (_PlayButtonState) _PlayButtonState->color = valid ? _LevelValidColor : _LevelInvalidColor;
    if (_PlayProblemText) {
        // PlayProblem only reads the counters, so it has to follow the loop that refreshes them.
        _PlayProblemText->text = PlayProblem();
        _PlayProblemText->gameObject().SetActive(!_PlayProblemText->text.empty());
    }
    return valid;
}

std::string LevelEditorController::PlayProblem() const {
    std::string out;
    for (const EditorCounter* c : {_HeroCounter, _ExitCounter, _DiamondsCounter, _ExtraDiamondsCounter}) {
        if (!c || c->IsValid()) continue;
        // The break goes between reasons only: two problems give two lines with none left over at
        // the end.
        if (!out.empty()) out += "\n";
        out += c->Problem();
    }
    return out;
}

// ------------------------------------------------------------------------- the level

void LevelEditorController::ClearLevel() {
    // The cells are copied first because SetEntityAt erases from `_entitiesMap`, which would break
    // a loop running over it. Removing them one by one also destroys the mocks and brings the
    // counters down.
    std::vector<eng::Vec2i> cells;
    for (const auto& [cell, placed] : _entitiesMap) cells.push_back(cell);
    for (eng::Vec2i cell : cells) SetEntityAt(cell, nullptr);
    if (_map) _map->ClearAllTiles();
}

void LevelEditorController::LoadOrCreateLevel() {
    const int32_t slot = UserLevels::CurrentSaveSlot;
    LevelLines lines;
    bool unreadable = false;
    // A new slot starts from the default level without reading its file.
    if (UserLevels::IsCurrentSlotNewlyCreatedLevel) {
        lines = UserLevels::DEFAULT_NEW_LEVEL;
    } else {
        lines = UserLevels::Load(&unreadable);
        std::string error;
        // An empty file is the level of a player who erased everything; anything else must be
        // a level the parser accepts.
        if (!unreadable && !lines.empty() && !TextLevelParser::ValidateLevelLines(lines, &error)) {
            eng::Log::Warning("error while loading user level : " + UserLevels::GetLevelFilePath(slot) +
                              " is not a level: " + error);
            lines = UserLevels::DEFAULT_NEW_LEVEL;
            // Whatever stands in the slot's file is kept aside before the player saves over it
            // (the load does the same for a file it could not read).
            UserLevels::KeepFileAsideBeforeSaving();
        }
    }
    // A save still waiting belonged to the level being replaced.
    _autosaveAt = -1;

    ClearLevel();
    // Old steps name cells of the previous level; undoing them would paint its content into this
    // one.
    _history.Clear();
    if (!_map) return;
    // The level of a player who erased everything has no lines to parse, so it becomes a map
    // without size.
    if (lines.empty()) {
        _map->SetBounds({0, 0}, {0, 0});
        return;
    }
    _Parser.ParseLevel(
        lines,
        [this](int32_t w, int32_t h) {
            _map->transform().localPosition = {0, 0, _map->transform().localPosition.z};
            // The bounds are set to the level's full size here, so the tiles that follow fall
            // inside and need no growing.
            _map->SetBounds({0, 0}, {w, h});
            _map->ClearAllTiles();
        },
        [this](eng::Vec3i cell, GameTile& tile) { SetTileAt(cell.XY(), &tile); },
        [this](eng::Vec2i cell, const EntityTemplate& tmpl) { SetEntityAt(cell, &tmpl); });
    const eng::BoundsInt b = _map->CellBounds();
    for (int32_t y = b.YMin(); y < b.YMax(); ++y)
        for (int32_t x = b.XMin(); x < b.XMax(); ++x) _map->RefreshTile({x, y, 0});
}

void LevelEditorController::SaveLevel() {
    if (!_map) {
        eng::Log::Error(name() + ": no tile map to save the level from");
        return;
    }
    // Closing the stroke can set an autosave time through NoteEdit, so `_autosaveAt` is reset only
    // after it; the other order would save the same edit twice.
    EndStroke();
    ShrinkMapToTiles();
    _autosaveAt = -1;
    // On disk or, when the write failed, kept in memory: either way the slot holds this level now.
    UserLevels::Save(LevelToLines());
    // From now on loading this slot reads the saved level instead of the default one.
    UserLevels::IsCurrentSlotNewlyCreatedLevel = false;
}

LevelLines LevelEditorController::LevelToLines() const {
    if (!_map) return {};
    // The entities are not part of the tile map, so the parser asks for them cell by cell.
    return _Parser.LevelToLinesOfTemplates(*_map, [this](eng::Vec2i cell) { return EntityAt(cell); });
}

void LevelEditorController::SetupPlay() {
    // Built whole and then assigned over the old state, so nothing of an earlier run, such as its
    // score or bonus, carries over.
    PlayState state;
    state.Mode = PlayMode::USER_LEVEL;
    state.Pack = nullptr;
    state.LevelSlot = UserLevels::CurrentSaveSlot;
    state.Lines = LevelToLines();
    state.Lives = _LivesPerLevel;
    state.Timer = _TimerPerLevel;
    state.KeepDiamondsCollected = 0;
    state.StartBonusType = RewardBonusType::NONE;
    state.StartBonusAmount = 0;
    state.AdventureSeedAsString.clear();
    state.AdventureSize = LevelSize::TINY;
    state.IsFirstTry = true;
    state.Hiscore = 0;
    state.UsedRewardedVideoLastChance = false;
    if (Context.Play) *Context.Play = state;
}

// ------------------------------------------------------------------------- buttons

void LevelEditorController::OnPlayClicked() {
    // The check runs afresh on the click. An invalid level is neither saved nor left, but its
    // problems are shown.
    if (IsDeleteDialogShown() || !CheckLevelValid()) return;
    SaveLevel();
    // Follows SaveLevel, which has shrunk the map, so the lines played come from the same bounds
    // as the lines saved.
    SetupPlay();
    Context.AnalyticsOrNull().SendPlayUserLevelEvent(UserLevels::CurrentSaveSlot);
    // Set before the scene is loaded, so that a pause, a lost focus or OnDestroy does not save
    // once more.
    _left = true;
    Context.ScenesOrNull().LoadScene(GameScenes::PLAY);
}

void LevelEditorController::OnExitClicked() {
    // Validity is not asked for here: an unfinished level is kept for later.
    SaveLevel();
    _left = true;
    Context.ScenesOrNull().LoadScene(GameScenes::EDITOR_MENU);
}

void LevelEditorController::OnDeleteConfirm() {
    SetDeleteDialogShown(false);
    DeselectAll();
    UserLevels::Delete();
    // Without this a waiting autosave or a lost focus would write the deleted level back into its
    // slot.
    _left = true;
    Context.ScenesOrNull().LoadScene(GameScenes::EDITOR_MENU);
}

void LevelEditorController::OnDeleteCancel() {
    SetDeleteDialogShown(false);
    // The delete button was the selection that opened the dialog; the player picks a tile or tool
    // again before painting.
    DeselectAll();
}

bool LevelEditorController::IsDeleteDialogShown() const {
    // A screen without a dialog counts as not showing one, so painting and playing are not
    // blocked.
    return _ConfirmDeleteDialog && _ConfirmDeleteDialog->ActiveSelf();
}

void LevelEditorController::SetDeleteDialogShown(bool shown) {
    if (_ConfirmDeleteDialog) _ConfirmDeleteDialog->SetActive(shown);
}

}  // namespace tg
