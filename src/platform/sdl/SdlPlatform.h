#pragma once
// The SDL2 window backend: window, renderer, text, sound, input, files, links, quitting, and
// the phone lifecycle. Construct it with the window options, then give it to the engine:
//   eng::sdl::SdlPlatform platform(options);  eng::Engine engine(&platform);  engine.Run();
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <SDL.h>

#include "engine/Platform.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlInput.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/VirtualPad.h"
#include "platform/sdl/WindowOptions.h"

namespace eng {
class Scene;
}

namespace eng::sdl {

class SdlPlatform : public Platform {
public:
    explicit SdlPlatform(const WindowOptions& options);
    ~SdlPlatform() override;
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when the window or renderer could not be made (Error() says why).
    bool Ok() const { return _renderer != nullptr; }
    const std::string& Error() const { return _error; }
    // There is no screen to open the window on (no display server reached): SDL would
    // otherwise run on without a window, drawing into nothing.
    bool NoDisplay() const { return _noDisplay; }

    bool PollInput() override;
    void Render(Engine& engine) override;
    double NowSeconds() override;
    void WaitUntil(double seconds) override;
    // Sleeps in SDL's wait for events: a key, a click or a window event ends it at once.
    void WaitForInput(double seconds) override;
    void Wake() override;
    void SetVSync(bool on) override;
    void OpenURL(const std::string& url) override;
    void SetFullscreen(bool on) override;
    bool IsFullscreen() const override;
    // A touch device known to SDL, or in a browser a page that takes touches.
    bool HasTouchScreen() const override;

    // Loads (again) the sprite index's atlases and the UI font from the packaged assets.
    bool LoadAssets();
    SdlRenderer& Renderer() { return *_draw; }
    SdlAudio& Sound() { return _audio; }
    SDL_Window* Window() const { return _window; }
    const std::string& RendererName() const { return _rendererName; }
    int64_t FramesRendered() const { return _framesRendered; }
    // Frames that drew anything (a frame that changed nothing draws and shows nothing).
    int64_t FramesDrawn() const { return _framesDrawn; }
    // The --screenshot could not be saved (the error was logged).
    bool ScreenshotFailed() const { return _screenshotFailed; }
    // The window in its own pixels, the ones pointer positions come in (the drawing may have
    // more on a high-density display).
    void WindowSize(int& width, int& height) const;
    // Called after each frame is shown, with the scene as it was drawn (window-side observers).
    void SetFrameShownHook(std::function<void(const Scene&)> hook) { _frameShown = std::move(hook); }

private:
    static int LifecycleWatch(void* self, SDL_Event* e);
    void ApplicationPause(bool paused);
    void UpdateScreenSize();
    // The display's density (--dpi, else the system's; in a page, devicePixelRatio) and, in a
    // page, the safe area the page passes on.
    void UpdateDensity(int windowWidth, int pixelWidth);
    void HandleWindowEvent(const SDL_Event& e);

    WindowOptions _options;
    std::string _error;
    bool _noDisplay = false;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _rendererName;
    std::unique_ptr<SdlRenderer> _draw;
    SdlInput _input;
    SdlAudio _audio;
    std::unique_ptr<VirtualPad> _virtualPad;  // a test's controller (TG_TEST_VIRTUAL_PAD)
    SDL_threadID _mainThread = 0;
    std::atomic<int> _pendingPause{-1};  // lifecycle news from another thread: -1 none
    bool _quitRequested = false;
    int64_t _framesRendered = 0;
    int64_t _framesDrawn = 0;
    bool _softwareWindow = false;        // the renderer draws straight into the window's own pixels
    bool _wholeNext = true;              // the window lost its picture, or shows it anew
    int _windowedW = 0, _windowedH = 0;  // the window's size before it went fullscreen
    bool _screenshotFailed = false;
    Uint64 _startCounter = 0;
    std::function<void(const Scene&)> _frameShown;
};

}  // namespace eng::sdl
