#pragma once
// What the engine needs from a backend (SDL window or headless).
#include <string>

namespace eng {

class Engine;

class Platform {
public:
    virtual ~Platform() = default;
    // Reads pending events into Input between Input::BeginFrame and the frame's steps.
    // Returns false when the user asked to quit (window closed).
    virtual bool PollInput() = 0;
    virtual void Render(Engine& engine) = 0;
    virtual double NowSeconds() = 0;
    virtual void WaitUntil(double /*seconds*/) {}
    // Waits until input arrives (or Wake is called) or the platform's clock reaches seconds
    // (infinity: no end but input).
    virtual void WaitForInput(double seconds) { WaitUntil(seconds); }
    // Ends a WaitForInput under way or the next one; safe to call from any thread.
    virtual void Wake() {}
    virtual void SetVSync(bool /*on*/) {}
    virtual void SetTargetFrameRate(int /*fps*/) {}
    virtual void OpenURL(const std::string& /*url*/) {}
    virtual void SetFullscreen(bool /*on*/) {}
    virtual bool IsFullscreen() const { return false; }
    // The device has a touch screen (a phone, a tablet, a touch monitor).
    virtual bool HasTouchScreen() const { return false; }
};

// Screen size in pixels, set by the backend; the camera and the UI canvas read it.
struct Screen {
    static int width;
    static int height;
    static float dpi;
};

}  // namespace eng
