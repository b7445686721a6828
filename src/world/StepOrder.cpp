/*
 * Keeps each row's entries and awake listings sorted from right to left, with a column vector
 * parallel to each of the two. Arrivals are merged in by File; departures only blank their entry
 * and leave its column, so searches still work and indexes hold until Compact closes the gaps.
 * Rows live in a map, whose nodes do not move, so the grid table, the emptied list and the walk
 * can hold plain pointers to them.
 */
#include "world/StepOrder.h"

#include <algorithm>
#include <functional>

namespace tg {
namespace {

// The places of a row holding column x: [first, last). Columns run right to left; a column
// holds an entry or two, so its end is walked to rather than searched for.
std::pair<size_t, size_t> Run(const std::vector<int32_t>& xs, int32_t x) {
    // With std::greater the search fits descending columns: in {9, 7, 7, 2}, x = 7 gives [1, 3),
    // and the absent x = 5 gives the empty range [3, 3), the place where it would be inserted.
    const size_t lo = static_cast<size_t>(std::lower_bound(xs.begin(), xs.end(), x, std::greater<>()) - xs.begin());
    size_t hi = lo;
    while (hi < xs.size() && xs[hi] == x) ++hi;
    return {lo, hi};
}

int32_t FindIn(const std::vector<int32_t>& xs, const std::vector<OrderEntry>& entries, int32_t x, OrderEntry entry) {
    const auto [lo, hi] = Run(xs, x);
    for (size_t i = lo; i < hi; ++i)
        if (entries[i] == entry) return static_cast<int32_t>(i);
    return -1;
}

template <class T>
void Drop(std::vector<T>& v, const std::vector<OrderEntry>& entries) {
    // Works in place, even when v is entries itself: kept never passes i, so no place is
    // overwritten before it has been read.
    size_t kept = 0;
    for (size_t i = 0; i < v.size(); ++i)
        if (!entries[i].IsEmpty()) v[kept++] = v[i];
    v.resize(kept);
}

}  // namespace

void StepOrder::Clear() {
    _rows.clear();
    // The table keeps its size and base row; only its pointers go, since the rows they named have
    // just been destroyed.
    std::fill(_gridRows.begin(), _gridRows.end(), nullptr);
    _emptiedRows.clear();
    _walkRow = nullptr;
}

void StepOrder::SetGridRows(int32_t yMin, int32_t count) {
    _gridYMin = yMin;
    _gridRows.assign(static_cast<size_t>(std::max(0, count)), nullptr);
    // Rows that already exist must be linked here, because FindRow takes a null slot inside the
    // grid to mean that there is no such row and does not ask the map.
    for (auto& [y, row] : _rows)
        if (y >= yMin && y - yMin < count) _gridRows[static_cast<size_t>(y - yMin)] = &row;
}

StepOrder::Row* StepOrder::FindRow(int32_t y) {
    // Taken in 64 bits so that a y far from the grid cannot overflow the subtraction.
    const int64_t i = static_cast<int64_t>(y) - _gridYMin;
    if (i >= 0 && i < static_cast<int64_t>(_gridRows.size())) return _gridRows[static_cast<size_t>(i)];
    auto it = _rows.find(y);
    return it == _rows.end() ? nullptr : &it->second;
}

StepOrder::Row& StepOrder::RowAt(int32_t y) {
    const int64_t i = static_cast<int64_t>(y) - _gridYMin;
    if (i >= 0 && i < static_cast<int64_t>(_gridRows.size())) {
        Row*& row = _gridRows[static_cast<size_t>(i)];
        if (!row) row = &_rows[y];
        return *row;
    }
    return _rows[y];
}

void StepOrder::Merge(int32_t y, std::vector<int32_t>& xs, std::vector<OrderEntry>& entries,
                      const std::vector<Arrival>& arrivals, size_t begin, size_t end, bool awake) {
    size_t count = 0;
    // For the awake lists only the arrivals marked awake count, and the row may then need no
    // change at all.
    for (size_t a = begin; a < end; ++a) count += !awake || arrivals[a].awake ? 1 : 0;
    if (count == 0) return;
    // From the back, so that the row is merged in place: every entry moves once.
    size_t i = xs.size();
    size_t w = i + count;
    // Rows grow and shrink by an entry or two a step: an eighth to spare instead of doubling
    // (a million-cell cave's rows are most of the order's memory).
    if (w > xs.capacity()) {
        xs.reserve(w + w / 8);
        entries.reserve(w + w / 8);
    }
    xs.resize(w);
    entries.resize(w);
    // The gap between w and i is the number of arrivals still to be placed, so writing at w never
    // destroys an unread entry. With columns {9, 4} and an arrival at 7, i = 2 and w = 3: 4 moves
    // to place 2, 9 stays, and 7 lands at place 1, giving {9, 7, 4}. An arrival from kNew never
    // passes an entry of its own cell, as no cell key exceeds kNew.
    for (size_t a = end; a-- > begin;) {
        const Arrival& arrival = arrivals[a];
        if (awake && !arrival.awake) continue;
        // An entry already there goes after the arrival when it acts later: a column to the
        // left, or the same cell when the arrival comes from a cell that acts earlier.
        for (; i > 0; --i) {
            const int32_t x = xs[i - 1];
            const bool after = x < arrival.cell.x || (x == arrival.cell.x && StepOrder::CellKey({x, y}) > arrival.from);
            if (!after) break;
            --w;
            xs[w] = x;
            entries[w] = entries[i - 1];
        }
        --w;
        xs[w] = arrival.cell.x;
        entries[w] = arrival.entry;
    }
}

void StepOrder::File(std::vector<Arrival>& arrivals) {
    // Sorting by cell key first brings the arrivals of one row together, in the order Merge
    // expects; from and fromIndex then settle ties within a cell.
    std::sort(arrivals.begin(), arrivals.end(), [](const Arrival& a, const Arrival& b) {
        const uint64_t ka = CellKey(a.cell), kb = CellKey(b.cell);
        if (ka != kb) return ka < kb;
        if (a.from != b.from) return a.from < b.from;
        return a.fromIndex < b.fromIndex;
    });
    for (size_t begin = 0; begin < arrivals.size();) {
        const int32_t y = arrivals[begin].cell.y;
        size_t end = begin;
        while (end < arrivals.size() && arrivals[end].cell.y == y) ++end;
        Row& row = RowAt(y);
        Merge(y, row.xs, row.entries, arrivals, begin, end, false);
        Merge(y, row.awakeXs, row.awake, arrivals, begin, end, true);
        begin = end;
    }
}

void StepOrder::FileRowFromLeft(std::vector<Arrival>& arrivals) {
    if (arrivals.empty()) return;
    Row& row = RowAt(arrivals.front().cell.y);
    // The short way needs a row without entries, not even emptied ones, and strictly rising
    // columns; two arrivals in one cell go through File, which orders them by where they came
    // from.
    bool plain = row.entries.empty();
    for (size_t a = 1; a < arrivals.size() && plain; ++a)
        plain = arrivals[a].cell.y == arrivals[0].cell.y && arrivals[a].cell.x > arrivals[a - 1].cell.x;
    if (!plain) {
        File(arrivals);
        return;
    }
    row.xs.reserve(arrivals.size());
    row.entries.reserve(arrivals.size());
    // Read backwards, arrivals at columns 1, 2, 5 are stored as 5, 2, 1, the row's right-to-left
    // order, without a sort.
    for (size_t a = arrivals.size(); a-- > 0;) {
        row.xs.push_back(arrivals[a].cell.x);
        row.entries.push_back(arrivals[a].entry);
        if (!arrivals[a].awake) continue;
        row.awakeXs.push_back(arrivals[a].cell.x);
        row.awake.push_back(arrivals[a].entry);
    }
}

int32_t StepOrder::Find(eng::Vec2i cell, OrderEntry entry) const {
    const Row* row = FindRow(cell.y);
    return row ? FindIn(row->xs, row->entries, cell.x, entry) : -1;
}

size_t StepOrder::CountAt(eng::Vec2i cell) const {
    const Row* row = FindRow(cell.y);
    if (!row) return 0;
    const auto [lo, hi] = Run(row->xs, cell.x);
    size_t n = 0;
    // A place emptied since the last Compact still has its column and so lies in the run, but must
    // not be counted.
    for (size_t i = lo; i < hi; ++i) n += row->entries[i].IsEmpty() ? 0 : 1;
    return n;
}

OrderEntry StepOrder::DormantAt(eng::Vec2i cell) const {
    const Row* row = FindRow(cell.y);
    if (!row) return {};
    const auto [lo, hi] = Run(row->xs, cell.x);
    for (size_t i = lo; i < hi; ++i)
        if (row->entries[i].IsDormant()) return row->entries[i];
    return {};
}

bool StepOrder::Empty(eng::Vec2i cell, OrderEntry entry) {
    Row* row = FindRow(cell.y);
    const int32_t i = row ? FindIn(row->xs, row->entries, cell.x, entry) : -1;
    if (i < 0) return false;
    row->entries[static_cast<size_t>(i)] = {};
    // The flag puts a row on the list once, however many of its places are emptied before the next
    // Compact.
    if (!row->emptied) {
        row->emptied = true;
        _emptiedRows.push_back(row);
    }
    return true;
}

int32_t StepOrder::TakeOut(eng::Vec2i cell, OrderEntry entry) {
    Row* row = FindRow(cell.y);
    const int32_t i = row ? FindIn(row->xs, row->entries, cell.x, entry) : -1;
    if (i < 0) return -1;
    row->entries[static_cast<size_t>(i)] = {};
    // The entry may be filed without being listed awake, so a miss here is no failure.
    const int32_t a = FindIn(row->awakeXs, row->awake, cell.x, entry);
    if (a >= 0) row->awake[static_cast<size_t>(a)] = {};
    if (!row->emptied) {
        row->emptied = true;
        _emptiedRows.push_back(row);
    }
    return i;
}

bool StepOrder::Replace(eng::Vec2i cell, OrderEntry from, OrderEntry to) {
    Row* row = FindRow(cell.y);
    const int32_t i = row ? FindIn(row->xs, row->entries, cell.x, from) : -1;
    if (i < 0) return false;
    // The column stays the same, so the order holds and nothing has to be compacted.
    row->entries[static_cast<size_t>(i)] = to;
    const int32_t a = FindIn(row->awakeXs, row->awake, cell.x, from);
    if (a >= 0) row->awake[static_cast<size_t>(a)] = to;
    return true;
}

// Shifts the places in the rows, so indexes got earlier from Find or TakeOut no longer hold. It
// does not adjust the walk's position either, so it belongs outside WalkAwake.
void StepOrder::Compact() {
    for (Row* row : _emptiedRows) {
        // The columns go first: the blank entries tell which columns to drop, and they are gone
        // once entries has been compacted.
        Drop(row->xs, row->entries);
        Drop(row->entries, row->entries);
        Drop(row->awakeXs, row->awake);
        Drop(row->awake, row->awake);
        row->emptied = false;
    }
    _emptiedRows.clear();
}

bool StepOrder::ListDormantAwake(eng::Vec2i cell) {
    Row* row = FindRow(cell.y);
    if (!row) return false;
    const auto [lo, hi] = Run(row->xs, cell.x);
    for (size_t i = lo; i < hi; ++i)
        if (row->entries[i].IsDormant()) {
            ListAwakeIn(*row, cell, row->entries[i]);
            return true;
        }
    return false;
}

void StepOrder::ListAwake(eng::Vec2i cell, OrderEntry entry) { ListAwakeIn(RowAt(cell.y), cell, entry); }

void StepOrder::ListAwakeIn(Row& row, eng::Vec2i cell, OrderEntry entry) {
    auto [lo, hi] = Run(row.awakeXs, cell.x);
    size_t at = lo;
    // Listings of one cell follow the row's order (rare: an entity arriving where another is).
    if (hi > lo) {
        // The new listing goes behind the last one whose place in the row is lower. With A, B, C
        // in one cell and A and C listed, B has place 1, so it goes after A (0) and before C (2).
        const int32_t mine = FindIn(row.xs, row.entries, cell.x, entry);
        for (size_t k = lo; k < hi; ++k)
            if (FindIn(row.xs, row.entries, cell.x, row.awake[k]) < mine) at = k + 1;
    }
    row.awakeXs.insert(row.awakeXs.begin() + static_cast<std::ptrdiff_t>(at), cell.x);
    row.awake.insert(row.awake.begin() + static_cast<std::ptrdiff_t>(at), entry);
    // An insertion at or before the walked listing pushes that one a place right; without this
    // step the walk would give it a second turn. With the walk at 2 and an insertion at 1, the
    // walked listing is now at 3, and the new one waits for a later walk.
    if (&row == _walkRow && at <= _walkAt) ++_walkAt;
}

bool StepOrder::UnlistAwake(eng::Vec2i cell, OrderEntry entry) {
    Row* row = FindRow(cell.y);
    const int32_t i = row ? FindIn(row->awakeXs, row->awake, cell.x, entry) : -1;
    if (i < 0) return false;
    // Blanked, not erased, so an entry can be unlisted during a walk without shifting the listings
    // still to come.
    row->awake[static_cast<size_t>(i)] = {};
    if (!row->emptied) {
        row->emptied = true;
        _emptiedRows.push_back(row);
    }
    return true;
}

// Scans every row, as no running total is kept.
size_t StepOrder::Count() const {
    size_t n = 0;
    for (const auto& [y, row] : _rows)
        n += static_cast<size_t>(
            std::count_if(row.entries.begin(), row.entries.end(), [](OrderEntry e) { return !e.IsEmpty(); }));
    return n;
}

}  // namespace tg
