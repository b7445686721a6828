// The game in a browser page. The page owns the frame loop, so the game runs one frame per
// animation frame of the page, and a few hooks let the page's script (and the browser test)
// read the game and set an option. Built only by emscripten.
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/UiSnapshot.h"
#include "app/WindowGame.h"
#include "editor/LevelEditorController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"
#include "levels/GameOptions.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/sdl/SdlRenderer.h"
#include "play/GameContext.h"

// Calls into the page's script (web/page.js).
EM_JS(void, tg_page_game_ended, (int status), {
    if (Module['onGameEnd']) Module['onGameEnd'](status);
});
EM_JS(void, tg_page_first_frame, (), {
    if (Module['onFirstFrame']) Module['onFirstFrame']();
});
EM_JS(void, tg_page_leave, (), {
    if (Module['onLeave']) Module['onLeave']();
});
EM_JS(void, tg_page_want_font, (), {
    if (Module['onWantFont']) Module['onWantFont']();
});

namespace tg {

namespace {

// Lives as long as the page: main() returns before the first frame runs.
std::unique_ptr<WindowGame> g_game;
double g_nextFrameDue = 0;
bool g_firstFrameShown = false;
// The page's back gesture holds the back key down for one frame.
bool g_backHeld = false;

void BrowserFrame() {
    eng::Engine& engine = g_game->Engine();
    // A frame rate below the display's (the battery option, a still screen): skip animation
    // frames until due.
    if (const int fps = engine.PacedFrameRate(); fps > 0) {
        const double now = g_game->Platform().NowSeconds();
        if (now + 0.004 < g_nextFrameDue) return;
        g_nextFrameDue = std::max(g_nextFrameDue + 1.0 / fps, now);
    }
    // The game ended (0 after "continue" or "exit"): the page says so and offers a restart.
    const bool running = engine.RunClockedFrame();
    if (g_backHeld) {
        g_backHeld = false;
        eng::Input::SetKey(eng::Key::Escape, false);
    }
    if (!running) {
        emscripten_cancel_main_loop();
        g_game->Platform().Sound().SetPaused(true);
        tg_page_game_ended(g_game->Finish());
        return;
    }
    if (!g_firstFrameShown) {
        g_firstFrameShown = true;
        tg_page_first_frame();
    }
}

// The hooks hand out text the page copies at once; it stays valid until the next call.
const char* Hand(std::string text) {
    static std::string held;
    held = std::move(text);
    return held.c_str();
}

}  // namespace

int RunWindowGame(const std::vector<std::string>& args) {
    GameContext::Program().LeavePage = [] { tg_page_leave(); };
    g_game = std::make_unique<WindowGame>();
    if (const std::optional<int> failed = g_game->Start(args)) {
        g_game.reset();
        tg_page_game_ended(*failed);
        return *failed;
    }
    // The page's UI font keeps the characters of the game's own texts; the full one is
    // fetched the first time a label has another.
    g_game->Platform().Renderer().Text().WantFallbackFont([] { tg_page_want_font(); });
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    return 0;
}

}  // namespace tg

extern "C" {

// The level run as --state-out writes it (the sim JSON); "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* tg_web_state() {
    return tg::Hand(tg::g_game ? tg::g_game->StateText() : std::string("null"));
}

// The active UI object of that name: its rectangle in screen pixels (origin bottom-left) and
// the screen's size, as JSON; "null" when there is none.
EMSCRIPTEN_KEEPALIVE const char* tg_web_widget(const char* name) {
    if (!tg::g_game) return "null";
    const eng::GameObject* object = tg::g_game->Engine().ActiveScene().Find(name);
    const eng::ui::RectTransform* rt = object ? eng::ui::RectTransform::Of(*object) : nullptr;
    if (!rt) return "null";
    const eng::Rect r = rt->ScreenRect();
    return tg::Hand(nlohmann::json{{"x", r.x},
                                   {"y", r.y},
                                   {"w", r.w},
                                   {"h", r.h},
                                   {"screenW", eng::Screen::width},
                                   {"screenH", eng::Screen::height}}
                        .dump());
}

// The visible UI as --ui-out writes it, in the page's CSS pixels (its "dpi" is 160 a CSS
// pixel, the page's dp); "null" before the game runs.
EMSCRIPTEN_KEEPALIVE const char* tg_web_ui() {
    if (!tg::g_game) return "null";
    int w = 0, h = 0;
    tg::g_game->Platform().WindowSize(w, h);
    return tg::Hand(tg::UiSnapshot::Take(tg::g_game->Engine().ActiveScene(), w, h).ToJson());
}

// The level editor as it stands: its zoom and the level's lines; "null" on another screen.
EMSCRIPTEN_KEEPALIVE const char* tg_web_editor() {
    if (!tg::g_game) return "null";
    const auto* editor = tg::g_game->Engine().ActiveScene().FindObjectOfType<tg::LevelEditorController>();
    if (!editor) return "null";
    return tg::Hand(nlohmann::json{{"zoom", editor->Zoom()}, {"lines", editor->LevelToLines()}}.dump());
}

// The options as the game holds them now (loaded from storage at start).
EMSCRIPTEN_KEEPALIVE const char* tg_web_options() {
    using tg::GameOptions;
    return tg::Hand(nlohmann::json{{"SfxVolume", GameOptions::SfxVolume},
                                   {"InputScale", GameOptions::InputScale},
                                   {"InputSensitivity", GameOptions::InputSensitivity},
                                   {"InputPositioning", GameOptions::InputPositioning},
                                   {"InputLeftHanded", GameOptions::InputLeftHanded},
                                   {"Zoom", GameOptions::Zoom},
                                   {"ReduceBateryUsage", GameOptions::ReduceBateryUsage},
                                   {"HudScale", GameOptions::HudScale},
                                   {"ShowFPS", GameOptions::ShowFPS},
                                   {"KeepCaveInView", GameOptions::KeepCaveInView},
                                   {"OnScreenControls", GameOptions::OnScreenControls}}
                        .dump());
}

// Sets the sound volume as the options panel will, kept in range, and saves the options.
EMSCRIPTEN_KEEPALIVE void tg_web_set_sound_volume(float volume) {
    using tg::GameOptions;
    GameOptions::SfxVolume = std::clamp(volume, GameOptions::SFXVOLUME_MIN, GameOptions::SFXVOLUME_MAX);
    GameOptions::ApplySoundVolumes(GameOptions::Current);
    GameOptions::Save();
}

// The phone's back gesture: the game's back key, for the next frame.
EMSCRIPTEN_KEEPALIVE void tg_web_back() {
    if (!tg::g_game) return;
    eng::Input::SetKey(eng::Key::Escape, true);
    tg::g_backHeld = true;
}

// The page wrote the full font to this file: labels with a character the page's font lacks
// are drawn in it from now on. 1 when it loaded.
EMSCRIPTEN_KEEPALIVE int tg_web_fallback_font(const char* path) {
    if (!tg::g_game) return 0;
    std::string bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    std::remove(path);
    return tg::g_game->Platform().Renderer().Text().LoadFallbackFont(std::move(bytes)) ? 1 : 0;
}

// Frames drawn since the start.
EMSCRIPTEN_KEEPALIVE double tg_web_frames() {
    return tg::g_game ? static_cast<double>(tg::g_game->Platform().FramesRendered()) : 0;
}
}

#endif  // __EMSCRIPTEN__
