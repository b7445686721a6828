#include "platform/sdl/SdlPlatform.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <csignal>
#include <thread>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Music.h"
#include "engine/SpriteIndex.h"
#include "platform/sdl/BrowserFileSystem.h"
#include "platform/sdl/SdlAssetReader.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// SDL hears of the page's touch screen only at its first touch; the browser knows at once.
EM_JS(int, tg_page_has_touch, (), { return (navigator.maxTouchPoints > 0 || 'ontouchstart' in window) ? 1 : 0; });
// Device pixels to a CSS pixel: a CSS pixel is the page's dp.
EM_JS(double, tg_page_pixel_ratio, (), { return window.devicePixelRatio || 1; });
// The safe area's insets in CSS pixels, as the page keeps them (web/page.js): 0 left, 1 right,
// 2 top, 3 bottom.
EM_JS(double, tg_page_safe_inset, (int side), {
    var s = Module['safeArea'];
    return s && s[side] > 0 ? s[side] : 0;
});
#endif

namespace eng::sdl {

namespace {

// The path from SDL ends in a separator, so ".../game/" comes back as ".../game". The loop stops
// at one character, which keeps a bare "/" intact. SDL allocates the string, so it is copied
// before being freed; with no path the current directory is used.
std::string UserDirFromSdl(const std::string& appName) {
    char* pref = SDL_GetPrefPath(appName.c_str(), appName.c_str());
    if (!pref) return ".";
    std::string dir(pref);
    SDL_free(pref);
    while (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
    return dir;
}

// SDL turns SIGINT and SIGTERM into a quit; a hang-up (the terminal that started the game was
// closed) would end the program on the spot, losing what a quit saves. It becomes a quit too.
volatile std::sig_atomic_t hangUp = 0;

// The event that ends a wait for input from another thread; it carries nothing.
Uint32 WakeEventType() {
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

#ifndef __EMSCRIPTEN__
void OnHangUp(int) { hangUp = 1; }
#endif

std::string Environment(const char* name) {
    const char* v = SDL_getenv(name);
    return v ? v : "";
}

// Why no window can be shown, when SDL found no display server and fell back to drawing into
// memory (its offscreen or dummy driver), unless the player asked for that driver; empty when
// there is a display.
std::string NoDisplayCause() {
    if (!Environment("SDL_VIDEODRIVER").empty()) return "";
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver ? driver : "";
    if (!name.empty() && name != "offscreen" && name != "dummy") return "";
    const std::string x11 = Environment("DISPLAY"), wayland = Environment("WAYLAND_DISPLAY");
    if (x11.empty() && wayland.empty()) return "DISPLAY is not set (nor WAYLAND_DISPLAY)";
    return "the display '" + (x11.empty() ? wayland : x11) + "' cannot be reached";
}

}  // namespace

SdlPlatform::SdlPlatform(const WindowOptions& options) : _options(options) {
    _mainThread = SDL_ThreadID();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
        _error = std::string("no display to open the window on: SDL_Init failed: ") + SDL_GetError();
        _noDisplay = true;
        return;
    }
    if (const std::string cause = NoDisplayCause(); !cause.empty()) {
        _error = "no display to open the window on: " + cause;
        _noDisplay = true;
        return;
    }
#ifndef __EMSCRIPTEN__
    // A game started to outlive its terminal (nohup) keeps ignoring the hang-up.
    if (std::signal(SIGHUP, OnHangUp) == SIG_IGN) std::signal(SIGHUP, SIG_IGN);
#endif
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0) Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());

    Files::SetAssets(std::make_shared<SdlAssetReader>(options.assetsDir.empty() ? SdlAssetReader::DefaultRoot()
                                                                                : options.assetsDir));
#ifdef __EMSCRIPTEN__
    // In a page SDL's per-user folder sits on the page's IndexedDB, which every save updates.
    Files::SetFileSystem(std::make_shared<BrowserFileSystem>());
#endif
    Files::SetUserDir(options.dataDir.empty() ? UserDirFromSdl(options.appName) : options.dataDir);

    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    _window = SDL_CreateWindow(options.appName.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!_window) {
        _error = std::string("cannot open the window: ") + SDL_GetError();
        Log::Error(_error);
        return;
    }
    // The software renderer draws into the window's own surface. Left to itself SDL would back
    // that surface with a texture of a GL context, keeping a whole GL stack (on a machine
    // without a GPU, a dozen threads of it) busy for every frame.
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (driver && SDL_strcasecmp(driver, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The engine starts with vertical sync on.
    _renderer = SDL_CreateRenderer(_window, -1,
                                   SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!_renderer) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        _error = std::string("cannot create a renderer: ") + SDL_GetError();
        Log::Error(_error);
        return;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    _rendererName = info.name ? info.name : "";
    _draw = std::make_unique<SdlRenderer>(_renderer);
    // The window's pixels stay as drawn from one frame to the next: a frame draws only what
    // changed. An accelerated renderer's back buffer forgets them at every present.
    _softwareWindow = _rendererName == "software";
    _draw->SetTargetKeepsPicture(_softwareWindow);
    UpdateScreenSize();

    WakeEventType();  // registered here, before any thread asks for it
    // A test plays the controller path through a controller SDL makes itself.
    if (const std::string pad = Environment("TG_TEST_VIRTUAL_PAD"); !pad.empty())
        _virtualPad = std::make_unique<VirtualPad>(pad);
    SDL_AddEventWatch(&SdlPlatform::LifecycleWatch, this);
    _audio.Open();
    LoadAssets();
    _startCounter = SDL_GetPerformanceCounter();
}

SdlPlatform::~SdlPlatform() {
    SDL_DelEventWatch(&SdlPlatform::LifecycleWatch, this);
    _virtualPad.reset();
    _audio.Close();
    _draw.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (TTF_WasInit()) TTF_Quit();
    IMG_Quit();
    SDL_Quit();
}

// The sprite index is read only while it holds no atlases, so a repeated call reuses it. Each "&&
// ok" stands on the right so that the font is still loaded after the sprites failed.
bool SdlPlatform::LoadAssets() {
    if (!_draw) return false;
    SpriteIndex& index = SpriteIndex::Shared();
    bool ok = !index.Atlases().empty() || index.LoadFromAssets();
    ok = _draw->LoadSprites(index) && ok;
    ok = _draw->LoadFont() && ok;
    return ok;
}

void SdlPlatform::UpdateScreenSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    if (_renderer) SDL_GetRendererOutputSize(_renderer, &pw, &ph);
    if (_window) SDL_GetWindowSize(_window, &ww, &wh);
    if (pw > 0 && ph > 0) {
        Screen::width = pw;
        Screen::height = ph;
    }
    _input.SetSizes(ww, wh, pw, ph);
    UpdateDensity(ww, pw);
}

void SdlPlatform::UpdateDensity(int windowWidth, int pixelWidth) {
    const float pixelsPerPoint =
        windowWidth > 0 && pixelWidth > 0 ? static_cast<float>(pixelWidth) / static_cast<float>(windowWidth) : 1.f;
#ifdef __EMSCRIPTEN__
    // The page's own measure, a CSS pixel, is a dp; the canvas has devicePixelRatio pixels to it.
    if (_options.dpi <= 0) Screen::dpi = static_cast<float>(tg_page_pixel_ratio()) * Screen::DP_DPI;
    auto inset = [pixelsPerPoint](int side) { return static_cast<float>(tg_page_safe_inset(side)) * pixelsPerPoint; };
    Screen::safeArea = {inset(0), inset(1), inset(2), inset(3)};
#else
    (void)pixelsPerPoint;
    if (_options.dpi <= 0 && _window) {
        const int display = SDL_GetWindowDisplayIndex(_window);
        float ddpi = 0;
        if (SDL_GetDisplayDPI(display >= 0 ? display : 0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) Screen::dpi = ddpi;
    }
#endif
    if (_options.dpi > 0) Screen::dpi = static_cast<float>(_options.dpi);
}

int SdlPlatform::LifecycleWatch(void* self, SDL_Event* e) {
    auto* p = static_cast<SdlPlatform*>(self);
    int paused = -1;
    if (e->type == SDL_APP_WILLENTERBACKGROUND)
        paused = 1;
    else if (e->type == SDL_APP_DIDENTERFOREGROUND)
        paused = 0;
    if (paused < 0) return 1;
    // A phone may kill the process right after this, so the game hears it now, on the main
    // thread; news from another thread waits for the next poll.
    if (SDL_ThreadID() == p->_mainThread) {
        p->ApplicationPause(paused == 1);
    } else {
        p->_pendingPause.store(paused);
        p->Wake();
    }
    return 1;
}

// The platform is built before the engine, so an event may arrive when there is no engine to
// notify.
void SdlPlatform::ApplicationPause(bool paused) {
    _audio.SetPaused(paused);
    if (Engine::Exists()) Engine::It().NotifyApplicationPause(paused);
}

void SdlPlatform::HandleWindowEvent(const SDL_Event& e) {
    switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
            UpdateScreenSize();
            _wholeNext = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED: _wholeNext = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_FOCUS_LOST:
            if (Engine::Exists()) Engine::It().NotifyApplicationFocus(e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        default: break;
    }
}

bool SdlPlatform::PollInput() {
    if (!_renderer) return false;
    if (const int pending = _pendingPause.exchange(-1); pending >= 0) ApplicationPause(pending == 1);
    if (hangUp && !_quitRequested) {
        Log::Info("the terminal hung up: quitting");
        _quitRequested = true;
    }
    if (_virtualPad) _virtualPad->Poll();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: _quitRequested = true; break;
            case SDL_WINDOWEVENT: HandleWindowEvent(e); break;
            case SDL_RENDER_TARGETS_RESET:
                if (_draw) _draw->OnTargetsReset();
                _wholeNext = true;
                break;
            case SDL_RENDER_DEVICE_RESET:
                if (_draw) _draw->OnDeviceReset();
                _wholeNext = true;
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) SetFullscreen(!IsFullscreen());
                _input.Handle(e);
                break;
            default:
                if (e.type != WakeEventType()) _input.Handle(e);
                break;
        }
    }
    UpdateScreenSize();
    _input.Publish();
    return !_quitRequested;
}

void SdlPlatform::Render(Engine& engine) {
    if (!_draw) return;
    // A counted run (--frames, a screenshot, a benchmark) draws every frame whole at its pace.
    const bool counted = _options.frames > 0;
    if (counted) engine.RequestFrame();
    using Mode = SdlRenderer::DrawMode;
    const std::vector<SDL_Rect>& drawn =
        _draw->Draw(engine.ActiveScene(), counted || _wholeNext ? Mode::Everything : Mode::Changes);
    _wholeNext = false;
    ++_framesRendered;
    if (counted && _framesRendered >= _options.frames) {
        if (!_options.screenshotPath.empty() && !_draw->SavePng(_options.screenshotPath)) _screenshotFailed = true;
        engine.Quit();
    }
    if (!drawn.empty()) {
        ++_framesDrawn;
        if (_softwareWindow && !_draw->LastFrameWhole()) {
            // Only the rectangles drawn go to the screen.
            SDL_RenderFlush(_renderer);
            SDL_UpdateWindowSurfaceRects(_window, drawn.data(), static_cast<int>(drawn.size()));
        } else {
            SDL_RenderPresent(_renderer);
        }
    }
    if (_frameShown) _frameShown(engine.ActiveScene());
    // A sound the screen named but has not played yet is made now, one a frame, instead of
    // in the frame that first plays it.
    const bool clipMade = AudioClips::PrepareNext();
    if (Music::PrepareNext() || clipMade) engine.RequestFrame();
}

void SdlPlatform::WindowSize(int& width, int& height) const {
    width = height = 0;
    if (_window) SDL_GetWindowSize(_window, &width, &height);
}

double SdlPlatform::NowSeconds() {
    return static_cast<double>(SDL_GetPerformanceCounter() - _startCounter) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlPlatform::WaitUntil(double seconds) {
    // One sleep to the microsecond: never spin, and wake once a frame.
    const double left = seconds - NowSeconds();
    if (left > 0) std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(left * 1e6)));
}

void SdlPlatform::WaitForInput(double seconds) {
    while (!hangUp) {
        const double left = seconds - NowSeconds();
        if (left <= 0) return;
        if (SDL_NumJoysticks() > 0) {
            // With a pad plugged in SDL would look at it every millisecond while it waits;
            // every few milliseconds is as quick for a thumb.
            SDL_PumpEvents();
            if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
            SDL_Delay(static_cast<Uint32>(std::clamp(left * 1000, 1.0, 4.0)));
            continue;
        }
        // A second at most at a time, to see a hang-up, which sends no event.
        const int ms = static_cast<int>(std::min(std::ceil(left * 1000), 1000.0));
        if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;  // an event waits to be read
    }
}

void SdlPlatform::Wake() {
    SDL_Event e{};
    e.type = WakeEventType();
    SDL_PushEvent(&e);
}

void SdlPlatform::SetVSync(bool on) {
    if (_renderer) SDL_RenderSetVSync(_renderer, on ? 1 : 0);
}

void SdlPlatform::OpenURL(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) Log::Warning("cannot open link " + url + ": " + SDL_GetError());
}

void SdlPlatform::SetFullscreen(bool on) {
    if (!_window) return;
    // The size is recorded only on the way in from a window; a second call with true would
    // otherwise store the fullscreen size.
    if (on && !IsFullscreen()) SDL_GetWindowSize(_window, &_windowedW, &_windowedH);
    SDL_SetWindowFullscreen(_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager nothing tells SDL the window's size again on the way back, and
    // it would go on drawing at the screen's size: the window is given its old size itself.
    if (!on && _windowedW > 0 && _windowedH > 0) SDL_SetWindowSize(_window, _windowedW, _windowedH);
    UpdateScreenSize();
}

bool SdlPlatform::HasTouchScreen() const {
#ifdef __EMSCRIPTEN__
    if (tg_page_has_touch()) return true;
#endif
    // A laptop's touchpad is a touch device as well, but no screen under the finger.
    for (int i = 0; i < SDL_GetNumTouchDevices(); ++i)
        if (SDL_GetTouchDeviceType(SDL_GetTouchDevice(i)) == SDL_TOUCH_DEVICE_DIRECT) return true;
    return false;
}

bool SdlPlatform::IsFullscreen() const {
    return _window && (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

}  // namespace eng::sdl
