#include <gtest/gtest.h>

#include <string>

#include "presentation/CameraFraming.h"

using tg::CameraFraming;

namespace {

// A screen of w x h pixels whose top `bar` pixels the HUD covers, looking at a cave of cw x ch
// cells (their edges from -0.5, as the grid draws them) at a view of `size` cells' half height.
CameraFraming::Input Screen(float w, float h, float bar, float cw, float ch, float size, float widest) {
    CameraFraming::Input in;
    in.screen = {w, h};
    in.areas = {{0, 0, w, h - bar}};
    in.orthoSize = size;
    in.widestOrthoSize = widest;
    in.cave = {-0.5f, -0.5f, cw, ch};
    return in;
}

// What the area shows of the world with the camera at c.
eng::Rect Shown(const CameraFraming& f, const CameraFraming::Input& in, eng::Vec2 c) {
    return f.AreaInWorld(in.screen, c);
}

}  // namespace

TEST(CameraFramingTest, ACaveThatFitsIsCentredInTheAreaAndStill) {
    struct Case {
        const char* name;
        CameraFraming::Input in;
        float size;  // the size the view takes
    };
    const Case cases[] = {
        // 1280x720 at size 8: 45 px a cell; the bar takes 90 px, 14 rows are left.
        {"desktop", Screen(1280, 720, 90, 14, 10, 8, 8), 8},
        // A phone held sideways: 12.8 rows less the bar are enough.
        {"phone sideways", Screen(2400, 1080, 130, 14, 10, 6.4f, 8), 6.4f},
        // Upright: 12.8 cells across are too few for 14; widened to 14 across, within reach.
        {"phone upright", Screen(1080, 2400, 240, 14, 10, 14.2222f, 17.7778f), 14 * 2400.f / 1080 / 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CameraFraming f = CameraFraming::Frame(c.in);
        EXPECT_NEAR(f.orthoSize, c.size, 1e-3f);
        EXPECT_EQ(f.min, f.max);  // nowhere to go
        // Wherever the hero stands, the cave sits in the middle of the area, whole.
        for (eng::Vec2 hero : {eng::Vec2{0, 0}, eng::Vec2{13, 9}, eng::Vec2{-40, 70}}) {
            const eng::Rect shown = Shown(f, c.in, f.Follow(hero));
            EXPECT_NEAR(shown.x + shown.w / 2, 6.5f, 1e-3f);
            EXPECT_NEAR(shown.y + shown.h / 2, 4.5f, 1e-3f);
            EXPECT_LE(shown.x, -0.5f + 1e-3f);
            EXPECT_GE(shown.XMax(), 13.5f - 1e-3f);
            EXPECT_LE(shown.y, -0.5f + 1e-3f);
            EXPECT_GE(shown.YMax(), 9.5f - 1e-3f);
        }
    }
}

TEST(CameraFramingTest, ABiggerCaveIsFollowedWithAtMostHalfACellShownOutside) {
    const CameraFraming::Input in = Screen(1280, 720, 90, 41, 41, 8, 8);
    const CameraFraming f = CameraFraming::Frame(in);
    EXPECT_FLOAT_EQ(f.orthoSize, 8);  // out of reach: the player's view
    struct Case {
        eng::Vec2 hero;
        const char* where;
    };
    const Case cases[] = {{{1, 1}, "bottom left"}, {{39, 1}, "bottom right"}, {{39, 39}, "top right"},
                          {{1, 39}, "top left"},   {{20, 20}, "middle"},      {{-100, 500}, "far off"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const eng::Rect shown = Shown(f, in, f.Follow(c.hero));
        EXPECT_GE(shown.x, -1 - 1e-3f);
        EXPECT_LE(shown.XMax(), 41 + 1e-3f);
        EXPECT_GE(shown.y, -1 - 1e-3f);
        EXPECT_LE(shown.YMax(), 41 + 1e-3f);
    }
    // In the middle nothing holds the camera: the hero is in the middle of the area.
    const eng::Rect middle = Shown(f, in, f.Follow({20, 20}));
    EXPECT_NEAR(middle.x + middle.w / 2, 20, 1e-3f);
    EXPECT_NEAR(middle.y + middle.h / 2, 20, 1e-3f);
    // In a corner it shows exactly half a cell beyond the two edges.
    const eng::Rect corner = Shown(f, in, f.Follow({0, 0}));
    EXPECT_NEAR(corner.x, -1, 1e-3f);
    EXPECT_NEAR(corner.y, -1, 1e-3f);
}

TEST(CameraFramingTest, EachSideIsFramedOnItsOwn) {
    // 20 wide fits across 1280 px at 45 px a cell; 60 high does not fit 14 rows.
    const CameraFraming::Input in = Screen(1280, 720, 90, 20, 60, 8, 8);
    const CameraFraming f = CameraFraming::Frame(in);
    EXPECT_EQ(f.min.x, f.max.x);
    EXPECT_LT(f.min.y, f.max.y);
    const eng::Rect shown = Shown(f, in, f.Follow({0, 30}));
    EXPECT_NEAR(shown.x + shown.w / 2, 9.5f, 1e-3f);
    EXPECT_NEAR(shown.y + shown.h / 2, 30, 1e-3f);
    // Upright, a cave a little too wide is widened to fit across, and its height is followed.
    const CameraFraming::Input tall = Screen(1080, 2400, 240, 14, 200, 14.2222f, 17.7778f);
    const CameraFraming g = CameraFraming::Frame(tall);
    EXPECT_NEAR(g.orthoSize, 14 * 2400.f / 1080 / 2, 1e-3f);
    EXPECT_EQ(g.min.x, g.max.x);
    EXPECT_LT(g.min.y, g.max.y);
}

TEST(CameraFramingTest, TheViewIsWidenedOnlyAsFarAsAllowed) {
    // 16 across needs size 17.78 upright: just within reach; 17 across is beyond it, so the
    // width is followed at the player's size.
    const CameraFraming within = CameraFraming::Frame(Screen(1080, 2400, 240, 16, 10, 14.2222f, 17.7778f));
    EXPECT_NEAR(within.orthoSize, 17.7778f, 1e-3f);
    EXPECT_EQ(within.min.x, within.max.x);
    const CameraFraming beyond = CameraFraming::Frame(Screen(1080, 2400, 240, 17, 10, 14.2222f, 17.7778f));
    EXPECT_FLOAT_EQ(beyond.orthoSize, 14.2222f);
    EXPECT_LT(beyond.min.x, beyond.max.x);
    // Nothing is ever narrowed: a cave far smaller than the view keeps the player's zoom.
    EXPECT_FLOAT_EQ(CameraFraming::Frame(Screen(1280, 720, 90, 3, 3, 8, 8)).orthoSize, 8);
}

TEST(CameraFramingTest, TheAreaThatShowsTheCaveLargestIsTaken) {
    // Touch controls in both bottom corners: the band above them, or the column between them.
    CameraFraming::Input in = Screen(1280, 720, 90, 14, 10, 8, 8);
    const eng::Rect above{0, 200, 1280, 430}, between{200, 0, 800, 630};
    in.areas = {above, between};
    EXPECT_EQ(CameraFraming::ChooseArea(in), between);  // 10 rows need more than 430 px
    in.cave = {-0.5f, -0.5f, 40, 6};                    // long and low: the band
    EXPECT_EQ(CameraFraming::ChooseArea(in), above);
    in.areas = {{0, 0, 0, 0}};  // nothing usable: the whole screen
    EXPECT_EQ(CameraFraming::ChooseArea(in), (eng::Rect{0, 0, 1280, 720}));
}

TEST(CameraFramingTest, TheFreeViewKeepsThePlayersSizeAndGoesAnywhere) {
    const CameraFraming::Input in = Screen(1080, 2400, 240, 14, 10, 14.2222f, 17.7778f);
    const CameraFraming f = CameraFraming::Free(in);
    EXPECT_FLOAT_EQ(f.orthoSize, 14.2222f);
    EXPECT_EQ(f.Follow({-300, 900}), (eng::Vec2{-300, 900}));
    EXPECT_EQ(f.area, in.areas[0]);
    // Degenerate sizes frame nothing rather than divide by zero.
    EXPECT_FLOAT_EQ(CameraFraming::Frame(Screen(0, 0, 0, 14, 10, 8, 8)).orthoSize, 8);
    EXPECT_EQ(CameraFraming::Frame(Screen(1280, 720, 90, 0, 0, 8, 8)).Clamp({5, 5}), (eng::Vec2{5, 5}));
}
