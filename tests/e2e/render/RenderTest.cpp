// Opens a real window, draws a tile map, tinted rotated sprites, a UI panel and a text
// label, saves the frame as a PNG in the build folder and checks the pixels where each
// element must be.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SpriteIndex.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPlatform.h"

namespace fs = std::filesystem;
using eng::sdl::PngFile;
using eng::sdl::PngImage;

namespace {

// Packed with red in the top byte and alpha in the lowest, the order At below unpacks. The colours
// differ by far more than the tolerance in Near, so one cannot pass for another.
constexpr uint32_t kGreen = 0x00C800FF, kBlue = 0x0000C8FF, kGold = 0xE0B000FF, kWhite = 0xFFFFFFFF;

// Four 32 x 32 sprites: two tiles, a gold tile, and "half" (opaque top half) to see rotation.
void WriteAtlas(const fs::path& gfx) {
    fs::create_directories(gfx);
    PngImage atlas(128, 32, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            atlas.At(x, y) = kGreen;
            atlas.At(32 + x, y) = kBlue;
            // Only rows 0 to 15 are opaque, which makes a turn visible. The pixels are white so
            // that a tint comes out as exactly the tint colour.
            atlas.At(64 + x, y) = y < 16 ? kWhite : 0;
            atlas.At(96 + x, y) = kGold;
        }
    // A failed ASSERT returns from this helper only; the calling test goes on to its own checks.
    ASSERT_TRUE(PngFile::Write((gfx / "atlas0.png").string(), atlas));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it. The rectangles must match the columns painted above, and 32 pixels
    // per unit makes each sprite one unit wide.
    std::ofstream(gfx / "sprites_index.json") << R"({"pixelsPerUnit": 32, "atlases": ["gfx/atlas0.png"], "sprites": {
        "green": {"atlas": 0, "x": 0, "y": 0, "w": 32, "h": 32},
        "blue": {"atlas": 0, "x": 32, "y": 0, "w": 32, "h": 32},
        "half": {"atlas": 0, "x": 64, "y": 0, "w": 32, "h": 32},
        "gold": {"atlas": 0, "x": 96, "y": 0, "w": 32, "h": 32}}})";
}

class NamedTile : public eng::Tile {
public:
    explicit NamedTile(std::string s) : _sprite(std::move(s)) {}
    void GetTileData(eng::Vec3i, eng::TileMap&, eng::TileData& data) override { data.sprite = _sprite; }

private:
    std::string _sprite;
};

struct Rgb {
    int r, g, b;
};
Rgb At(const PngImage& img, int x, int y) {
    const uint32_t p = img.At(x, y);
    return {int(p >> 24), int((p >> 16) & 0xFF), int((p >> 8) & 0xFF)};
}
::testing::AssertionResult Near(const PngImage& img, int x, int y, Rgb want, int tol = 8) {
    const Rgb got = At(img, x, y);
    if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol && std::abs(got.b - want.b) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got.r << "," << got.g << ","
                                         << got.b << " not " << want.r << "," << want.g << "," << want.b;
}

}  // namespace

TEST(RenderE2e, TilesSpritesUiAndTextLandWhereTheyMust) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no DISPLAY: the real-window test needs an X server (Xvfb)";
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);

    const fs::path assets = fs::temp_directory_path() / ("tg_e2e_render_" + std::to_string(getpid()));
    // Clears what an earlier run with the same process id may have left behind.
    fs::remove_all(assets);
    WriteAtlas(assets / "gfx");
    fs::create_directories(assets / "fonts");
    fs::path font = fs::path(TG_ASSETS_DIR) / "fonts/DejaVuSans.ttf";
    // Falls back to the system's copy when the assets folder has no font. Either way it is copied
    // under the same name, and if neither exists copy_file throws and the test fails.
    if (!fs::exists(font)) font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    fs::copy_file(font, assets / "fonts/DejaVuSans.ttf");
    // Kept in the build folder, outside the temporary assets, so the picture is still there to
    // look at after the cleanup at the end.
    const fs::path shot = fs::path(TG_BINARY_DIR) / "screenshots/render_test.png";
    fs::create_directories(shot.parent_path());
    // An old picture must not stand in for a missing new one: the check after the frames has to
    // find a file written by this run.
    fs::remove(shot);

    eng::sdl::WindowOptions options;
    options.width = 640;
    options.height = 360;
    options.assetsDir = assets.string();
    options.dataDir = (assets / "user").string();
    options.screenshotPath = shot.string();
    // Must match the number of RunFrame calls below, the second of which has to end in a quit
    // request.
    options.frames = 2;
    eng::sdl::SdlPlatform platform(options);
    ASSERT_TRUE(platform.Ok()) << platform.Error();
    ASSERT_TRUE(eng::SpriteIndex::Shared().LoadFromAssets());
    ASSERT_TRUE(platform.LoadAssets());
    // All pixel positions further down are worked out for 640 x 360, so another size stops the
    // test here.
    ASSERT_EQ(eng::Screen::width, 640);
    ASSERT_EQ(eng::Screen::height, 360);

    eng::Engine engine(&platform);
    // The tiles live outside the scene builder because the map is given their addresses and is
    // still drawn after the builder has returned.
    NamedTile green("green"), blue("blue"), gold("gold");
    eng::TileMap* map = nullptr;
    engine.RegisterScene("render", [&](eng::Scene& scene) {
        // 32 pixels per unit: the view spans x -10..10, y -5.625..5.625.
        auto* cam = scene.CreateObject("Main Camera")->AddComponent<eng::Camera>();
        cam->orthographicSize = 5.625f;
        cam->backgroundColor = {0.1f, 0.1f, 0.1f, 1};

        eng::GameObject* grid = scene.CreateObject("Grid");
        grid->transform().localPosition = {-8, -3, 0};
        map = grid->AddComponent<eng::TileMap>();
        map->SetBounds({0, 0}, {6, 4});
        // Cells with an even x + y are green and the others blue; the pixel check later repeats
        // the same rule.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) map->SetTile({x, y, 0}, (x + y) % 2 == 0 ? &green : &blue);

        struct SpriteCase {
            eng::Vec3 pos;
            float rotation, scale;
            eng::Color tint;
        };
        const SpriteCase sprites[] = {
            {{4, 2, 0}, 90, 1, {1, 0, 0, 1}},   // red, top half turned to the left
            {{7, 2, 0}, -90, 2, {0, 1, 1, 1}},  // cyan, twice as big, turned to the right
        };
        for (const SpriteCase& s : sprites) {
            eng::GameObject* o = scene.CreateObject("half");
            o->transform().localPosition = s.pos;
            o->transform().localRotation = s.rotation;
            o->transform().localScale = {s.scale, s.scale, 1};
            auto* sr = o->AddComponent<eng::SpriteRenderer>();
            sr->sprite = "half";
            sr->color = s.tint;
        }

        eng::GameObject* canvasObj = scene.CreateObject("Canvas");
        canvasObj->AddComponent<eng::ui::RectTransform>();
        canvasObj->AddComponent<eng::ui::Canvas>();
        eng::GameObject* panel = scene.CreateObject("panel", &canvasObj->transform());
        auto* prt = panel->AddComponent<eng::ui::RectTransform>();
        // Anchor and pivot both sit in the bottom-right corner, so the offset of (-10, 10) moves
        // the panel left and up, away from that corner.
        prt->SetAnchorsAndPivot({1, 0});
        prt->anchoredPosition = {-10, 10};
        prt->sizeDelta = {100, 100};
        panel->AddComponent<eng::ui::Image>()->color = {1, 0, 1, 1};
        eng::GameObject* label = scene.CreateObject("title", &canvasObj->transform());
        auto* lrt = label->AddComponent<eng::ui::RectTransform>();
        // Top centre: the label hangs from the middle of the upper edge, and its negative y offset
        // moves it down.
        lrt->SetAnchorsAndPivot({0.5f, 1});
        lrt->anchoredPosition = {0, -10};
        lrt->sizeDelta = {600, 160};
        auto* text = label->AddComponent<eng::ui::Text>();
        text->text = "TUMBLEGROT\nrender test";
        text->fontSize = 48;
        text->alignment = eng::ui::TextAnchor::UpperCenter;
    });
    engine.LoadScene("render");

    engine.RunFrame(0.02);
    // The first frame draws all 6 x 4 = 24 cells.
    EXPECT_EQ(platform.Renderer().TileCellsRedrawnLastFrame(), 24u);
    // Cell (5, 3) has an even sum and was green, so gold in the picture proves that the change
    // reached the screen.
    map->SetTile({5, 3, 0}, &gold);
    engine.RunFrame(0.02);
    EXPECT_EQ(platform.Renderer().TileCellsRedrawnLastFrame(), 1u) << "only the changed cell is redrawn";
    EXPECT_TRUE(engine.QuitRequested()) << "--frames 2 quits after the second frame";

    const std::optional<PngImage> img = PngFile::Read(shot.string());
    ASSERT_TRUE(img) << "no screenshot at " << shot;
    ASSERT_EQ(img->width, 640);
    ASSERT_EQ(img->height, 360);
    const Rgb bg{26, 26, 26};
    // World (x, y) to the picture's pixel (y down).
    auto px = [](float x, float y) { return std::pair<int, int>{int((x + 10) * 32), int((5.625f - y) * 32)}; };

    // Tiles: a checkerboard of the map's cells centred on the map origin + cell.
    for (int cy = 0; cy < 4; ++cy)
        for (int cx = 0; cx < 6; ++cx) {
            // Samples the middle of each cell, far from its borders: cell (0, 0) is at world (-8,
            // -3), pixel (64, 276).
            auto [x, y] = px(-8.f + cx, -3.f + cy);
            const bool changed = cx == 5 && cy == 3;
            const uint32_t c = changed ? kGold : ((cx + cy) % 2 == 0 ? kGreen : kBlue);
            EXPECT_TRUE(Near(*img, x, y, {int(c >> 24), int((c >> 16) & 0xFF), int((c >> 8) & 0xFF)}))
                << "cell " << cx << "," << cy;
        }
    // Just outside the map's left edge (cell centres at -8, so the edge is at -8.5).
    {
        // World x -8.6 falls on pixel column 44, while the map's edge at -8.5 is column 48.
        auto [x, y] = px(-8.6f, -3);
        EXPECT_TRUE(Near(*img, x, y, bg));
    }
    // Red sprite at (4, 2) rotated 90: its opaque half is on the left.
    {
        auto [x, y] = px(4, 2);
        // The sprite reaches 16 pixels from its centre each way, so an offset of 8 lands in the
        // middle of one half.
        EXPECT_TRUE(Near(*img, x - 8, y, {255, 0, 0}));
        EXPECT_TRUE(Near(*img, x + 8, y, bg));
        EXPECT_TRUE(Near(*img, x + 8, y - 8, bg)) << "unrotated, the top half would be here";
    }
    // Cyan sprite at (7, 2), scale 2 (64 px), rotated -90: its opaque half is on the right.
    {
        auto [x, y] = px(7, 2);
        EXPECT_TRUE(Near(*img, x + 24, y, {0, 255, 255}));
        // The scaled sprite reaches 32 pixels from its centre, so 28 down is still inside. At
        // scale 1 it would end at 16 and this pixel would be background.
        EXPECT_TRUE(Near(*img, x + 24, y + 28, {0, 255, 255}));
        EXPECT_TRUE(Near(*img, x - 24, y, bg));
        // With a half-width of 32 pixels, an offset of 36 is just outside, which sets an upper
        // bound on the scale.
        EXPECT_TRUE(Near(*img, x + 36, y, bg)) << "beyond the scaled sprite";
    }
    // The magenta panel: 100 canvas units = 50 pixels at 640x360, inset 5 pixels bottom-right.
    EXPECT_TRUE(Near(*img, 640 - 5 - 25, 360 - 5 - 25, {255, 0, 255}));
    // The panel covers columns 585 to 634, and this samples column 583, just past its left side.
    // The next check samples column 637, in the gap between panel and window edge.
    EXPECT_TRUE(Near(*img, 640 - 5 - 52, 360 - 5 - 25, bg));
    EXPECT_TRUE(Near(*img, 640 - 3, 360 - 5 - 25, bg));
    // The label: white glyph pixels in two lines within its rect (300 x 80 pixels at the
    // top centre), background around them.
    int whiteTop = 0, whiteBottom = 0, foreign = 0;
    // The label's rect in pixels: 300 wide and centred gives columns 170 to 469, and 80 high with
    // a gap of 5 gives rows 5 to 84.
    for (int y = 5; y < 85; ++y)
        for (int x = 170; x < 470; ++x) {
            const Rgb c = At(*img, x, y);
            // Row 40 divides the two lines of text. Counting them apart means that a lost second
            // line, or both drawn over each other, fails the lower count.
            if (c.r > 200 && c.g > 200 && c.b > 200) (y < 40 ? whiteTop : whiteBottom)++;
            // Smoothed glyph edges are mixes of white and grey, whose channels stay nearly equal.
            // A pixel whose channels differ by more than 10 must come from something else.
            if (std::abs(c.r - c.g) > 10 || std::abs(c.g - c.b) > 10) ++foreign;
        }
    EXPECT_GT(whiteTop, 150);
    EXPECT_GT(whiteBottom, 100);
    EXPECT_EQ(foreign, 0) << "the label is white on grey";
    // Samples every eighth pixel of row 20 up to column 152, which is left of the label's rect.
    for (int x = 0; x < 160; x += 8) EXPECT_TRUE(Near(*img, x, 20, bg)) << "left of the centred label";
    fs::remove_all(assets);
}
