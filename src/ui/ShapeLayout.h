#pragma once
// Places a screen's widgets one way on a wide screen and another on a tall one (a phone held
// upright), and switches when the window's shape changes: their rectangles, the columns and
// cell sizes of their grids, the sizes of their labels.
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng::ui {
class Canvas;
class GridLayout;
class RectTransform;
class Text;
}  // namespace eng::ui

namespace tg {

class ShapeLayout : public eng::Component {
public:
    struct Place {
        eng::Vec2 anchorMin, anchorMax, pivot;
        eng::Vec2 position;
        eng::Vec2 size;  // added to the anchors' rectangle
        // Anchors and pivot at one spot of the parent.
        static Place At(eng::Vec2 spot, eng::Vec2 position, eng::Vec2 size) {
            return {spot, spot, spot, position, size};
        }
        // Across the parent's top edge, height tall.
        static Place AcrossTop(float height) { return {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, height}}; }
    };
    struct Grid {
        int columns = 1;
        eng::Vec2 cell{64, 64};
        eng::Vec2 spacing{8, 8};
        float padding = 0;  // around the cells, on every side
    };

    eng::ui::Canvas* Canvas = nullptr;
    float TallBelowWidth = 900;  // a canvas narrower than this, in canvas units, is tall

    void Add(eng::ui::RectTransform* rect, Place wide, Place tall);
    void AddGrid(eng::ui::GridLayout* grid, Grid wide, Grid tall);
    void AddText(eng::ui::Text* text, float wideSize, float tallSize);
    // The size a grid of n cells takes in the given shape, padding included.
    static eng::Vec2 GridSize(const Grid& g, int n);

    bool IsTall() const;
    void Apply();

    void Start() override { Apply(); }
    void LateUpdate() override;

private:
    struct RectEntry {
        eng::ui::RectTransform* rect;
        Place wide, tall;
    };
    struct GridEntry {
        eng::ui::GridLayout* grid;
        Grid wide, tall;
    };
    struct TextEntry {
        eng::ui::Text* text;
        float wide, tall;
    };
    // The shape applied (0 wide, 1 tall), taken from the canvas the first time; -1 without one.
    int Shape();
    static void Apply(const RectEntry& e, bool tall);
    static void Apply(const GridEntry& e, bool tall);

    std::vector<RectEntry> _rects;
    std::vector<GridEntry> _grids;
    std::vector<TextEntry> _texts;
    int _applied = -1;  // 0 wide, 1 tall, -1 not yet
};

}  // namespace tg
