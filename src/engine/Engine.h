#pragma once
// The frame loop. One frame: poll input -> fixed steps for the accumulated time (at most 5;
// each step runs FixedUpdate of every enabled component in creation order, then the trigger
// contact pass) -> Update -> LateUpdate -> render -> free destroyed objects -> load the
// scene asked for, if any.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace eng {

class Platform;
class TriggerSystem;

class Engine {
public:
    explicit Engine(Platform* platform);
    ~Engine();
    static Engine& It();
    static bool Exists();

    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const;
    // Takes effect at the end of the current frame (at once when called outside a frame).
    void LoadScene(const std::string& name);
    const std::string& PendingScene() const { return _pendingScene; }
    Scene& ActiveScene();

    // Runs one frame that lasted frameSeconds of real time.
    void RunFrame(double frameSeconds);
    // Runs one frame as long as the time since the previous one on the platform's clock;
    // false once Quit() was asked or the window closed. Run() loops on it; a browser, which
    // owns the loop, calls it from its frame callback.
    bool RunClockedFrame();
    // Runs frames with the platform's clock until Quit() or the window closes; returns 0.
    int Run();
    void Quit() { _quit = true; }
    bool QuitRequested() const { return _quit; }

    // Called once per fixed step after the components (and the trigger pass); tests hook here.
    void SetAfterStepHook(std::function<void()> hook) { _afterStep = std::move(hook); }
    // Called at the start of each frame after input polling (headless scripted input).
    void SetFrameInputHook(std::function<void()> hook) { _frameInput = std::move(hook); }

    void SetTargetFrameRate(int fps);
    int TargetFrameRate() const { return _targetFps; }
    // What Run paces frames to when the target is the platform's own and vertical sync does
    // not pace them (a software renderer, a virtual display).
    static constexpr int kDisplayFrameRate = 60;
    // The frame rate frames are paced to while something moves; 0: the display's own pace.
    int PacedFrameRate() const { return std::max(0, _targetFps); }

    // --- when a frame is needed ---
    // A frame changes the picture only when input arrives, when something moves or when an
    // animation shows its next picture. Whatever moves or animates asks for the next frame in
    // every frame it does (RequestFrame); whatever changes later asks for that moment
    // (RequestFrameAt, on the frame clock Time::unscaledTime). Without either, and without
    // input, Run waits for the next input or the earliest moment asked; the time it waited is
    // not simulated, since nothing on the screen asked for it (a paused or waiting cave's
    // steps do nothing), and the frame that ends the wait runs a step at once, so that a key
    // acts without delay.
    void RequestFrame() { _frameRequested = true; }
    void RequestFrameAt(double unscaledTime) { _changeAt = std::min(_changeAt, unscaledTime); }
    // Whether the next frame must come at the pace of the moving screen, as the last frame
    // left it (with whatever was asked since).
    bool NextFrameWanted() const { return _nextWanted || _frameRequested; }
    // The moment of the next change asked for, on the frame clock; infinity: none.
    double NextChangeAt() const { return std::min(_nextChangeAt, _changeAt); }
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    // From any thread (a worker that finished a task): the loop, if it waits, runs a frame.
    static void WakeFromAnyThread();
    // Longest frame time a frame after a wait counts (animations keep their timing across a
    // wait of a still screen; a stall of a busy one counts a quarter second at most).
    static constexpr double kLongestWait = 10;
    void SetVSync(bool on);
    bool VSync() const { return _vsync; }
    void OpenURL(const std::string& url);
    // The app goes to the background or comes back: every component hears it at once.
    void NotifyApplicationPause(bool paused);
    // The window gains or loses the focus: every component hears it at once.
    void NotifyApplicationFocus(bool hasFocus);

    Platform* GetPlatform() const { return _platform; }
    int StepsInLastFrame() const { return _stepsLastFrame; }

private:
    void ApplySceneLoad();
    void RunFixedStep();
    // One frame; afterWait: it ends a wait of a still screen, whose time is not simulated.
    void RunFrameOf(double frameSeconds, bool afterWait);

    Platform* _platform;
    std::map<std::string, SceneBuilder> _builders;
    std::unique_ptr<Scene> _scene;
    std::string _pendingScene;
    bool _inFrame = false;
    bool _quit = false;
    int64_t _accumulatedMicros = 0;
    double _lastFrameStart = -1;  // on the platform's clock; negative before the first frame
    int _targetFps = 60;
    bool _frameRequested = true;  // the first frame of all is wanted
    double _changeAt = kNever;
    bool _nextWanted = true;  // what the last frame left
    double _nextChangeAt = kNever;
    bool _waited = false;  // Run waited before the coming frame
    bool _vsync = true;
    int _stepsLastFrame = 0;
    std::function<void()> _afterStep;
    std::function<void()> _frameInput;
    std::unique_ptr<TriggerSystem> _triggers;
    bool _loading = false;
    Engine* _previous = nullptr;  // restored as It() when this one goes (nested test engines)
};

// The current engine's RequestFrame and RequestFrameAt; nothing without an engine (a
// component in a scene of its own).
void RequestFrame();
void RequestFrameAt(double unscaledTime);

}  // namespace eng
