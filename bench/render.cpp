// Frame time of the SDL renderer with the software driver: 2,000 rotated, tinted sprites
// over a 41 x 41 tile map (one cell dug per frame), the whole map in view, under a real
// window (Xvfb). Skipped without a display.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteIndex.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "platform/sdl/PngFile.h"
#include "platform/sdl/SdlPlatform.h"

namespace fs = std::filesystem;

namespace {

// Draws a scene through a real SDL window and times whole frames. It first writes an asset folder
// of its own, with an atlas, a sprite index and a font, and points the platform at it. Tiles and
// sprites then name their pictures by the keys written into that index. One untimed frame comes
// before the loop, in which each iteration changes one tile and runs one frame.
class NamedTile : public eng::Tile {
public:
    explicit NamedTile(std::string s) : _sprite(std::move(s)) {}
    void GetTileData(eng::Vec3i, eng::TileMap&, eng::TileData& data) override { data.sprite = _sprite; }

private:
    std::string _sprite;
};

// Eight 32 x 32 sprites with some texture, like the game's art.
fs::path MakeAssets() {
    // The process id keeps two runs at once out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("tg_bench_render_" + std::to_string(getpid()));
    fs::create_directories(root / "gfx");
    fs::create_directories(root / "fonts");
    eng::sdl::PngImage atlas(256, 32);
    std::string sprites;
    for (int s = 0; s < 8; ++s) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const uint32_t r = (x * 8 + s * 30) & 0xFF, g = (y * 8) & 0xFF, b = ((x ^ y) * 4 + s * 20) & 0xFF;
                // Sprites 0 to 3 are opaque; 4 to 7 are discs about 14 pixels in radius, clear
                // outside: (16, 2) gives 196 and is drawn, the corner (0, 0) gives 512 and is not.
                const uint32_t a = (x - 16) * (x - 16) + (y - 16) * (y - 16) < 200 || s < 4 ? 0xFF : 0;
                atlas.At(s * 32 + x, y) = r << 24 | g << 16 | b << 8 | a;
            }
        sprites += (s ? "," : "") + std::string("\"s") + std::to_string(s) +
                   "\": {\"atlas\": 0, \"x\": " + std::to_string(s * 32) + ", \"y\": 0, \"w\": 32, \"h\": 32}";
    }
    eng::sdl::PngFile::Write((root / "gfx/atlas0.png").string(), atlas);
    std::ofstream(root / "gfx/sprites_index.json")
        << "{\"pixelsPerUnit\": 32, \"atlases\": [\"gfx/atlas0.png\"], \"sprites\": {" << sprites << "}}";
    fs::path font = fs::path(TG_ASSETS_DIR) / "fonts/DejaVuSans.ttf";
    if (!fs::exists(font)) font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    fs::copy_file(font, root / "fonts/DejaVuSans.ttf", fs::copy_options::overwrite_existing);
    return root;
}

void BM_Render2000SpritesAnd41x41Map(benchmark::State& state) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no DISPLAY: run under Xvfb");
        return;
    }
    // The last 0 keeps a value already set in the environment, so another driver can be chosen
    // from outside.
    setenv("SDL_RENDER_DRIVER", "software", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const fs::path assets = MakeAssets();
    eng::sdl::WindowOptions options;
    options.assetsDir = assets.string();
    options.dataDir = (assets / "user").string();
    eng::sdl::SdlPlatform platform(options);
    if (!platform.Ok()) {
        state.SkipWithError(platform.Error().c_str());
        return;
    }
    eng::SpriteIndex::Shared().LoadFromAssets();
    platform.LoadAssets();
    // Waiting for the display would otherwise hide the cost of a frame.
    platform.SetVSync(false);

    eng::Engine engine(&platform);
    NamedTile a("s0"), b("s1"), c("s2");
    eng::TileMap* map = nullptr;
    engine.RegisterScene("bench", [&](eng::Scene& scene) {
        auto* cam = scene.CreateObject("Main Camera")->AddComponent<eng::Camera>();
        // Half of the map's 41 rows, with the camera over the middle cell (20, 20).
        cam->orthographicSize = 20.5f;
        cam->transform().localPosition = {20, 20, -10};
        map = scene.CreateObject("Grid")->AddComponent<eng::TileMap>();
        map->SetBounds({0, 0}, {41, 41});
        // About one cell in five gets the second tile: (1, 1) gives 10 and takes b, (1, 0) gives 7
        // and takes a.
        for (int y = 0; y < 41; ++y)
            for (int x = 0; x < 41; ++x) map->SetTile({x, y, 0}, (x * 7 + y * 3) % 5 == 0 ? &b : &a);
        eng::Random rng(7);
        for (int i = 0; i < 2000; ++i) {
            eng::GameObject* o = scene.CreateObject("sprite");
            o->transform().localPosition = {rng.Range(-16.f, 56.f), rng.Range(0.f, 40.f), 0};
            o->transform().localRotation = static_cast<float>(rng.Range(0, 4) * 90);
            auto* sr = o->AddComponent<eng::SpriteRenderer>();
            // Picks from s3 to s7, one opaque sprite and four with clear corners.
            sr->sprite = "s" + std::to_string(rng.Range(3, 8));
            sr->color = {rng.Range(0.5f, 1.f), rng.Range(0.5f, 1.f), rng.Range(0.5f, 1.f), 1};
            sr->sortingOrder = rng.Range(0, 3);
        }
    });
    engine.LoadScene("bench");
    engine.RunFrame(1.0 / 60);  // first frame draws the whole map

    int dug = 0;
    for (auto _ : state) {
        // Walks the map row by row and wraps after 1,681 cells. That number is odd, so each pass
        // puts the other tile in a cell: (0, 0) gets c at 0 and a at 1681.
        map->SetTile({dug % 41, (dug / 41) % 41, 0}, dug % 2 ? &a : &c);
        ++dug;
        engine.RunFrame(1.0 / 60);
    }
    state.counters["screen_w"] = eng::Screen::width;
    state.counters["screen_h"] = eng::Screen::height;
    state.SetLabel(platform.RendererName());
    fs::remove_all(assets);
}

}  // namespace

BENCHMARK(BM_Render2000SpritesAnd41x41Map)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
