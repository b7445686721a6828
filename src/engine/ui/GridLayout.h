#pragma once
// Lays out the active child rects in a grid of equal cells, row by row from the top-left,
// within the padding; the block of cells is placed by childAlignment. Runs on Start and in
// every LateUpdate; Arrange() does it at once.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Text.h"

namespace eng::ui {

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayout : public Component {
public:
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Padding padding;
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    void Arrange();
    // Columns and rows the current children take.
    Vec2i GridSize() const;

    void Start() override { Arrange(); }
    void LateUpdate() override { Arrange(); }

private:
    int ChildCount() const;
};

}  // namespace eng::ui
