#pragma once
// The order in which a cave's entities take their turns, kept by row: a bucket for every row,
// bottom row first, each ordered from right to left, with its column beside every entry. The
// entries of one cell keep the order they came in, as a stable sort of the whole order would
// leave them. A move within its row passes only the entries between its two columns; a move to
// another row leaves one bucket and joins the other, and no entry keeps a place number that
// would have to be written again. Each row also lists its awake entries, in the same order, so
// that a step walks those only.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/Math.h"
#include "world/OrderEntry.h"

namespace tg {

class StepOrder {
public:
    // The step order of cells as one number: bottom row first, each row from right to left.
    static uint64_t CellKey(eng::Vec2i cell) {
        const auto row = static_cast<uint32_t>(cell.y) ^ 0x80000000u;
        const auto column = static_cast<uint32_t>(~cell.x) ^ 0x80000000u;  // larger x first
        return static_cast<uint64_t>(row) << 32 | column;
    }

    // An entry coming to its cell, from another cell (from: that cell's key, fromIndex: its place
    // in that row) or new to the order (from: kNew, fromIndex: the order it came in).
    struct Arrival {
        OrderEntry entry;
        eng::Vec2i cell;
        uint64_t from = 0;
        uint32_t fromIndex = 0;
        bool awake = false;  // listed awake too
    };
    static constexpr uint64_t kNew = UINT64_MAX;

    void Clear();
    // The rows of the grid are found directly; any other row works too, through a map.
    void SetGridRows(int32_t yMin, int32_t count);

    // Files the arrivals, whose old places are emptied already, where a stable sort of the whole
    // order by cell would put them: among the entries of their cell, before those already there
    // when they come from a cell that acts earlier, after them when from one that acts later or
    // new, and among each other by where they were. Reorders the vector.
    void File(std::vector<Arrival>& arrivals);
    // Files the arrivals of one row, all new to the order and given from left to right (a level
    // as it loads), as File would, in one pass when the row holds nothing yet.
    void FileRowFromLeft(std::vector<Arrival>& row);
    // The place of the entry of that cell in its row; -1 when it is not there.
    int32_t Find(eng::Vec2i cell, OrderEntry entry) const;
    // How many entries are filed at that cell.
    size_t CountAt(eng::Vec2i cell) const;
    // The dormant entry filed at that cell; empty when none (a dormant one is alone in its cell).
    OrderEntry DormantAt(eng::Vec2i cell) const;
    // Empties the place of the entry in its row and its awake listing, if any; returns the
    // place it had (-1: not there). The other places stay as they are until Compact.
    int32_t TakeOut(eng::Vec2i cell, OrderEntry entry);
    // Empties the place of the entry in its row (its awake listing is left to UnlistAwake); the
    // other places stay as they are until Compact. False when it is not there.
    bool Empty(eng::Vec2i cell, OrderEntry entry);
    // Puts `to` in the place of `from`, in its row and among the awake of the row.
    bool Replace(eng::Vec2i cell, OrderEntry from, OrderEntry to);
    // Drops the emptied places of the rows and of their awake lists.
    void Compact();

    // Lists the entry of that cell awake; it must be in its row and not listed yet. During a
    // walk, it is walked in that walk when its place comes after the entry walked now.
    void ListAwake(eng::Vec2i cell, OrderEntry entry);
    // ListAwake for the dormant entry filed at that cell; false when there is none.
    bool ListDormantAwake(eng::Vec2i cell);
    // Empties the awake listing of the entry. False when it is not listed.
    bool UnlistAwake(eng::Vec2i cell, OrderEntry entry);

    // Calls turn(entry, cell) for every awake listing in step order, including those listed on
    // the way that come after the one walked now; after each row, keeps the listings of that row
    // for which stays(entry, cell) holds.
    template <class Turn, class Stays>
    void WalkAwake(Turn&& turn, Stays&& stays) {
        for (auto& [y, row] : _rows) {
            if (row.awake.empty()) continue;
            _walkRow = &row;
            for (_walkAt = 0; _walkAt < row.awake.size(); ++_walkAt) {
                const OrderEntry entry = row.awake[_walkAt];
                if (!entry.IsEmpty()) turn(entry, eng::Vec2i{row.awakeXs[_walkAt], y});
            }
            _walkRow = nullptr;
            size_t kept = 0;
            for (size_t i = 0; i < row.awake.size(); ++i) {
                const OrderEntry entry = row.awake[i];
                if (entry.IsEmpty() || !stays(entry, eng::Vec2i{row.awakeXs[i], y})) continue;
                row.awake[kept] = entry;
                row.awakeXs[kept++] = row.awakeXs[i];
            }
            row.awake.resize(kept);
            row.awakeXs.resize(kept);
        }
    }

    // Every entry in step order, emptied places left out: f(entry, cell).
    template <class F>
    void ForEach(F&& f) const {
        for (const auto& [y, row] : _rows)
            for (size_t i = 0; i < row.entries.size(); ++i)
                if (!row.entries[i].IsEmpty()) f(row.entries[i], eng::Vec2i{row.xs[i], y});
    }
    // Every awake listing in step order: f(entry, cell).
    template <class F>
    void ForEachAwake(F&& f) const {
        for (const auto& [y, row] : _rows)
            for (size_t i = 0; i < row.awake.size(); ++i)
                if (!row.awake[i].IsEmpty()) f(row.awake[i], eng::Vec2i{row.awakeXs[i], y});
    }
    // Entries filed, emptied places left out.
    size_t Count() const;

private:
    struct Row {
        std::vector<int32_t> xs;  // the column of each entry, right to left
        std::vector<OrderEntry> entries;
        std::vector<int32_t> awakeXs;
        std::vector<OrderEntry> awake;
        bool emptied = false;  // holds places emptied since the last Compact
    };

    Row* FindRow(int32_t y);
    const Row* FindRow(int32_t y) const { return const_cast<StepOrder*>(this)->FindRow(y); }
    Row& RowAt(int32_t y);
    void ListAwakeIn(Row& row, eng::Vec2i cell, OrderEntry entry);
    // Merges the arrivals of one row (in step order) into its entries or, for awake, listings.
    static void Merge(int32_t y, std::vector<int32_t>& xs, std::vector<OrderEntry>& entries,
                      const std::vector<Arrival>& arrivals, size_t begin, size_t end, bool awake);

    std::map<int32_t, Row> _rows;  // by y; a row once made stays until Clear
    int32_t _gridYMin = 0;
    std::vector<Row*> _gridRows;  // the grid's rows, made on first use
    std::vector<Row*> _emptiedRows;
    Row* _walkRow = nullptr;  // the row walked now, and the listing walked in it
    size_t _walkAt = 0;
};

}  // namespace tg
