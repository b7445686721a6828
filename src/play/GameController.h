#pragma once
// The play screen's controller: the one component of the play screen, the front its
// operations are known by. It owns the parts that do the work and forwards to them:
//   the cave (world/Cave: tile map, entity grid, cell queries; its registry and step; its
//     sounds and explosions),
//   the level run (LevelRun: loading, diamonds, exits, timer, lives, the win and the death),
//   the heads-up display (PlayHud: counters, banners, buttons, the on-screen controls),
//   the options applier (OptionsApplier),
//   the step command builder (StepCommandBuilder: the player's input, once per step).
// The services around the screen come from its context (GameContext). Reached through It()
// by screens and tools; the inhabitants reach their cave through their own base instead.
// GameController.cpp: the engine calls, the step and the forwards; GameControllerButtons.cpp:
// the buttons and the pause.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "play/LevelRun.h"
#include "play/OptionsApplier.h"
#include "play/PlayHud.h"
#include "play/StepCommandBuilder.h"
#include "world/Cave.h"
#include "world/StepKeys.h"
#include "world/WorldTypes.h"

namespace eng {
class GameObject;
class TileMap;
class Transform;
namespace ui {
class Button;
class Joystick;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

namespace tg {

class Bonus;
class Diamond;
class Entity;
class Exit;
class GameContext;
class GameTile;
class Hero;
class TextLevelParser;
class TilesAndEntities;
struct EntityTemplate;

class GameController : public eng::Component, private CaveListener {
    // The parts come first: the settings below are references into them.
    GameContext* _context;
    Cave _cave;
    LevelRun _run{_cave};
    PlayHud _hud;
    OptionsApplier _options{_hud.Widgets};
    StepCommandBuilder _commands;
    StepKeys _lastCommand;

public:
    using VideoRewardState = LevelRun::VideoRewardState;

    static constexpr std::array<eng::Vec2i, 5> WAKEUP_CELLS_DIR = Cave::WAKEUP_CELLS_DIR;
    static constexpr float PROBE_OFFSET = Cave::PROBE_OFFSET;
    static constexpr float PROBE_SIDE = Cave::PROBE_SIDE;

    GameController();
    ~GameController() override;

    static GameController* It();

    // The context the screen reads its records and services from (given before Awake; the
    // program's context when none is).
    void UseContext(GameContext& context);
    GameContext& Context() const { return *_context; }

    // --- the parts ---
    Cave& GetCave() { return _cave; }
    const Cave& GetCave() const { return _cave; }
    LevelRun& Run() { return _run; }
    const LevelRun& Run() const { return _run; }
    PlayHud& Hud() { return _hud; }
    OptionsApplier& Options() { return _options; }

    // --- settings of the play screen, kept by the parts ---
    TilesAndEntities*& Refs = _cave.Refs;
    eng::Transform*& EntitiesRoot = _cave.EntitiesRoot;
    std::function<void(eng::Vec3 world)>& DigTileAnimTemplate = _cave.DigTileAnimTemplate;
    int32_t& ReduceBatteryUsageFps = _options.ReduceBatteryUsageFps;
    eng::GameObject*& OptionsPanel = _hud.Widgets.OptionsPanel;
    eng::ui::RectTransform*& HudGroup = _hud.Widgets.HudGroup;
    eng::ui::Text*& DiamondsCollectedText = _hud.Widgets.DiamondsCollectedText;
    eng::Color& DefaultDiamondsCollectedColor = _hud.DefaultDiamondsCollectedColor;
    eng::Color& AllDiamondsCollectedColor = _hud.AllDiamondsCollectedColor;
    eng::ui::Text*& LivesText = _hud.Widgets.LivesText;
    eng::ui::Text*& LevelTitleText = _hud.Widgets.LevelTitleText;
    eng::ui::Text*& TimerText = _hud.Widgets.TimerText;
    int32_t& AlarmTimer = _run.AlarmTimer;
    eng::Color& AlarmColor = _hud.AlarmColor;
    eng::Color& NoAlarmColor = _hud.NoAlarmColor;
    eng::ClipPtr& TimerAlarmSfx = _run.TimerAlarmSfx;
    eng::ui::Joystick*& InputJoystick = _hud.Widgets.InputJoystick;
    eng::ui::RectTransform*& InputButtonsGroup = _hud.Widgets.InputButtonsGroup;
    eng::ui::Button*& TryAgainButton = _hud.Widgets.TryAgainButton;
    eng::ui::Button*& ContinueButton = _hud.Widgets.ContinueButton;
    eng::ui::Button*& RewardedVideoExtraLifeButton = _hud.Widgets.RewardedVideoExtraLifeButton;
    eng::ui::Text*& ContinueButtonText = _hud.Widgets.ContinueButtonText;
    eng::GameObject*& GameOverDisplay = _hud.Widgets.GameOverDisplay;
    eng::GameObject*& LevelWonDisplay = _hud.Widgets.LevelWonDisplay;
    eng::GameObject*& PerfectWinDisplay = _hud.Widgets.PerfectWinDisplay;
    eng::GameObject*& GamePausedDisplay = _hud.Widgets.GamePausedDisplay;
    eng::ClipPtr& GameOverSfx = _run.GameOverSfx;
    eng::ClipPtr& LevelWonSfx = _run.LevelWonSfx;
    eng::ui::Button*& PauseButton = _hud.Widgets.PauseButton;
    std::string& PauseGameIcon = _hud.PauseGameIcon;
    std::string& UnpauseGameIcon = _hud.UnpauseGameIcon;
    std::string& BonusBombSprite = _run.BonusBombSprite;
    std::string& BonusMineSprite = _run.BonusMineSprite;
    std::string& BonusStickyBombSprite = _run.BonusStickyBombSprite;
    TextLevelParser*& LevelParser = _run.LevelParser;
    std::string& LevelsFolder = _run.LevelsFolder;
    std::string& DebugLevelFile = _run.DebugLevelFile;
    bool& ParseDebugLevelOnCreate = _run.ParseDebugLevelOnCreate;
    std::string& ExportLevelFile = _run.ExportLevelFile;
    std::string& ImportLevelFile = _run.ImportLevelFile;
    int32_t& VideoRewardDelayInterstitial = _run.VideoRewardDelayInterstitial;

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
    // After the camera has moved for this frame: the dormant entities it shows get their objects.
    void LateUpdate() override;
    void OnDestroy() override;

    // --- the step command ---
    // The command of the last unpaused step, as the hero was given it (what --record writes).
    const StepKeys& LastStepCommand() const { return _lastCommand; }
    StepCommandBuilder& Commands() { return _commands; }

    // --- the two layers ---
    void SetTileMap(eng::TileMap* map) { _cave.SetTileMap(map); }
    eng::TileMap* GetTileMap() const { return _cave.GetTileMap(); }
    void CreateEntityGrid() { _cave.CreateEntityGrid(); }
    void DropEntityGrid() { _cave.DropEntityGrid(); }
    eng::BoundsInt GridBounds() const { return _cave.GridBounds(); }
    eng::Vec2i ToArrayIndex(eng::Vec2i cell) const { return _cave.ToArrayIndex(cell); }
    bool HasSlot(eng::Vec2i cell) const { return _cave.HasSlot(cell); }

    // --- cell queries ---
    eng::Vec3 CellToWorld(eng::Vec2i cell) const { return _cave.CellToWorld(cell); }
    const GameTile& GetTileAt(eng::Vec2i cell) const { return _cave.GetTileAt(cell); }
    Entity* GetEntityAt(eng::Vec2i cell) const { return _cave.GetEntityAt(cell); }
    void SetEntityAt(eng::Vec2i cell, Entity* entity) { _cave.SetEntityAt(cell, entity); }
    void ClearEntityAt(eng::Vec2i cell, const Entity* leaving) { _cave.ClearEntityAt(cell, leaving); }
    bool IsCellFree(eng::Vec2i cell) const { return _cave.IsCellFree(cell); }
    bool IsCellFreeOrDiggable(eng::Vec2i cell) const { return _cave.IsCellFreeOrDiggable(cell); }
    bool IsCellSolid(eng::Vec2i cell) const { return _cave.IsCellSolid(cell); }
    bool IsCellDiggable(eng::Vec2i cell) const { return _cave.IsCellDiggable(cell); }
    Entity* ProbeEntity(const Entity* asker, eng::Vec2i cell) const { return _cave.ProbeEntity(asker, cell); }
    Entity* GetOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const {
        return _cave.GetOrProbeEntityAt(asker, cell);
    }
    bool IsCellFreeAndProbe(const Entity* asker, eng::Vec2i cell) const {
        return _cave.IsCellFreeAndProbe(asker, cell);
    }
    bool IsCellFreeOrDiggableAndProbe(const Entity* asker, eng::Vec2i cell) const {
        return _cave.IsCellFreeOrDiggableAndProbe(asker, cell);
    }
    void DigAt(eng::Vec2i cell, bool animate) { _cave.DigAt(cell, animate); }
    void WakeupEntitiesAround(eng::Vec2i cell) { _cave.WakeupEntitiesAround(cell); }
    static bool IsLive(const Entity* e) { return Cave::IsLive(e); }
    eng::Rect ProbeSquare(eng::Vec2i cell) const { return _cave.ProbeSquare(cell); }

    // --- registry ---
    Entity* SpawnEntity(const EntityTemplate& tmpl, eng::Vec2i cell) {
        return _cave.Registry().SpawnEntity(tmpl, cell);
    }
    void OnEntityStart(Entity* e);
    void UnregisterEntity(Entity* e);
    static int CompareEntitiesByCoordinates(const Entity* e1, const Entity* e2) {
        return EntityRegistry::CompareEntitiesByCoordinates(e1, e2);
    }
    void SortEntity(Entity* e);
    void OnHeroActed() { _cave.Registry().OnHeroActed(); }
    // The registry's lists as they stand (entities freed since resolve to nothing and are left out).
    std::vector<Entity*> SortedEntities() const { return Resolve(_cave.Registry().SortedEntities()); }
    std::vector<Entity*> EntitiesToSort() const { return Resolve(_cave.Registry().EntitiesToSort()); }
    std::vector<Entity*> EntitiesGarbage() const { return Resolve(_cave.Registry().EntitiesGarbage()); }
    std::vector<Entity*> AllExits() const { return Resolve(_cave.Registry().AllExits()); }
    Entity* HeroEntity() const { return _cave.Registry().HeroEntity(); }
    bool HasHeroActed() const { return _cave.Registry().HasHeroActed(); }
    bool DoneFirstUpdate() const { return _cave.Registry().DoneFirstUpdate(); }
    bool IsPaused() const { return _cave.Registry().IsPaused(); }
    void SetPaused(bool paused) { _cave.Registry().SetPaused(paused); }
    void ClearRegistry();

    // --- the level run's hooks ---
    void CheckToOpenExits() { _run.CheckToOpenExits(); }
    void UpdateLevelTimer() { _run.UpdateLevelTimer(); }
    void RefreshDiamondsCollectedText() { _hud.RefreshDiamonds(); }

    // --- sound and explosions ---
    void PlaySfx(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation, bool volumeDistanceToCamera,
                 bool looping) {
        _cave.Effects().PlaySfx(source, clip, pitchVariation, volumeDistanceToCamera, looping);
    }
    const eng::ClipPtr& LastSfxPlayed() const { return _cave.Effects().LastSfxPlayed(); }
    void PlayExplosion(const std::string& effect, eng::Vec3 world, eng::Color tint) {
        _cave.Effects().PlayExplosion(effect, world, tint);
    }
    void PlayExplosion(const std::string& effect, eng::Vec2i cell, eng::Color tint) {
        _cave.Effects().PlayExplosion(effect, cell, tint);
    }
    void ExplodeTileAt(eng::Vec2i cell, bool playExplosionFx) { _cave.ExplodeTileAt(cell, playExplosionFx); }
    void PlayOneShotEffect(const std::string& effect, eng::Vec3 world) {
        _cave.Effects().PlayOneShotEffect(effect, world);
    }
    std::function<void(eng::Vec3 world)> OneShotEffect(const std::string& effect) {
        return _cave.Effects().OneShotEffect(effect);
    }

    // --- level ---
    void LoadLevel(const std::vector<std::string>& lines) { _run.LoadLevel(lines); }
    bool ParseLevelIntoCave(const TextLevelParser& parser, const std::vector<std::string>& lines,
                            const std::function<void(eng::Vec2i cell, const EntityTemplate& tmpl)>& spawn = {}) {
        return _run.ParseLevelIntoCave(parser, lines, spawn);
    }
    void DestroyLevel() { _run.DestroyLevel(); }
    std::vector<std::string> CurrentLevelLines() const { return _run.CurrentLevelLines(); }
    Hero* GetHero() const { return _run.GetHero(); }

    // --- what the inhabitants report (the hero's events arrive here through the run) ---
    void OnDiamondCollected(Diamond& diamond) { _run.OnDiamondCollected(diamond); }
    void OnBonusCollected(Bonus& bonus) { _run.OnBonusCollected(bonus); }
    void OnHeroWon() { _run.OnHeroWon(); }
    void OnHeroDead(EntityDeath cause) { _run.OnHeroDead(cause); }
    Exit* FindNearestExit(eng::Vec2i fromCell) const { return _run.FindNearestExit(fromCell); }

    // --- counters and timer ---
    int DiamondsCollected() const { return _run.DiamondsCollected(); }
    int32_t DiamondsToCollect() const { return _run.DiamondsToCollect(); }
    bool HasOpenedExits() const { return _run.HasOpenedExits(); }
    float TimerSeconds() const { return static_cast<float>(Timer()); }
    double Timer() const { return _run.Timer(); }
    void SetTimer(double seconds) { _run.SetTimer(seconds); }
    int ShownTimerValue() const { return _run.ShownTimerValue(); }
    void RefreshLivesText() { _hud.RefreshLives(); }
    void RefreshTimerText() { _hud.RefreshTimer(); }
    const std::string& LevelTitle() const { return _run.LevelTitle(); }
    VideoRewardState GetVideoRewardState() const { return _run.GetVideoRewardState(); }

    // --- buttons (GameControllerButtons.cpp) ---
    void OnExitClicked();
    void OnOptionsClicked();
    void OnPauseClicked();
    void OnTryAgainClicked();
    void OnContinueClicked();
    void OnPlayRewardedVideoForExtraLifeClicked();
    void PauseGame(bool pause);

    // --- options applied to the screen ---
    void ApplyInputScaleOption() { _options.ApplyInputScaleOption(); }
    void ApplyInputLeftHandedAndPositioningOption() { _options.ApplyInputLeftHandedAndPositioningOption(); }
    void ApplyZoomOption() { _options.ApplyZoomOption(); }
    void ApplyHudScaleOption() { _options.ApplyHudScaleOption(); }
    void ApplyReduceBatteryUsageOption() { _options.ApplyReduceBatteryUsageOption(); }
    void ApplyShowFPSOption() { _options.ApplyShowFPSOption(); }
    void ApplyAllOptions() { _options.ApplyAllOptions(); }

    // --- developer operations (desktop editor only) ---
    void ExportCurrentEditorLevel();
    void ImportEditorLevel();

private:
    // --- what the cave tells ---
    void OnEntityRegistered(Entity& entity) override;
    void OnDormantRegistered(Entity& prototype, size_t count) override;
    void OnFirstStep() override { _run.CheckToOpenExits(); }
    void OnFirstOrder() override { _run.OnFirstOrder(); }

    std::vector<Entity*> Resolve(const std::vector<EntityHandle>& handles) const;
    void RefreshHud();

    static GameController* _it;
};

}  // namespace tg
