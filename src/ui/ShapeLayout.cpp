/*
 * Keeps a wide and a tall version of every registered rectangle, grid and label, and writes the
 * one that suits the canvas width. LateUpdate rewrites them all only when the shape flips, so
 * between switches a value changed elsewhere stays. Entries are raw pointers and are never
 * removed, so the registered widgets must live as long as the layout goes on applying them.
 */
#include "ui/ShapeLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tg {

// An entry takes its place at once, in the shape the canvas has now, so that the frame the
// screen is built in already shows it laid out (a page built by a menu's Start as well).
int ShapeLayout::Shape() {
    // Later changes come only from Apply, so an entry added after a resize but before the next
    // LateUpdate takes the old shape and switches along with the rest.
    if (_applied < 0 && Canvas) _applied = IsTall() ? 1 : 0;
    return _applied;
}

void ShapeLayout::Add(eng::ui::RectTransform* rect, Place wide, Place tall) {
    if (!rect) return;
    _rects.push_back({rect, wide, tall});
    if (Shape() >= 0) Apply(_rects.back(), _applied == 1);
}

void ShapeLayout::AddGrid(eng::ui::GridLayout* grid, Grid wide, Grid tall) {
    if (!grid) return;
    _grids.push_back({grid, wide, tall});
    if (Shape() >= 0) Apply(_grids.back(), _applied == 1);
}

void ShapeLayout::AddText(eng::ui::Text* text, float wideSize, float tallSize) {
    if (!text) return;
    _texts.push_back({text, wideSize, tallSize});
    if (Shape() >= 0) text->fontSize = _applied == 1 ? tallSize : wideSize;
}

eng::Vec2 ShapeLayout::GridSize(const Grid& g, int n) {
    const float padding = g.padding;
    // Fewer cells than columns narrow the grid: 2 cells of 64 in 3 columns, 8 apart, take 136
    // across, not 208.
    const int cols = n < g.columns ? n : g.columns;
    // Rounds up, so 7 cells in 3 columns give (7 + 2) / 3 = 3 rows; no cells give no rows, without
    // dividing by zero.
    const int rows = cols > 0 ? (n + cols - 1) / cols : 0;
    return {
        static_cast<float>(cols) * g.cell.x + static_cast<float>(cols > 0 ? cols - 1 : 0) * g.spacing.x + 2 * padding,
        static_cast<float>(rows) * g.cell.y + static_cast<float>(rows > 0 ? rows - 1 : 0) * g.spacing.y + 2 * padding};
}

// No canvas counts as wide, and so does a width of exactly TallBelowWidth.
bool ShapeLayout::IsTall() const { return Canvas && Canvas->CanvasSize().x < TallBelowWidth; }

void ShapeLayout::Apply(const RectEntry& e, bool tall) {
    const Place& p = tall ? e.tall : e.wide;
    e.rect->SetAnchors(p.anchorMin, p.anchorMax);
    e.rect->pivot = p.pivot;
    e.rect->anchoredPosition = p.position;
    e.rect->sizeDelta = p.size;
}

void ShapeLayout::Apply(const GridEntry& e, bool tall) {
    const Grid& g = tall ? e.tall : e.wide;
    e.grid->constraint = eng::ui::GridLayout::Constraint::FixedColumnCount;
    e.grid->constraintCount = g.columns;
    e.grid->cellSize = g.cell;
    e.grid->spacing = g.spacing;
    e.grid->padding = {g.padding, g.padding, g.padding, g.padding};
    e.grid->Arrange();
}

void ShapeLayout::Apply() {
    const bool tall = IsTall();
    _applied = tall ? 1 : 0;
    for (const RectEntry& e : _rects) Apply(e, tall);
    for (const GridEntry& e : _grids) Apply(e, tall);
    for (const TextEntry& e : _texts) e.text->fontSize = tall ? e.tall : e.wide;
}

void ShapeLayout::LateUpdate() {
    // An _applied of -1 differs from both shapes, so a layout not yet applied is applied here.
    if (_applied != (IsTall() ? 1 : 0)) Apply();
}

}  // namespace tg
