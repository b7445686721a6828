#include "app/SimRun.h"

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/PointerEvents.h"
#include "levels/GameOptions.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/GameSceneRegistry.h"
#include "world/TilesAndEntities.h"

namespace tg {

namespace {
constexpr double kFrameSeconds = 0.02;  // one fixed step per frame
}

SimRun::SimRun() {
    _context.ScriptedCommands = [this] { return _keys; };
}

SimRun::~SimRun() {
    _engine.reset();
    _platform.reset();
}

void SimRun::Load(const SimSetup& setup) {
    _engine.reset();
    _platform = std::make_unique<eng::HeadlessPlatform>(1280, 720);
    _engine = std::make_unique<eng::Engine>(_platform.get());
    _engine->SetAfterStepHook([this] { _watch.Observe(); });

    // Never the player's stored options: an empty in-memory store and the defaults.
    eng::Prefs::CloseForTests();
    GameOptions::ResetToDefaults(_context.Options());
    _context.SetCatalogue(TilesAndEntities::Shared());
    eng::Random::Cosmetic().InitState(setup.seed);
    _context.Seed().UseFixed(setup.seed);

    PlayState state;
    state.Mode = PlayMode::USER_LEVEL;
    state.Pack = nullptr;
    state.LevelSlot = 0;
    state.Lines = setup.lines;
    state.Lives = setup.lives;
    state.Timer = setup.timer;
    state.IsFirstTry = true;
    state.StartBonusType = RewardBonusType::NONE;
    state.UsedRewardedVideoLastChance = false;
    _context.Play() = state;

    RegisterGameScenes(*_engine, _context);
    _engine->LoadScene(GameScenes::PLAY);
    // No pointer ever reaches a headless run: hit-testing the UI each frame would be waste.
    // The screens keep their pointer events on a root object of their own.
    for (eng::GameObject* root : _engine->ActiveScene().Roots())
        if (auto* events = root->GetComponent<eng::ui::PointerEvents>()) events->SetEnabled(false);
    // Starts run now rather than at the first frame, so "--steps 0" shows the hero registered.
    _engine->ActiveScene().RunPendingStarts();
    _watch.Reset();
    _watch.Observe();
    _steps = 0;
}

void SimRun::Step(const StepKeys& keys) {
    _keys = keys;
    _platform->RunFrames(*_engine, 1, kFrameSeconds);
    ++_steps;
}

}  // namespace tg
