// Rect layout: anchors, pivots, sizes and scales at the four corners, stretching, nesting,
// canvas scaling at the reference and at a phone's screen, and the grid layout.
#include "UiFixture.h"
#include "engine/ui/GridLayout.h"

namespace {

// One row of the corner table. The expected rect is for a 1280-unit-wide canvas, so the test
// shifts the right-hand rows itself when the canvas is wider.
struct CornerCase {
    const char* name;
    eng::Vec2 corner;  // anchor and pivot
    eng::Vec2 position;
    eng::Rect expected;  // canvas units
};

}  // namespace

// The scale is the screen's height over 720, and the width in units follows from it: 2400x1080
// gives 1080 / 720 = 1.5 and 2400 / 1.5 = 1600 units across.
TEST_F(UiTest, CanvasScaleMatchesTheHeight) {
    struct Case {
        int w, h;
        float scale;
        eng::Vec2 canvasSize;
    };
    const Case cases[] = {
        {1280, 720, 1.f, {1280, 720}},
        {2400, 1080, 1.5f, {1600, 720}},
        {1920, 1080, 1.5f, {1280, 720}},
        {1440, 1080, 1.5f, {960, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        StartEngine(c.w, c.h);
        EXPECT_FLOAT_EQ(canvas->ScaleFactor(), c.scale);
        EXPECT_FLOAT_EQ(canvas->CanvasSize().x, c.canvasSize.x);
        EXPECT_FLOAT_EQ(canvas->CanvasSize().y, c.canvasSize.y);
        // The root rect is in screen pixels, so the scale must cancel out: 1600 units times 1.5 is
        // the full 2400.
        const eng::Rect root = eng::ui::RectTransform::Of(canvas->gameObject())->ScreenRect();
        EXPECT_EQ(root, (eng::Rect{0, 0, float(c.w), float(c.h)}));
    }
    // With 0 as the last argument the width is matched instead of the height: 2400 / 1280 = 1.875,
    // where matching the height would give 1.5.
    EXPECT_FLOAT_EQ(eng::ui::Canvas::ScaleFactorFor(2400, 1080, {1280, 720}, 0), 2400.f / 1280.f);
}

// When the screen is taller than wide, the 720 units go across instead of up: 1080x2400 scales by
// 1080 / 720 = 1.5 and is 2400 / 1.5 = 1600 units high. At 1000x400 the height still rules, giving
// 1000 * 720 / 400 = 1800 units. A square screen comes out the same either way.
TEST_F(UiTest, ATurnedCanvasMatchesATallScreensWidthAndLeavesWideOnesAlone) {
    struct Case {
        int w, h;
        eng::Vec2 canvasSize;
    };
    const Case cases[] = {
        {1280, 720, {1280, 720}},  {2400, 1080, {1600, 720}}, {1000, 400, {1800, 720}},
        {1080, 2400, {720, 1600}}, {480, 720, {720, 1080}},   {720, 720, {720, 720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        StartEngine(c.w, c.h);
        // No frame runs between setting the flag and reading the size, so the canvas has to answer
        // from the flag as it stands now.
        canvas->turnForPortrait = true;
        EXPECT_NEAR(canvas->CanvasSize().x, c.canvasSize.x, 0.01f);
        EXPECT_NEAR(canvas->CanvasSize().y, c.canvasSize.y, 0.01f);
        const eng::Rect root = eng::ui::RectTransform::Of(canvas->gameObject())->ScreenRect();
        EXPECT_NEAR(root.w, float(c.w), 0.01f);
        EXPECT_NEAR(root.h, float(c.h), 0.01f);
    }
}

// The canvas is laid out in what the insets leave of the screen, and minUnitDp sets the least size
// of one unit in dp. On the notched row 2532 - 2 * 141 = 2250 and 1170 - 63 = 1107 pixels remain,
// and the 720 units are matched to 1107, not 1170. On the narrow phone 0.75 dp is 2.25 pixels at
// 480 dpi, so 840 pixels make 373.3 units.
TEST_F(UiTest, ACanvasCoversTheSafeAreaAndKeepsItsUnitsAFingersSizeWhenAsked) {
    struct Case {
        const char* name;
        int w, h;
        float dpi;
        eng::ScreenInsets insets;
        bool turned;
        float minUnitDp;
        eng::Vec2 canvasSize;
        eng::Rect root;  // screen pixels
    };
    const Case cases[] = {
        {"desktop", 1280, 720, 96, {}, false, 0.75f, {1280, 720}, {0, 0, 1280, 720}},
        // A phone on its side with a notch either side: the height is matched, the sides cut.
        {"notched", 2532, 1170, 480, {141, 141, 0, 63}, false, 0, {2250.f * 720 / 1107, 720}, {141, 63, 2250, 1107}},
        // 280 dp across: 720 units would be 0.39 dp each, so the canvas has 0.75 dp units instead.
        {"narrow phone", 840, 1959, 480, {}, true, 0.75f, {280 / 0.75f, 653 / 0.75f}, {0, 0, 840, 1959}},
        {"narrow phone, no floor", 840, 1959, 480, {}, true, 0, {720, 1959 * 720.f / 840}, {0, 0, 840, 1959}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartEngine(c.w, c.h);
        eng::Screen::dpi = c.dpi;
        eng::Screen::safeArea = c.insets;
        canvas->turnForPortrait = c.turned;
        canvas->minUnitDp = c.minUnitDp;
        EXPECT_NEAR(canvas->CanvasSize().x, c.canvasSize.x, 0.05f);
        EXPECT_NEAR(canvas->CanvasSize().y, c.canvasSize.y, 0.05f);
        const eng::Rect root = eng::ui::RectTransform::Of(canvas->gameObject())->ScreenRect();
        EXPECT_NEAR(root.x, c.root.x, 0.05f);
        EXPECT_NEAR(root.y, c.root.y, 0.05f);
        EXPECT_NEAR(root.w, c.root.w, 0.05f);
        EXPECT_NEAR(root.h, c.root.h, 0.05f);
        // What a corner holds sits in the safe area's corner, and a screen point maps back.
        auto* corner = Widget("corner", {0, 0}, {0, 0}, {10, 10});
        EXPECT_NEAR(corner->ScreenRect().x, c.root.x, 0.05f);
        EXPECT_NEAR(canvas->ScreenToCanvas({c.root.x, c.root.y}).x, 0, 0.01f);
        // Units times the scale are pixels, and a dp is dpi / 160 pixels, so 48 dp at 480 dpi must
        // come to 144 pixels whatever the canvas scale is.
        EXPECT_NEAR(canvas->DpToUnits(48) * canvas->ScaleFactor(), 48 * c.dpi / 160, 0.01f);
    }
    // The safe area is static and outlives this test, so it is emptied whatever the last row of
    // the table held.
    eng::Screen::safeArea = {};
}

// Anchor and pivot are the same corner, so the widget's own corner lands at the canvas corner plus
// the position. For bottom-right the right edge is at 1280 - 30 = 1250 and the left one at 1250 -
// 200 = 1050.
TEST_F(UiTest, CornersPlaceThePivotAtTheAnchorPlusPosition) {
    const float P = 30;
    const CornerCase cases[] = {
        {"bottom-left", {0, 0}, {P, P}, {30, 30, 200, 100}},
        {"bottom-right", {1, 0}, {-P, P}, {1280 - 30 - 200, 30, 200, 100}},
        {"top-left", {0, 1}, {P, -P}, {30, 720 - 30 - 100, 200, 100}},
        {"top-right", {1, 1}, {-P, -P}, {1280 - 30 - 200, 720 - 30 - 100, 200, 100}},
    };
    for (int screen = 0; screen < 2; ++screen) {
        StartEngine(screen == 0 ? 1280 : 2400, screen == 0 ? 720 : 1080);
        const float k = screen == 0 ? 1.f : 1.5f;
        const float canvasW = screen == 0 ? 1280.f : 1600.f;
        for (const CornerCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (screen ? " at 2400x1080" : " at 1280x720"));
            auto* rt = Widget(c.name, c.corner, c.position, {200, 100});
            eng::Rect want = c.expected;
            // At 2400x1080 the canvas is 1600 units wide, so the bottom-right x becomes 1050 + 320
            // = 1370, or 2055 pixels. The height stays 720 units, so y needs no such shift.
            if (c.corner.x == 1) want.x += canvasW - 1280;  // the right side follows the wider canvas
            EXPECT_EQ(rt->CanvasRect(), want);
            EXPECT_EQ(rt->ScreenRect(), (eng::Rect{want.x * k, want.y * k, want.w * k, want.h * k}));
            // Scaled by 2 about the pivot: the corner stays put, the rect grows inwards.
            rt->transform().localScale = {2, 2, 1};
            const eng::Rect scaled = rt->CanvasRect();
            // Compares the edge that holds the pivot: the left one for a left corner, the right
            // one otherwise. For bottom-right at 1280x720 the right edge stays at 1250 while the
            // left one moves from 1050 to 850.
            EXPECT_FLOAT_EQ(c.corner.x == 0 ? scaled.x : scaled.XMax(), c.corner.x == 0 ? want.x : want.XMax());
            EXPECT_FLOAT_EQ(c.corner.y == 0 ? scaled.y : scaled.YMax(), c.corner.y == 0 ? want.y : want.YMax());
            EXPECT_FLOAT_EQ(scaled.w, 400);
            EXPECT_FLOAT_EQ(scaled.h, 200);
        }
    }
}

TEST_F(UiTest, StretchedAndNestedRectsFollowTheirParents) {
    auto* panel = Widget("panel", {0.5f, 0.5f}, {100, 0}, {400, 300});
    EXPECT_EQ(panel->CanvasRect(), (eng::Rect{640 + 100 - 200, 360 - 150, 400, 300}));

    auto* fill = Widget("fill", {0, 0}, {0, 0}, {0, 0}, &panel->gameObject());
    fill->Stretch();
    fill->pivot = {0.5f, 0.5f};
    // With stretched anchors sizeDelta is added to the parent's size: 400 - 20 = 380 wide. The
    // centred pivot splits the difference evenly, so the left edge is 540 + 10 = 550.
    fill->sizeDelta = {-20, -20};  // a 10-unit margin on each side
    EXPECT_EQ(fill->CanvasRect(), (eng::Rect{550, 220, 380, 280}));

    // A child of a scaled parent is scaled with it, about the parent's pivot.
    panel->transform().localScale = {0.5f, 0.5f, 1};
    auto* dot = Widget("dot", {1, 1}, {0, 0}, {20, 20}, &panel->gameObject());
    const eng::Rect d = dot->CanvasRect();
    EXPECT_FLOAT_EQ(d.w, 10);
    EXPECT_FLOAT_EQ(d.XMax(), 740 + 100);  // the panel's top-right corner, now 100 from its centre
    EXPECT_FLOAT_EQ(d.YMax(), 360 + 75);
    // The local point is measured from the dot's pivot, its top-right corner, in units before
    // scaling. The centre is 5 pixels left of and below that corner, and 5 / 0.5 = 10.
    EXPECT_EQ(dot->ScreenToLocal({d.x + d.w / 2, d.y + d.h / 2}), (eng::Vec2{-10, -10}));
}

TEST_F(UiTest, GridLayoutFillsRowsFromTheTopLeft) {
    auto* grid = Widget("grid", {0, 0}, {0, 0}, {330, 500}, nullptr, false);
    auto* layout = grid->gameObject().AddComponent<eng::ui::GridLayout>();
    layout->cellSize = {100, 50};
    layout->spacing = {10, 5};
    layout->padding = {5, 5, 10, 0};
    std::vector<eng::ui::RectTransform*> cells;
    // The cells start centred and 1 by 1, so the sizes and places checked below can come from
    // nothing but Arrange.
    for (int i = 0; i < 7; ++i)
        cells.push_back(Widget("cell" + std::to_string(i), {0.5f, 0.5f}, {}, {1, 1}, &grid->gameObject()));
    // Six visible cells in three columns make two rows; counting the seventh would make three.
    cells[6]->gameObject().SetActive(false);  // hidden children take no cell
    layout->Arrange();
    // (330 - 10 + 10) / 110 = 3 columns.
    EXPECT_EQ(layout->GridSize(), (eng::Vec2i{3, 2}));
    EXPECT_EQ(cells[0]->CanvasRect(), (eng::Rect{5, 500 - 10 - 50, 100, 50}));
    EXPECT_EQ(cells[2]->CanvasRect(), (eng::Rect{225, 440, 100, 50}));
    EXPECT_EQ(cells[3]->CanvasRect(), (eng::Rect{5, 385, 100, 50}));

    // One fixed row puts all six cells side by side, 6 * 100 + 5 * 10 = 650 units in the 320 left
    // inside the padding. Centring lets the row stick out equally at both ends: it starts at 5 -
    // 165 = -160, and the second cell is at -50.
    layout->constraint = eng::ui::GridLayout::Constraint::FixedRowCount;
    layout->constraintCount = 1;
    layout->childAlignment = eng::ui::TextAnchor::MiddleCenter;
    layout->Arrange();
    EXPECT_EQ(layout->GridSize(), (eng::Vec2i{6, 1}));
    EXPECT_FLOAT_EQ(cells[1]->CanvasRect().x, 5 + (320 - 650) / 2.f + 110);
}
