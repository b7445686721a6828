/*
 * Keeps a wide and a tall arrangement for each registered rect, grid and text, and writes the one
 * that suits the canvas width. The Add calls only record. Widgets change when Apply runs, and
 * LateUpdate runs it when the shape differs from the one last applied.
 */
#include "scenes/EditorLayout.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tg {

void EditorLayout::Add(eng::ui::RectTransform* rect, Place wide, Place tall) {
    if (rect) _rects.push_back({rect, wide, tall});
}

void EditorLayout::AddGrid(eng::ui::GridLayout* grid, Grid wide, Grid tall) {
    if (grid) _grids.push_back({grid, wide, tall});
}

void EditorLayout::AddText(eng::ui::Text* text, float wideSize, float tallSize) {
    if (text) _texts.push_back({text, wideSize, tallSize});
}

eng::Vec2 EditorLayout::GridSize(const Grid& g, int n) {
    const float padding = g.padding;
    const int cols = n < g.columns ? n : g.columns;
    // Rounds up, so a part-filled row counts whole. Twelve cells of 130 x 120 in 6 columns, with
    // gaps of 16 and no padding, give 17 / 6 = 2 rows and a size of 860 x 256.
    const int rows = cols > 0 ? (n + cols - 1) / cols : 0;
    return {
        static_cast<float>(cols) * g.cell.x + static_cast<float>(cols > 0 ? cols - 1 : 0) * g.spacing.x + 2 * padding,
        static_cast<float>(rows) * g.cell.y + static_cast<float>(rows > 0 ? rows - 1 : 0) * g.spacing.y + 2 * padding};
}

bool EditorLayout::IsTall() const { return Canvas && Canvas->CanvasSize().x < TallBelowWidth; }

void EditorLayout::Apply() {
    const bool tall = IsTall();
    _applied = tall ? 1 : 0;
    for (const RectEntry& e : _rects) {
        const Place& p = tall ? e.tall : e.wide;
        e.rect->SetAnchors(p.anchorMin, p.anchorMax);
        e.rect->pivot = p.pivot;
        e.rect->anchoredPosition = p.position;
        e.rect->sizeDelta = p.size;
    }
    for (const GridEntry& e : _grids) {
        const Grid& g = tall ? e.tall : e.wide;
        e.grid->constraint = eng::ui::GridLayout::Constraint::FixedColumnCount;
        e.grid->constraintCount = g.columns;
        e.grid->cellSize = g.cell;
        e.grid->spacing = g.spacing;
        e.grid->padding = {g.padding, g.padding, g.padding, g.padding};
        e.grid->Arrange();
    }
    for (const TextEntry& e : _texts) e.text->fontSize = tall ? e.tall : e.wide;
}

void EditorLayout::LateUpdate() {
    // Compares shapes, not widths: an entry added after Apply waits for the next change of shape
    // or an explicit Apply.
    if (_applied != (IsTall() ? 1 : 0)) Apply();
}

}  // namespace tg
