// The window backend's event handling: the phone lifecycle reaches components at once,
// input events land in the engine's input state (SDL's synthesised duplicates dropped),
// a render reset redraws the tile layers, and a big map keeps textures only near the view.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "platform/sdl/SdlPlatform.h"

namespace fs = std::filesystem;

namespace {

// Keeps the pause calls in the order they came, so a test can see a missing, doubled or swapped
// call.
class PauseProbe : public eng::Component {
public:
    std::vector<bool> heard;
    void OnApplicationPause(bool paused) override { heard.push_back(paused); }
};

// Gives the same sprite name whatever the cell. The tests that use it count redrawn cells and kept
// textures, not pixels, so the picture does not matter.
class PlainTile : public eng::Tile {
public:
    void GetTileData(eng::Vec3i, eng::TileMap&, eng::TileData& data) override { data.sprite = "none"; }
};

// Builds a real window backend with an engine on top for each test. Tests push SDL events as the
// system would and look at what arrives on the engine's side.
class SdlPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        // Skipping returns from SetUp, and the test body is then not run. TearDown still is, with
        // both pointers empty, where reset does nothing.
        if (!display || !*display) GTEST_SKIP() << "no DISPLAY: needs an X server (Xvfb)";
        // The last argument, 0, keeps a driver that the caller has already chosen. Both must be
        // set before the platform is created, since SDL picks its drivers when it starts.
        setenv("SDL_RENDER_DRIVER", "software", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        dir = fs::temp_directory_path() / ("tg_e2e_platform_" + std::to_string(getpid()));
        eng::sdl::WindowOptions options;
        options.width = 400;
        options.height = 200;
        options.assetsDir = dir.string();
        options.dataDir = (dir / "user").string();
        platform = std::make_unique<eng::sdl::SdlPlatform>(options);
        // A window that could not be opened ends SetUp here, so no engine is built on it and the
        // test body is not run.
        ASSERT_TRUE(platform->Ok()) << platform->Error();
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("s", [](eng::Scene&) {});
        engine->LoadScene("s");
    }
    void TearDown() override {
        // The engine holds a plain pointer to the platform, so it has to go first.
        engine.reset();
        platform.reset();
        fs::remove_all(dir);
    }
    // SDL copies the event into its queue, so passing the address of the parameter is enough, and
    // a caller may change and push its own event again.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // Positions are fractions of the window from the top-left corner, as SDL gives them. The
    // finger id of 42 is arbitrary, which lets a test see that the engine numbers fingers itself.
    static SDL_Event Finger(Uint32 type, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = 42;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }

    fs::path dir;
    std::unique_ptr<eng::sdl::SdlPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
};

}  // namespace

TEST_F(SdlPlatformTest, GoingToTheBackgroundIsHeardBeforeTheNextFrame) {
    auto* probe = engine->ActiveScene().CreateObject("editor")->AddComponent<PauseProbe>();
    SDL_Event e{};
    e.type = SDL_APP_WILLENTERBACKGROUND;
    Push(e);
    // No frame has been run yet, so the call can only have come while the event was being pushed.
    EXPECT_EQ(probe->heard, (std::vector<bool>{true})) << "at once, not at the next poll";
    e.type = SDL_APP_DIDENTERFOREGROUND;
    Push(e);
    engine->RunFrame(0.02);
    // The frame has now also emptied the queue, and still there are just two entries: the events
    // are not passed on a second time when they are polled.
    EXPECT_EQ(probe->heard, (std::vector<bool>{true, false}));
}

TEST_F(SdlPlatformTest, KeysTouchesAndTheMouseReachTheInputOnce) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.scancode = SDL_SCANCODE_SPACE;
    Push(key);
    key.type = SDL_KEYUP;
    Push(key);  // pressed and released within the frame: still counts for it
    Push(Finger(SDL_FINGERDOWN, 0.25f, 0.25f));
    SDL_Event fake{};  // the mouse press SDL would make from that touch
    fake.type = SDL_MOUSEBUTTONDOWN;
    fake.button.which = SDL_TOUCH_MOUSEID;
    fake.button.button = SDL_BUTTON_LEFT;
    Push(fake);
    // The hook is called inside RunFrame, when the input of that frame is in place, so the checks
    // see what components would see.
    engine->SetFrameInputHook([&] {
        EXPECT_TRUE(eng::Input::GetKey(eng::Key::Space));
        const auto& touches = eng::Input::Touches();
        // Two presses were pushed but only one touch may show: the one marked SDL_TOUCH_MOUSEID
        // repeats the finger.
        ASSERT_EQ(touches.size(), 1u);
        EXPECT_EQ(touches[0].phase, eng::TouchPhase::Began);
        // The finger pushed as 42 appears under the engine's own number, 0.
        EXPECT_EQ(touches[0].fingerId, 0);
        // Pixels from the bottom-left corner of the renderer's output.
        EXPECT_FLOAT_EQ(touches[0].position.x, 0.25f * eng::Screen::width);
        // SDL measures y from the top and the engine from the bottom, so 0.25 becomes 1 - 0.25 =
        // 0.75. In an output 200 pixels high that is 150.
        EXPECT_FLOAT_EQ(touches[0].position.y, 0.75f * eng::Screen::height);
    });
    engine->RunFrame(0.02);

    // A move and a lift in the same frame: the touch shows as ended, yet its delta still holds the
    // move from 0.25 to 0.5 of the width.
    Push(Finger(SDL_FINGERMOTION, 0.5f, 0.25f));
    Push(Finger(SDL_FINGERUP, 0.5f, 0.25f));
    engine->SetFrameInputHook([&] {
        EXPECT_FALSE(eng::Input::GetKey(eng::Key::Space));
        ASSERT_EQ(eng::Input::Touches().size(), 1u);
        EXPECT_EQ(eng::Input::Touches()[0].phase, eng::TouchPhase::Ended);
        EXPECT_FLOAT_EQ(eng::Input::Touches()[0].deltaPosition.x, 0.25f * eng::Screen::width);
    });
    engine->RunFrame(0.02);

    // A quick tap: down and up in one frame show as began, then ended the frame after.
    Push(Finger(SDL_FINGERDOWN, 0.1f, 0.1f));
    Push(Finger(SDL_FINGERUP, 0.1f, 0.1f));
    // Gathered over three frames. The third must add nothing, which shows that the ended touch is
    // gone.
    std::vector<eng::TouchPhase> phases;
    engine->SetFrameInputHook([&] {
        for (const eng::Touch& t : eng::Input::Touches()) phases.push_back(t.phase);
    });
    engine->RunFrame(0.02);
    engine->RunFrame(0.02);
    engine->RunFrame(0.02);
    EXPECT_EQ(phases, (std::vector<eng::TouchPhase>{eng::TouchPhase::Began, eng::TouchPhase::Ended}));

    // The real mouse stands in as touch -1 while no finger is down.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.which = 0;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 100;
    click.button.y = 50;
    Push(click);
    engine->SetFrameInputHook([&] {
        ASSERT_EQ(eng::Input::Touches().size(), 1u);
        EXPECT_EQ(eng::Input::Touches()[0].fingerId, -1);
        EXPECT_EQ(eng::Input::Touches()[0].phase, eng::TouchPhase::Began);
    });
    engine->RunFrame(0.02);
    click.type = SDL_MOUSEBUTTONUP;
    Push(click);
    // The checks are taken off and two frames are run so that the release is played out. Otherwise
    // its end would mix with the clicks that follow.
    engine->SetFrameInputHook(nullptr);
    engine->RunFrame(0.02);
    engine->RunFrame(0.02);

    // Two clicks at two places within one slow frame are two clicks, one after the other,
    // not one drag from the first place to the second.
    for (int x : {100, 300}) {
        // Only x changes between the clicks. The four events are queued with no frame in between.
        click.button.x = x;
        click.type = SDL_MOUSEBUTTONDOWN;
        Push(click);
        click.type = SDL_MOUSEBUTTONUP;
        Push(click);
    }
    std::vector<std::pair<eng::TouchPhase, float>> seen;
    engine->SetFrameInputHook([&] {
        for (const eng::Touch& t : eng::Input::Touches()) seen.push_back({t.phase, t.position.x});
    });
    // Four frames are needed for began and ended twice, and the fifth shows that nothing follows.
    for (int i = 0; i < 5; ++i) engine->RunFrame(0.02);
    engine->SetFrameInputHook(nullptr);
    // The places are taken relative to the first one seen, as a click is not reported at exactly
    // its whole pixel number. If nothing was seen, the zero avoids reading an empty list and the
    // comparison below fails.
    const float at100 = seen.empty() ? 0 : seen.front().second, at300 = at100 + 200;  // pixel centres
    EXPECT_EQ(seen, (std::vector<std::pair<eng::TouchPhase, float>>{{eng::TouchPhase::Began, at100},
                                                                    {eng::TouchPhase::Ended, at100},
                                                                    {eng::TouchPhase::Began, at300},
                                                                    {eng::TouchPhase::Ended, at300}}));
}

TEST_F(SdlPlatformTest, ARenderResetRedrawsEveryTileCell) {
    PlainTile tile;
    eng::Scene& scene = engine->ActiveScene();
    scene.CreateObject("cam")->AddComponent<eng::Camera>();
    auto* map = scene.CreateObject("Grid")->AddComponent<eng::TileMap>();
    map->SetBounds({0, 0}, {3, 2});
    // Fills only the lower of the two rows. The counts below are still 6, as the 3 x 2 cells of
    // the bounds are counted whether or not they hold a tile.
    for (int x = 0; x < 3; ++x) map->SetTile({x, 0, 0}, &tile);
    engine->RunFrame(0.02);
    EXPECT_EQ(platform->Renderer().TileCellsRedrawnLastFrame(), 6u);
    engine->RunFrame(0.02);
    // With no change to the map a second frame redraws nothing, so the counts after the resets
    // below can only come from the resets.
    EXPECT_EQ(platform->Renderer().TileCellsRedrawnLastFrame(), 0u);
    for (Uint32 type : {Uint32(SDL_RENDER_TARGETS_RESET), Uint32(SDL_RENDER_DEVICE_RESET)}) {
        SDL_Event e{};
        e.type = type;
        Push(e);
        engine->RunFrame(0.02);
        EXPECT_EQ(platform->Renderer().TileCellsRedrawnLastFrame(), 6u) << type;
    }
}

TEST_F(SdlPlatformTest, TileTexturesAreKeptOnlyForTheChunksNearTheView) {
    PlainTile tile;
    eng::Scene& scene = engine->ActiveScene();
    eng::GameObject* camObj = scene.CreateObject("cam");
    auto* cam = camObj->AddComponent<eng::Camera>();
    // The size is half the view's height, so 20 cells are seen, and twice as many across in a
    // window twice as wide as high. A view of 40 cells that starts on the last cell of a chunk
    // touches 4 chunks of 16, and one of 20 cells touches 3.
    cam->orthographicSize = 10;  // 40 x 20 cells in the 400 x 200 window: at most 4 x 3 chunks
    auto* map = scene.CreateObject("Grid")->AddComponent<eng::TileMap>();
    map->SetBounds({0, 0}, {512, 512});  // 32 x 32 chunks of 16 x 16 cells
    // Fills 262,144 cells through the call that leaves out the refresh, which this test does not
    // need.
    for (int y = 0; y < 512; ++y)
        for (int x = 0; x < 512; ++x) map->SetTileWithoutRefresh({x, y, 0}, &tile);
    // The view crosses the map corner to corner.
    for (int i = 0; i < 40; ++i) {
        // Moves 12 cells a frame on both axes, less than a chunk, and ends at 468. New chunks keep
        // coming into view, so textures that were never dropped would soon exceed the limit.
        camObj->transform().localPosition = {static_cast<float>(i * 12), static_cast<float>(i * 12), -10};
        engine->RunFrame(0.02);
        // Shows that textures are being kept at all; with none, the upper limit would hold without
        // meaning anything.
        EXPECT_GT(platform->Renderer().TileChunksKept(), 0u) << i;
        // The view holds at most 4 x 3 = 12 chunks, and twice that is 24, against the 1,024 of the
        // whole map.
        EXPECT_LE(platform->Renderer().TileChunksKept(), 24u) << "twice what the view holds, at frame " << i;
    }
}
