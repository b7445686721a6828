#pragma once
// The frame loop. One frame: poll input -> fixed steps for the accumulated time (at most 5;
// each step runs FixedUpdate of every enabled component in creation order, then the trigger
// contact pass) -> Update -> LateUpdate -> render -> free destroyed objects -> load the
// scene asked for, if any.
#include <cstdint>
#include <functional>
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
    // The screen says, frame by frame, whether what it shows stands still but for slow
    // effects (a pause, a level waiting for its first order). After a moment without input,
    // frames are then drawn at kStillFrameRate at most, enough to show a pulse as a pulse.
    void SetStill(bool still) { _still = still; }
    static constexpr int kStillFrameRate = 10;
    // What Run paces frames to when the target is the platform's own and vertical sync does
    // not pace them (a software renderer, a virtual display).
    static constexpr int kDisplayFrameRate = 60;
    // The frame rate frames are paced to now; 0: the display's own pace.
    int PacedFrameRate() const;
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

    Platform* _platform;
    std::map<std::string, SceneBuilder> _builders;
    std::unique_ptr<Scene> _scene;
    std::string _pendingScene;
    bool _inFrame = false;
    bool _quit = false;
    int64_t _accumulatedMicros = 0;
    double _lastFrameStart = -1;  // on the platform's clock; negative before the first frame
    int _targetFps = 60;
    bool _still = false;
    double _lastActivity = 0;  // on the platform's clock
    bool _vsync = true;
    int _stepsLastFrame = 0;
    std::function<void()> _afterStep;
    std::function<void()> _frameInput;
    std::unique_ptr<TriggerSystem> _triggers;
    bool _loading = false;
    Engine* _previous = nullptr;  // restored as It() when this one goes (nested test engines)
};

}  // namespace eng
