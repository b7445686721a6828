#include "engine/Engine.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "engine/Audio.h"
#include "engine/BoxTrigger.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;

// The platform a thread may wake: the current engine's, guarded against the engine going.
std::mutex g_wakeMutex;
Platform* g_wakePlatform = nullptr;
}  // namespace

void Engine::WakeFromAnyThread() {
    std::lock_guard lock(g_wakeMutex);
    if (g_wakePlatform) g_wakePlatform->Wake();
}

Engine::Engine(Platform* platform)
    : _platform(platform), _scene(std::make_unique<Scene>("")), _triggers(std::make_unique<TriggerSystem>()) {
    _previous = g_engine;
    g_engine = this;
    {
        std::lock_guard lock(g_wakeMutex);
        g_wakePlatform = platform;
    }
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    // Everything hears OnDisable/OnDestroy, so statics pointing at components are cleared.
    _scene->DestroyEverything();
    _scene->CollectDestroyed();
    _scene.reset();
    if (g_engine == this) {
        g_engine = _previous;
        std::lock_guard lock(g_wakeMutex);
        g_wakePlatform = _previous ? _previous->_platform : nullptr;
    }
}

Engine& Engine::It() { return *g_engine; }

void RequestFrame() {
    if (g_engine) g_engine->RequestFrame();
}

void RequestFrameAt(double unscaledTime) {
    if (g_engine) g_engine->RequestFrameAt(unscaledTime);
}
bool Engine::Exists() { return g_engine != nullptr; }

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { _builders[name] = std::move(builder); }

bool Engine::HasScene(const std::string& name) const { return _builders.count(name) != 0; }

void Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("no scene named " + name);
        return;
    }
    _pendingScene = name;
    if (!_inFrame && !_loading) ApplySceneLoad();
}

Scene& Engine::ActiveScene() { return *_scene; }

void Engine::ApplySceneLoad() {
    const std::string name = _pendingScene;
    _pendingScene.clear();
    _loading = true;
    _frameRequested = true;  // the next screen is drawn
    _scene->DestroyAll();
    _scene->CollectDestroyed();
    // A pause of the world's sounds belongs to the screen that made it.
    Audio::GetMixer().SetGroupPaused(SoundGroup::World, false);
    auto survivors = _scene->TakeSurvivors();
    _scene = std::make_unique<Scene>(name);
    _scene->AdoptSurvivors(std::move(survivors));
    _scene->BeginBuild();
    if (auto it = _builders.find(name); it != _builders.end() && it->second) it->second(*_scene);
    _scene->EndBuild();
    _loading = false;
    // A builder that asked for yet another scene gets it now when outside a frame.
    if (!_pendingScene.empty() && !_inFrame) ApplySceneLoad();
}

void Engine::RunFixedStep() {
    ++Time::fixedStepCount;
    Time::inFixedStep = true;
    _scene->RunPendingStarts();
    _scene->RunFixedUpdate();
    _triggers->RunContacts(*_scene);
    Time::inFixedStep = false;
    if (_afterStep) _afterStep();
}

void Engine::RunFrame(double frameSeconds) { RunFrameOf(frameSeconds, false); }

void Engine::RunFrameOf(double frameSeconds, bool afterWait) {
    if (!(frameSeconds > 0)) frameSeconds = 0;
    _inFrame = true;

    Input::BeginFrame();
    if (_platform && !_platform->PollInput()) _quit = true;
    if (_frameInput) _frameInput();

    const float scale = std::max(0.f, Time::timeScale);
    Time::unscaledDeltaTime = static_cast<float>(frameSeconds);
    Time::deltaTime = static_cast<float>(frameSeconds * scale);
    Time::unscaledTime += frameSeconds;
    Time::time += frameSeconds * scale;
    // An ask made since the last frame was for this one; a moment still to come still holds.
    _frameRequested = false;
    if (_changeAt <= Time::unscaledTime) _changeAt = kNever;

    _scene->RunPendingStarts();

    // Whole microseconds, so the step count never drifts with float rounding. The wait of a
    // still screen is not simulated: one step is due at once, for the input that ended it.
    if (afterWait)
        _accumulatedMicros = Time::kFixedStepMicros;
    else
        _accumulatedMicros += std::llround(frameSeconds * 1e6 * scale);
    int steps = 0;
    const float frameDelta = Time::deltaTime;
    Time::deltaTime = Time::fixedDeltaTime;
    Input::SetInFixedStep(true);
    while (_accumulatedMicros >= Time::kFixedStepMicros && steps < Time::kMaxStepsPerFrame) {
        _accumulatedMicros -= Time::kFixedStepMicros;
        ++steps;
        RunFixedStep();
    }
    Input::SetInFixedStep(false);
    // A frame too long for five steps drops the rest rather than snowballing.
    _accumulatedMicros %= Time::kFixedStepMicros;
    Time::deltaTime = frameDelta;
    Time::stepFraction = static_cast<float>(static_cast<double>(_accumulatedMicros) / Time::kFixedStepMicros);
    _stepsLastFrame = steps;

    _scene->RunPendingStarts();
    _scene->RunUpdate();
    // What rests out of view (looping animations) wakes before the frame's LateUpdate once
    // its sprite is near the view.
    if (const Camera* camera = Camera::Main(); camera && &camera->gameObject().GetScene() == _scene.get())
        SpriteRenderer::WakeNear(camera->ViewRect(), SpriteRenderer::kWakeMargin);
    _scene->RunLateUpdate();
    // Input goes on being answered while it lasts (a held key, a finger on the screen), and
    // a screen asked for is drawn.
    if (Input::HadActivity() || !_pendingScene.empty()) _frameRequested = true;
    if (_platform) _platform->Render(*this);
    ++Time::frameCount;
    Input::EndFrame(steps > 0);
    _scene->CollectDestroyed();
    _inFrame = false;
    // What this frame asked is what the loop waits by; asks made from now on are for the
    // next frame.
    _nextWanted = _frameRequested;
    _nextChangeAt = _changeAt;
    _frameRequested = false;
    _changeAt = kNever;
    if (!_pendingScene.empty()) ApplySceneLoad();
}

bool Engine::RunClockedFrame() {
    const double start = _platform->NowSeconds();
    // A stall (debugger, window drag, a hidden browser tab) counts as a quarter second at
    // most; the wait of a still screen counts whole, so that its animations keep time.
    const double elapsed = _lastFrameStart < 0 ? 0 : start - _lastFrameStart;
    const double frame = std::min(elapsed, _waited ? kLongestWait : 0.25);
    _lastFrameStart = start;
    const bool afterWait = _waited;
    _waited = false;
    RunFrameOf(frame, afterWait);
    return !_quit;
}

int Engine::Run() {
    // Vertical sync may pace the frames too; the wait then ends at once.
    while (!_quit && RunClockedFrame()) {
        const int fps = PacedFrameRate();
        const double paced = _lastFrameStart + 1.0 / (fps > 0 ? fps : kDisplayFrameRate);
        if (NextFrameWanted()) {
            _platform->WaitUntil(paced);
            continue;
        }
        // Nothing moves: the next input, or the next change asked for, on the platform's clock.
        const double change = NextChangeAt();
        const double until = change == kNever ? kNever : _lastFrameStart + (change - Time::unscaledTime);
        _platform->WaitForInput(std::max(paced, until));
        _waited = true;
    }
    return 0;
}

void Engine::SetTargetFrameRate(int fps) {
    _targetFps = fps;
    if (_platform) _platform->SetTargetFrameRate(fps);
}

void Engine::SetVSync(bool on) {
    _vsync = on;
    if (_platform) _platform->SetVSync(on);
}

void Engine::OpenURL(const std::string& url) {
    if (_platform) _platform->OpenURL(url);
}

void Engine::NotifyApplicationPause(bool paused) { _scene->SendApplicationPause(paused); }

void Engine::NotifyApplicationFocus(bool hasFocus) { _scene->SendApplicationFocus(hasFocus); }

}  // namespace eng
