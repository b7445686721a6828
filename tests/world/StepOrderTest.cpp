// The step order by rows: where entries are filed, and which awake ones a walk reaches.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "world/StepOrder.h"

namespace {

using eng::Vec2i;
using tg::OrderEntry;
using tg::StepOrder;

// An entry told apart by its number.
OrderEntry Token(uint64_t n) { return OrderEntry::Dormant({0, 0}, n); }

std::vector<uint64_t> Order(const StepOrder& order) {
    std::vector<uint64_t> out;
    order.ForEach([&](OrderEntry e, Vec2i) { out.push_back(e.IdOffset()); });
    return out;
}

StepOrder::Arrival New(uint64_t n, Vec2i cell, uint32_t joined, bool awake = false) {
    return {Token(n), cell, StepOrder::kNew, joined, awake};
}

TEST(StepOrderTest, FilesBottomRowFirstEachRowRightToLeftAndACellsEntriesByWhereTheyCameFrom) {
    StepOrder order;
    order.SetGridRows(0, 4);
    std::vector<StepOrder::Arrival> arrivals = {New(1, {3, 0}, 0), New(2, {5, 0}, 1), New(3, {0, 1}, 2),
                                                New(4, {2, -3}, 3), New(5, {3, 0}, 4)};
    order.File(arrivals);
    // A row outside the grid's is filed too; the two new ones of (3, 0) in the order they came.
    EXPECT_EQ(Order(order), (std::vector<uint64_t>{4, 2, 1, 5, 3}));
    EXPECT_EQ(order.CountAt({3, 0}), 2u);

    // Two come to (3, 0): one from a cell acting earlier (5, 0) goes before those there, one from
    // a later cell (0, 1) after them; a third new one after all.
    ASSERT_GE(order.TakeOut({5, 0}, Token(2)), 0);
    ASSERT_GE(order.TakeOut({0, 1}, Token(3)), 0);
    order.Compact();
    arrivals = {{Token(3), {3, 0}, StepOrder::CellKey({0, 1}), 0, false},
                {Token(2), {3, 0}, StepOrder::CellKey({5, 0}), 0, false},
                New(6, {3, 0}, 0)};
    order.File(arrivals);
    EXPECT_EQ(Order(order), (std::vector<uint64_t>{4, 2, 1, 5, 3, 6}));
    EXPECT_EQ(order.Find({3, 0}, Token(3)), 3);  // its place in its row
    EXPECT_EQ(order.Find({0, 1}, Token(3)), -1);
}

// A walk in step order reaches what is listed awake on its way when its place is still ahead,
// in the walked row or a later one; what is listed behind it waits for the next walk.
TEST(StepOrderTest, AWalkReachesListingsAheadOfItAndLeavesThoseBehindForTheNext) {
    struct Case {
        const char* what;
        Vec2i cell;
        bool thisWalk;
    };
    const std::vector<Case> cases = {
        {"same row, to the left (later)", {2, 1}, true},
        {"same row, to the right (earlier)", {8, 1}, false},
        {"a row above", {9, 2}, true},
        {"a row below", {0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StepOrder order;
        order.SetGridRows(0, 3);
        std::vector<StepOrder::Arrival> arrivals = {New(1, {5, 1}, 0, true), New(2, {4, 1}, 1, true),
                                                    New(3, c.cell, 2, false)};
        order.File(arrivals);
        std::vector<uint64_t> walked;
        bool listed = false;
        auto walk = [&] {
            walked.clear();
            order.WalkAwake(
                [&](OrderEntry e, Vec2i) {
                    walked.push_back(e.IdOffset());
                    // The first one walked lists the third awake, once.
                    if (e.IdOffset() == 1 && !listed) {
                        order.ListAwake(c.cell, Token(3));
                        listed = true;
                    }
                },
                [](OrderEntry, Vec2i) { return true; });
        };
        walk();
        const std::vector<uint64_t> firstWalk =
            c.thisWalk ? std::vector<uint64_t>{1, 2, 3} : std::vector<uint64_t>{1, 2};
        EXPECT_EQ(walked, firstWalk);
        walk();
        // Every listing once, in step order.
        const std::vector<uint64_t> next = c.thisWalk ? std::vector<uint64_t>{1, 2, 3} : std::vector<uint64_t>{3, 1, 2};
        EXPECT_EQ(walked, next);
    }
}

}  // namespace
