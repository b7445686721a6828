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

// The part of a side of the screen that a notch, a rounded corner or a system bar covers.
struct ScreenInsets {
    float left = 0, right = 0, top = 0, bottom = 0;  // pixels
    bool operator==(const ScreenInsets&) const = default;
};

// The screen as the backend sees it; the camera and the UI canvases read it.
struct Screen {
    static int width;  // pixels
    static int height;
    // The display's density in dots per inch: 160 is one density-independent pixel (dp) to a
    // pixel, so a finger's size, in dp, is the same on every screen.
    static float dpi;
    // What the UI keeps clear of (the world is drawn under it all the same).
    static ScreenInsets safeArea;

    static constexpr float DP_DPI = 160;
    static float PixelsPerDp() { return dpi > 0 ? dpi / DP_DPI : 1.f; }
    static float DpToPixels(float dp) { return dp * PixelsPerDp(); }
};

}  // namespace eng
