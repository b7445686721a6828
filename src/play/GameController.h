#pragma once
// The play screen's controller: the one component of the play screen. It runs the screen's
// frame and step, answers its buttons and its pause, and owns the parts that do the work,
// which the scene wiring and the tools reach through the accessors below:
//   the cave (world/Cave: tile map, entity grid, cell queries; its registry and step; its
//     sounds and explosions),
//   the level run (LevelRun: loading, diamonds, exits, timer, lives, the win and the death),
//   the heads-up display (PlayHud: counters, banners, buttons, the on-screen controls),
//   the options applier (OptionsApplier),
//   the step command builder (StepCommandBuilder: the player's input, once per step).
// The services around the screen come from its context (GameContext). Reached through It()
// by screens and tools; the inhabitants reach their cave through their own base instead.
// GameController.cpp: the engine calls and the step; GameControllerButtons.cpp: the buttons
// and the pause.
#include "engine/Component.h"
#include "play/LevelRun.h"
#include "play/OptionsApplier.h"
#include "play/PlayHud.h"
#include "play/StepCommandBuilder.h"
#include "world/Cave.h"
#include "world/StepKeys.h"

namespace tg {

class Entity;
class GameContext;

class GameController : public eng::Component, private CaveListener {
public:
    GameController();
    ~GameController() override;

    static GameController* It();

    // The context the screen reads its records and services from (given before Awake; the
    // program's context when none is).
    void UseContext(GameContext& context);

    // --- the parts: the scene wiring hands them their settings, the tools read them ---
    Cave& GetCave() { return _cave; }
    const Cave& GetCave() const { return _cave; }
    LevelRun& Run() { return _run; }
    const LevelRun& Run() const { return _run; }
    PlayHud& Hud() { return _hud; }
    OptionsApplier& Options() { return _options; }

    // --- engine calls ---
    // Created: becomes It(), finds the screen's helpers, sets the level up from the play state.
    void Awake() override;
    // Before the first frame: options, kept diamonds, screen name.
    void Start() override;
    // The step: pause, this step's command to the hero, the cave's step, the level timer.
    void FixedUpdate() override;
    // Acts on the delayed sounds and on the outcome of the extra-life video, then shows the
    // controls and the exit arrow as the hero stands after the frame's steps.
    void Update() override;
    // After every Update of the frame (its clicks and keys): the HUD placed as it now shows;
    // after the camera has moved: the dormant entities it shows get their objects.
    void LateUpdate() override;
    void OnDestroy() override;

    // --- the step command ---
    // The command of the last unpaused step, as the hero was given it (what --record writes).
    const StepKeys& LastStepCommand() const { return _lastCommand; }
    // The player's presses still waiting for the hero's next orders.
    const StepCommandBuilder& Commands() const { return _commands; }

    // --- pause and buttons (GameControllerButtons.cpp) ---
    bool IsPaused() const { return _cave.Registry().IsPaused(); }
    // Stops the step and the cave's sounds, and shows the banner.
    void PauseGame(bool pause);
    // Leaves the level at once (the exit button asks first while RunWouldBeLost()).
    void OnExitClicked();
    // The hero still plays, or died with lives left: leaving now loses the run.
    bool RunWouldBeLost() const;
    void OnOptionsClicked();
    void OnPauseClicked();
    void OnTryAgainClicked();
    void OnContinueClicked();
    // After a win: through the interstitial stop, as CONTINUE goes, to the next level or to
    // the same one again instead of the menu.
    void OnNextLevelClicked();
    void OnReplayClicked();
    void OnPlayRewardedVideoForExtraLifeClicked();

private:
    // --- what the cave tells ---
    void OnEntityRegistered(Entity& entity) override;
    void OnDormantRegistered(Entity& prototype, size_t count) override;
    void OnFirstStep() override { _run.CheckToOpenExits(); }
    void OnFirstOrder() override { _run.OnFirstOrder(); }

    void RefreshHud();
    // The on-screen controls by the option, and the words of the hints by the way of playing.
    void ShowTouchControls();
    // Hands the camera this frame's sizes: the screen, the parts of it the HUD leaves to the
    // cave, the cave, the player's zoom, and whether the cave is kept in view.
    void FrameCave();

    GameContext* _context;
    Cave _cave;
    LevelRun _run{_cave};
    PlayHud _hud;
    OptionsApplier _options{_hud.Widgets};
    StepCommandBuilder _commands;
    StepKeys _lastCommand;

    static GameController* _it;
};

}  // namespace tg
