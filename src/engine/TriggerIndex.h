#pragma once
// The boxes of one scene that take part in the contact pass, kept up to date as each box
// starts, is enabled or disabled, is destroyed, comes to rest or moves: the moving ones in a
// list the pass reads every step, the resting ones in a table by cell (a resting box lies in
// one cell), with the contacts between resting boxes found once, when a box comes to rest.
// So a step costs what moves, not what exists.
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/BoxTrigger.h"

namespace eng {

class TriggerIndex {
public:
    TriggerIndex() = default;
    ~TriggerIndex();
    TriggerIndex(const TriggerIndex&) = delete;
    TriggerIndex& operator=(const TriggerIndex&) = delete;

    // Puts the box where its state says: out of the pass (not started, disabled, inactive or
    // destroyed), among the moving boxes, or at rest in its cell (its bounds read now).
    void Refresh(BoxTrigger& box);
    // Takes the box out (it is going, or leaves for another scene).
    void Remove(BoxTrigger& box);
    // The cell a coordinate falls in: cells are one world unit centred on integer
    // coordinates, where entities sit, so a resting 0.8 box lies in exactly one.
    static int32_t CellOf(float v) {
        if (!(v > -1e9f)) return -1000000000;  // also NaN: any fixed cell keeps the cast defined
        if (v > 1e9f) return 1000000000;
        return static_cast<int32_t>(std::floor(v + 0.5f));
    }

    const std::vector<BoxTrigger*>& Moving() const { return _moving; }
    size_t RestingCount() const { return _restingCount; }
    // Every resting box in cell (x, y).
    template <class F>
    void ForEachRestingAt(int32_t x, int32_t y, F&& f) const;
    template <class F>
    void ForEachResting(F&& f) const;
    // Pairs of resting boxes that overlap (in no particular order).
    const std::vector<std::pair<BoxTrigger*, BoxTrigger*>>& RestingContacts() const { return _restingContacts; }

private:
    struct Cell {
        int64_t key;
        BoxTrigger* head;  // null: a free slot
    };
    static int64_t Key(int32_t x, int32_t y) {
        return static_cast<int64_t>(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(y));
    }
    size_t Find(int64_t key) const;  // its slot, or the free slot where it would go
    void Rest(BoxTrigger& box);
    void Unrest(BoxTrigger& box);
    void Grow();

    std::vector<BoxTrigger*> _moving;
    std::vector<Cell> _cells;  // open addressing, linear probing; size a power of two
    size_t _usedCells = 0;
    size_t _restingCount = 0;
    std::vector<std::pair<BoxTrigger*, BoxTrigger*>> _restingContacts;
};

template <class F>
void TriggerIndex::ForEachRestingAt(int32_t x, int32_t y, F&& f) const {
    if (_usedCells == 0) return;
    const Cell& cell = _cells[Find(Key(x, y))];
    for (BoxTrigger* b = cell.head; b; b = b->_nextAtCell) f(b);
}

template <class F>
void TriggerIndex::ForEachResting(F&& f) const {
    for (const Cell& cell : _cells)
        for (BoxTrigger* b = cell.head; b; b = b->_nextAtCell) f(b);
}

}  // namespace eng
