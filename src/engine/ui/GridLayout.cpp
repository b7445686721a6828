/*
 * Places the active child rects in equal cells by writing their anchors, size and position.
 * Arrange and GridSize select children through the same helper, so the cell count fits the
 * children placed. Each pass starts from the current rect and overwrites whatever else set those
 * fields on a child.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace eng::ui {

namespace {

// Inactive children take no cell, so the ones after them close up.
std::vector<RectTransform*> LaidOutChildren(const GameObject& obj) {
    std::vector<RectTransform*> out;
    for (Transform* child : obj.transform().Children()) {
        GameObject& c = child->gameObject();
        if (!c.ActiveSelf() || c.IsDestroyed()) continue;
        if (RectTransform* rt = c.GetComponent<RectTransform>()) out.push_back(rt);
    }
    return out;
}

}  // namespace

int GridLayout::ChildCount() const { return static_cast<int>(LaidOutChildren(gameObject()).size()); }

Vec2i GridLayout::GridSize() const {
    const int n = ChildCount();
    if (n == 0) return {0, 0};
    int cols = 1;
    // A count below 1 is taken as 1, which keeps the division below valid.
    const int count = std::max(1, constraintCount);
    if (constraint == Constraint::FixedColumnCount) {
        cols = count;
    } else if (constraint == Constraint::FixedRowCount) {
        // Rounds up: 7 children in 3 rows need (7 + 3 - 1) / 3 = 3 columns.
        cols = (n + count - 1) / count;
    } else if (const RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
        const float width = rt->LocalRect().w - padding.left - padding.right;
        const float step = cellSize.x + spacing.x;
        // The last cell has no spacing after it, so one is added to the width: 320 wide with cells
        // of 100 and spacing 10 gives 330 / 110 = 3.
        cols = step > 0 ? static_cast<int>(std::floor((width + spacing.x) / step)) : n;
    }
    // At least one column, however narrow the rect, and no more than there are children, so
    // alignment ignores empty columns.
    cols = std::clamp(cols, 1, n);
    const int rows = (n + cols - 1) / cols;
    return {cols, rows};
}

void GridLayout::Arrange() {
    const RectTransform* self = gameObject().GetComponent<RectTransform>();
    if (!self) return;
    const std::vector<RectTransform*> children = LaidOutChildren(gameObject());
    if (children.empty()) return;
    const Vec2i grid = GridSize();
    const Rect r = self->LocalRect();
    const float blockW = grid.x * cellSize.x + (grid.x - 1) * spacing.x;
    const float blockH = grid.y * cellSize.y + (grid.y - 1) * spacing.y;
    // Negative when the block is larger than the rect; a centred block then spills equally over
    // both sides.
    const float freeW = r.w - padding.left - padding.right - blockW;
    const float freeH = r.h - padding.top - padding.bottom - blockH;
    // Offsets of the block from the top-left corner inside the padding.
    const float offX = padding.left + freeW * 0.5f * static_cast<float>(Text::Column(childAlignment));
    const float offY = padding.top + freeH * 0.5f * static_cast<float>(2 - Text::Row(childAlignment));
    for (size_t i = 0; i < children.size(); ++i) {
        RectTransform* c = children[i];
        const int col = static_cast<int>(i) % grid.x, row = static_cast<int>(i) / grid.x;
        const float left = offX + col * (cellSize.x + spacing.x);
        const float top = offY + row * (cellSize.y + spacing.y);
        c->anchorMin = c->anchorMax = {0, 1};
        c->sizeDelta = cellSize;
        // The anchor is the parent's top-left and y points up, so distances down are negated. With
        // cells 100 high, a centred pivot and top = 100, y is -(100 + 50) = -150.
        c->anchoredPosition = {left + c->pivot.x * cellSize.x, -(top + (1 - c->pivot.y) * cellSize.y)};
    }
}

}  // namespace eng::ui
