// The editor's rectangle and flood fill, and the undo and redo of every edit.
#include <algorithm>
#include <deque>

#include "editor/LevelEditorController.h"
#include "engine/TileMap.h"
#include "engine/ui/Button.h"

namespace tg {

// Remembers the press, which is the rectangle's fixed corner, and the bounds, which CancelStroke
// needs to take back any growth.
void LevelEditorController::BeginStroke(eng::Vec2i cell) {
    EndStroke();
    _history.Begin();
    _strokeStart = cell;
    _strokeBounds = _map ? _map->CellBounds() : eng::BoundsInt{};
}

void LevelEditorController::CancelStroke() {
    if (!_history.IsOpen()) return;
    const EditHistory::Step touched = _history.OpenStep();
    // Newest change first, with the plain setters, so that taking back is not itself noted as
    // painting.
    for (auto it = touched.rbegin(); it != touched.rend(); ++it) {
        SetTileAt(it->cell, it->before.tile);
        SetEntityAt(it->cell, it->before.entity);
    }
    // A stroke that grew the map leaves it as it was.
    if (_map && !(_map->CellBounds().min == _strokeBounds.min && _map->CellBounds().size == _strokeBounds.size))
        _map->SetBounds(_strokeBounds.min, _strokeBounds.size);
    _history.Close([this](eng::Vec2i c) { return ContentAt(c); });  // nothing changed: no step
    RefreshHistoryButtons();
}

void LevelEditorController::EndStroke() {
    if (!_history.IsOpen()) return;
    // Only a stroke that Close reports as a step sets the autosave time; one that changed nothing
    // causes no save.
    if (_history.Close([this](eng::Vec2i cell) { return ContentAt(cell); })) NoteEdit();
    RefreshHistoryButtons();
}

void LevelEditorController::PaintRectangle(eng::Vec2i from, eng::Vec2i to, CellContent content) {
    // The rectangle follows the pointer: the cells of the stroke so far go back to what they
    // held, then the rectangle from the press to here is painted.
    const EditHistory::Step touched = _history.OpenStep();
    for (const EditHistory::Change& c : touched) {
        SetTileAt(c.cell, c.before.tile);
        SetEntityAt(c.cell, c.before.entity);
    }
    // Sorting the corners lets the drag go any way: a press at 5,4 with the pointer at 3,6 covers
    // 3,4 to 5,6, nine cells.
    const eng::Vec2i lo{std::min(from.x, to.x), std::min(from.y, to.y)};
    const eng::Vec2i hi{std::max(from.x, to.x), std::max(from.y, to.y)};
    for (int32_t y = lo.y; y <= hi.y; ++y)
        for (int32_t x = lo.x; x <= hi.x; ++x) PaintCell({x, y}, content);
}

void LevelEditorController::FloodFill(eng::Vec2i start, CellContent content) {
    if (!_map || !_map->CellBounds().Contains(start)) return;
    const CellContent target = ContentAt(start);
    // Filling with what is already there would change nothing.
    if (target == content) return;
    // Every cell of the level joined to the start through sides, holding what it holds.
    const eng::BoundsInt b = _map->CellBounds();
    // One flag per cell, row by row. With the origin 2,1 and a width of 4, cell 3,2 has the index
    // 1 * 4 + 1 = 5.
    std::vector<bool> seen(static_cast<size_t>(b.size.x) * static_cast<size_t>(b.size.y), false);
    auto index = [&b](eng::Vec2i c) {
        return static_cast<size_t>(c.y - b.YMin()) * static_cast<size_t>(b.size.x) +
               static_cast<size_t>(c.x - b.XMin());
    };
    std::vector<eng::Vec2i> region;
    std::deque<eng::Vec2i> open{start};
    // Cells are marked when queued, not when taken out, so a cell with several matching neighbours
    // enters the queue once.
    seen[index(start)] = true;
    while (!open.empty()) {
        const eng::Vec2i c = open.front();
        open.pop_front();
        region.push_back(c);
        for (eng::Vec2i d : {eng::Vec2i{1, 0}, eng::Vec2i{-1, 0}, eng::Vec2i{0, 1}, eng::Vec2i{0, -1}}) {
            const eng::Vec2i n = c + d;
            // The bounds test comes first because `index` is only valid inside them. Tile and
            // entity must both match, so an entity on the same tile stops the fill.
            if (!b.Contains(n) || seen[index(n)] || !(ContentAt(n) == target)) continue;
            seen[index(n)] = true;
            open.push_back(n);
        }
    }
    // Painting waits for the search to end, so every comparison has read the level as it was.
    for (eng::Vec2i c : region) PaintCell(c, content);
}

void LevelEditorController::Undo() {
    // A stroke in progress becomes a step first, and is then the one undone.
    EndStroke();
    if (auto step = _history.TakeUndo()) {
        for (auto it = step->rbegin(); it != step->rend(); ++it) {
            SetTileAt(it->cell, it->before.tile);
            SetEntityAt(it->cell, it->before.entity);
        }
        // An undo changes the level as much as painting does, so it needs saving too.
        NoteEdit();
    }
    RefreshHistoryButtons();
}

void LevelEditorController::Redo() {
    EndStroke();
    if (auto step = _history.TakeRedo()) {
        // Replays the step in its painted order, with the contents the stroke left behind.
        for (const EditHistory::Change& c : *step) {
            SetTileAt(c.cell, c.after.tile);
            SetEntityAt(c.cell, c.after.entity);
        }
        NoteEdit();
    }
    RefreshHistoryButtons();
}

bool LevelEditorController::CanUndo() const { return _history.CanUndo(); }

bool LevelEditorController::CanRedo() const { return _history.CanRedo(); }

void LevelEditorController::RefreshHistoryButtons() {
    if (_UndoButton) _UndoButton->SetInteractable(_history.CanUndo());
    if (_RedoButton) _RedoButton->SetInteractable(_history.CanRedo());
}

}  // namespace tg
