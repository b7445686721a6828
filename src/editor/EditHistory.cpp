/*
 * Gathers a stroke's edits into one step and moves finished steps between two stacks. Begin,
 * NoteBefore and Close must run in that order; outside an open step the last two do nothing. The
 * caller writes the cells itself: before for an undo, after for a redo.
 */
#include "editor/EditHistory.h"

namespace tg {

namespace {
uint64_t Key(eng::Vec2i c) {
    // Without the inner cast a negative y would sign-extend over x's half: (1, -1) packs to
    // 0x00000001FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
}
}  // namespace

void EditHistory::Begin() {
    _open = true;
    _current.clear();
    _touched.clear();
}

void EditHistory::NoteBefore(eng::Vec2i cell, CellContent before) {
    if (!_open) return;
    // Only a cell's first note counts, so before stays the content from ahead of the stroke.
    if (_touched.insert(Key(cell)).second) _current.push_back({cell, before, before});
}

bool EditHistory::Close(const std::function<CellContent(eng::Vec2i)>& contentNow) {
    if (!_open) return false;
    _open = false;
    Step step;
    for (Change& c : _current) {
        c.after = contentNow(c.cell);
        if (!(c.after == c.before)) step.push_back(c);
    }
    _current.clear();
    _touched.clear();
    if (step.empty()) return false;
    _undo.push_back(std::move(step));
    while (_undo.size() > _maxSteps) _undo.pop_front();
    _redo.clear();
    return true;
}

std::optional<EditHistory::Step> EditHistory::TakeUndo() {
    if (_undo.empty()) return std::nullopt;
    Step step = std::move(_undo.back());
    _undo.pop_back();
    _redo.push_back(step);
    return step;
}

std::optional<EditHistory::Step> EditHistory::TakeRedo() {
    if (_redo.empty()) return std::nullopt;
    Step step = std::move(_redo.back());
    _redo.pop_back();
    // No trim is needed: undo and redo together never exceed _maxSteps.
    _undo.push_back(step);
    return step;
}

void EditHistory::Clear() {
    _open = false;
    _current.clear();
    _touched.clear();
    _undo.clear();
    _redo.clear();
}

}  // namespace tg
