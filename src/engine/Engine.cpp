#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/BoxTrigger.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Time.h"

namespace eng {

namespace {
Engine* g_engine = nullptr;
}

Engine::Engine(Platform* platform)
    : _platform(platform), _scene(std::make_unique<Scene>("")), _triggers(std::make_unique<TriggerSystem>()) {
    _previous = g_engine;
    g_engine = this;
    Time::Reset();
    Input::Reset();
}

Engine::~Engine() {
    // Everything hears OnDisable/OnDestroy, so statics pointing at components are cleared.
    _scene->DestroyEverything();
    _scene->CollectDestroyed();
    _scene.reset();
    if (g_engine == this) g_engine = _previous;
}

Engine& Engine::It() { return *g_engine; }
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
    _still = false;  // the next screen says for itself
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
    _scene->RunPendingStarts();
    _scene->RunFixedUpdate();
    _triggers->RunContacts(*_scene);
    if (_afterStep) _afterStep();
}

void Engine::RunFrame(double frameSeconds) {
    if (!(frameSeconds > 0)) frameSeconds = 0;
    _inFrame = true;

    Input::BeginFrame();
    if (_platform && !_platform->PollInput()) _quit = true;
    if (_frameInput) _frameInput();
    if (Input::HadActivity() && _platform) _lastActivity = _platform->NowSeconds();

    const float scale = std::max(0.f, Time::timeScale);
    Time::unscaledDeltaTime = static_cast<float>(frameSeconds);
    Time::deltaTime = static_cast<float>(frameSeconds * scale);
    Time::unscaledTime += frameSeconds;
    Time::time += frameSeconds * scale;

    _scene->RunPendingStarts();

    // Whole microseconds, so the step count never drifts with float rounding.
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
    _stepsLastFrame = steps;

    _scene->RunPendingStarts();
    _scene->RunUpdate();
    _scene->RunLateUpdate();
    if (_platform) _platform->Render(*this);
    ++Time::frameCount;
    Input::EndFrame(steps > 0);
    _scene->CollectDestroyed();
    _inFrame = false;
    if (!_pendingScene.empty()) ApplySceneLoad();
}

bool Engine::RunClockedFrame() {
    const double start = _platform->NowSeconds();
    // A stall (debugger, window drag, a hidden browser tab) counts as a quarter second at most.
    const double frame = _lastFrameStart < 0 ? 0 : std::min(start - _lastFrameStart, 0.25);
    _lastFrameStart = start;
    RunFrame(frame);
    return !_quit;
}

int Engine::PacedFrameRate() const {
    constexpr double kStillAfterSeconds = 1.0;
    const bool still = _still && _platform && _platform->NowSeconds() - _lastActivity > kStillAfterSeconds;
    if (!still) return std::max(0, _targetFps);
    return _targetFps > 0 ? std::min(_targetFps, kStillFrameRate) : kStillFrameRate;
}

int Engine::Run() {
    // Vertical sync may pace the frames too; the wait then ends at once.
    while (!_quit && RunClockedFrame()) {
        const int fps = PacedFrameRate();
        _platform->WaitUntil(_lastFrameStart + 1.0 / (fps > 0 ? fps : kDisplayFrameRate));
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
