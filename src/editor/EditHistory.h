#pragma once
// The editor's undo and redo: each step is the list of cells one stroke changed, with what
// each held before and after. A step is opened on the press, collects every cell the stroke
// touches, and is closed when the pointer lets go; the oldest steps drop off past the limit.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/Math.h"

namespace tg {

class GameTile;
struct EntityTemplate;

// What one cell of an edited level holds: a tile or none, an entity template or none.
struct CellContent {
    GameTile* tile = nullptr;
    const EntityTemplate* entity = nullptr;
    bool operator==(const CellContent&) const = default;
};

class EditHistory {
public:
    struct Change {
        eng::Vec2i cell;
        CellContent before, after;
    };
    using Step = std::vector<Change>;

    explicit EditHistory(size_t maxSteps = 100) : _maxSteps(maxSteps) {}

    // Opens a step (closing none: the caller closes the previous one first).
    void Begin();
    bool IsOpen() const { return _open; }
    // Remembers what a cell held before its first change in the open step.
    void NoteBefore(eng::Vec2i cell, CellContent before);
    // The cells of the open step with what they held before it.
    const Step& OpenStep() const { return _current; }
    // Closes the open step, reading what each touched cell holds now; a step that changed
    // nothing is dropped, any other one becomes the step to undo and clears the redo list.
    // True when the step changed something.
    bool Close(const std::function<CellContent(eng::Vec2i)>& contentNow);

    bool CanUndo() const { return !_undo.empty(); }
    bool CanRedo() const { return !_redo.empty(); }
    size_t UndoCount() const { return _undo.size(); }
    // The last step, moved to the redo list; empty when there is none.
    std::optional<Step> TakeUndo();
    // The last undone step, moved back to the undo list.
    std::optional<Step> TakeRedo();
    void Clear();

private:
    size_t _maxSteps;
    bool _open = false;
    Step _current;
    std::unordered_set<uint64_t> _touched;  // cells of the open step, packed x and y
    std::deque<Step> _undo;
    std::vector<Step> _redo;
};

}  // namespace tg
