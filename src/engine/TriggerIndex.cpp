/*
 * Keeps each box in one of three states: out, in the moving list, or chained in the hash slot of
 * its cell. Refresh takes a box out and files it afresh, while Rest and Unrest keep the table and
 * the resting contacts in step. The slot, cell and chain link live in the box itself, so they may
 * change only together with the containers here.
 */
#include "engine/TriggerIndex.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

size_t Hash(int64_t key) {
    auto h = static_cast<uint64_t>(key);
    // Folds high bits into the low ones, since Find keeps only the low bits and x sits in the
    // key's upper half.
    h ^= h >> 29;
    h *= 0xbf58476d1ce4e5b9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
}

}  // namespace

TriggerIndex::~TriggerIndex() {
    auto forget = [](BoxTrigger* b) {
        b->_index = nullptr;
        b->_place = BoxTrigger::Place::OUT;
        b->_nextAtCell = nullptr;
    };
    for (BoxTrigger* b : _moving) forget(b);
    for (Cell& cell : _cells)
        for (BoxTrigger* b = cell.head; b;) {
            // Read before forget, which clears the link.
            BoxTrigger* next = b->_nextAtCell;
            forget(b);
            b = next;
        }
}

void TriggerIndex::Refresh(BoxTrigger& box) {
    if (box._index && box._index != this) box._index->Remove(box);
    // Must run before _restX and _restY change, as Unrest finds the old cell through them.
    Remove(box);
    if (!box.LifecycleFlags().started || !box.IsActiveAndEnabled()) return;
    box._index = this;
    if (box._resting) {
        const Rect r = box.WorldBounds();
        // A 0.8 box centred at 3 spans 2.6 to 3.4, all in cell 3; centred at 3.2 it reaches 3.6,
        // which is cell 4, and goes to the moving list.
        const int32_t x = CellOf(r.x), y = CellOf(r.y);
        // Only a box within one cell rests in the table; a bigger one is tested as moving.
        if (x == CellOf(r.XMax()) && y == CellOf(r.YMax())) {
            box._heldRect = r;
            box._restX = x;
            box._restY = y;
            Rest(box);
            return;
        }
    }
    box._place = BoxTrigger::Place::MOVING;
    if (box._tracked) box._heldRect = box.WorldBounds();
    box._movingSlot = static_cast<uint32_t>(_moving.size());
    _moving.push_back(&box);
}

void TriggerIndex::Remove(BoxTrigger& box) {
    if (box._index != this) return;
    if (box._place == BoxTrigger::Place::MOVING) {
        BoxTrigger* last = _moving.back();
        _moving[box._movingSlot] = last;
        last->_movingSlot = box._movingSlot;
        _moving.pop_back();
    } else if (box._place == BoxTrigger::Place::RESTING) {
        Unrest(box);
    }
    box._place = BoxTrigger::Place::OUT;
    box._index = nullptr;
}

// Needs a table that is not empty and has a free slot, or the probe would not end.
size_t TriggerIndex::Find(int64_t key) const {
    const size_t mask = _cells.size() - 1;
    size_t i = Hash(key) & mask;
    while (_cells[i].head && _cells[i].key != key) i = (i + 1) & mask;
    return i;
}

void TriggerIndex::Grow() {
    std::vector<Cell> old = std::move(_cells);
    _cells.assign(std::max<size_t>(1024, old.size() * 2), Cell{0, nullptr});
    // Slots depend on the table size, so each head is placed again; its chain comes along
    // untouched.
    for (const Cell& c : old)
        if (c.head) _cells[Find(c.key)] = c;
}

void TriggerIndex::Rest(BoxTrigger& box) {
    // Keeps the table at most half full: with 1024 slots and 512 used, the next call grows it.
    // This comes before taking the cell reference, which growing would invalidate.
    if ((_usedCells + 1) * 2 > _cells.size()) Grow();
    const int64_t key = Key(box._restX, box._restY);
    Cell& cell = _cells[Find(key)];
    if (!cell.head) {
        cell.key = key;
        ++_usedCells;
    }
    // Resting boxes of the same cell may touch; they are found once, now.
    for (BoxTrigger* other = cell.head; other; other = other->_nextAtCell)
        if (other->_heldRect.Overlaps(box._heldRect)) _restingContacts.emplace_back(other, &box);
    box._nextAtCell = cell.head;
    cell.head = &box;
    box._place = BoxTrigger::Place::RESTING;
    ++_restingCount;
}

void TriggerIndex::Unrest(BoxTrigger& box) {
    const size_t at = Find(Key(box._restX, box._restY));
    BoxTrigger** link = &_cells[at].head;
    while (*link != &box) link = &(*link)->_nextAtCell;
    *link = box._nextAtCell;
    box._nextAtCell = nullptr;
    --_restingCount;
    if (!_restingContacts.empty())
        std::erase_if(_restingContacts, [&](const auto& p) { return p.first == &box || p.second == &box; });
    if (_cells[at].head) return;
    // The cell is empty: later entries of its probe run move back so that no search stops short.
    --_usedCells;
    const size_t mask = _cells.size() - 1;
    size_t hole = at;
    for (size_t j = (at + 1) & mask; _cells[j].head; j = (j + 1) & mask) {
        const size_t home = Hash(_cells[j].key) & mask;
        // An entry stays if its home lies after the hole, going round the end. With the hole at 5
        // and j at 7, home 6 stays but home 5 moves back.
        const bool stays = hole <= j ? (hole < home && home <= j) : (hole < home || home <= j);
        if (!stays) {
            _cells[hole] = _cells[j];
            hole = j;
        }
    }
    _cells[hole] = Cell{0, nullptr};
}

}  // namespace eng
