#pragma once
// The play screen's controller: holds the cave (tile map + entity grid) and answers every
// question the inhabitants ask about a cell. One per play screen, reached through It().
// Code is split by topic: GameControllerGrid.cpp (cells and grid queries),
// GameControllerStep.cpp (registry and simulation step), GameControllerEffects.cpp (sound,
// explosions). The level run (loading, diamonds, exits, timer) fills the hooks below.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/BoxTrigger.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "world/PlayServices.h"
#include "world/WorldTypes.h"

namespace eng {
class GameObject;
class TileMap;
class Transform;
namespace ui {
class Button;
class Image;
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
class FPSMonitor;
class GameTile;
class Hero;
class OrthoCameraScaler;
class OrthoCameraSmoothFollow;
class TextLevelParser;
struct EffectTemplate;
struct EntityTemplate;
class TilesAndEntities;

class GameController : public eng::Component {
public:
    // Upper-left, up, upper-right, left, right: the neighbours whose falling or rolling may
    // depend on a cell being empty.
    static constexpr std::array<eng::Vec2i, 5> WAKEUP_CELLS_DIR{{{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}}};
    // Lower-left corner offset and side of the square a probe looks for entity boxes in.
    static constexpr float PROBE_OFFSET = 0.495f;
    static constexpr float PROBE_SIDE = 0.9f;

    // --- settings of the play screen ---
    TilesAndEntities* Refs = nullptr;
    eng::Transform* EntitiesRoot = nullptr;
    // Plays the one-shot dig animation at a world position; empty: no animation.
    std::function<void(eng::Vec3 world)> DigTileAnimTemplate;

    static GameController* It();

    void Awake() override;
    void OnDestroy() override;
    ~GameController() override;

    // --- the two layers ---
    void SetTileMap(eng::TileMap* map) { _tileMap = map; }
    eng::TileMap* GetTileMap() const { return _tileMap; }
    // A fresh, empty entity grid of the tile map's cell bounds (none without a tile map).
    void CreateEntityGrid();
    void DropEntityGrid();
    eng::BoundsInt GridBounds() const { return _gridBounds; }
    // (x - xMin, y - yMin); HasSlot tells whether it falls inside the grid.
    eng::Vec2i ToArrayIndex(eng::Vec2i cell) const;
    bool HasSlot(eng::Vec2i cell) const;

    // --- cell queries ---
    eng::Vec3 CellToWorld(eng::Vec2i cell) const;
    // The cell's tile; the catalogue's wall for a cell without one (and outside the map).
    const GameTile& GetTileAt(eng::Vec2i cell) const;
    // The slot's entity, removed or inactive ones included; null without a slot.
    Entity* GetEntityAt(eng::Vec2i cell) const;
    void SetEntityAt(eng::Vec2i cell, Entity* entity);
    // Empties the slot if it still holds leaving, then wakes the neighbours either way.
    void ClearEntityAt(eng::Vec2i cell, const Entity* leaving);
    bool IsCellFree(eng::Vec2i cell) const;
    bool IsCellFreeOrDiggable(eng::Vec2i cell) const;
    bool IsCellSolid(eng::Vec2i cell) const;
    bool IsCellDiggable(eng::Vec2i cell) const;
    // A live entity other than asker whose box overlaps the cell's probe square.
    Entity* ProbeEntity(const Entity* asker, eng::Vec2i cell) const;
    Entity* GetOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const;
    bool IsCellFreeAndProbe(const Entity* asker, eng::Vec2i cell) const;
    bool IsCellFreeOrDiggableAndProbe(const Entity* asker, eng::Vec2i cell) const;
    // Turns the cell into VOID (whatever it held), refreshes the cell below, wakes the
    // neighbours, and plays the dig animation when asked. No tile or VOID: nothing.
    void DigAt(eng::Vec2i cell, bool animate);
    void WakeupEntitiesAround(eng::Vec2i cell);

    // Present, not removed, enabled and active.
    static bool IsLive(const Entity* e);
    // The probe square of a cell, in world units.
    eng::Rect ProbeSquare(eng::Vec2i cell) const;

    // --- registry and the fixed simulation step (GameControllerStep.cpp) ---
    // Builds an entity from the template under EntitiesRoot and places it; null (logged)
    // when the cell's slot holds any entity. It registers when it starts, before the next step.
    Entity* SpawnEntity(const EntityTemplate& tmpl, eng::Vec2i cell);
    // Called by every entity when it starts: joins the end of the registry (sorted next step).
    void OnEntityStart(Entity* e);
    // Queues a removed entity for collection at the end of the step.
    void UnregisterEntity(Entity* e);
    // Bottom row first, each row from right to left: -1 when e1 acts first, 1 when e2, 0 if equal cells.
    static int CompareEntitiesByCoordinates(const Entity* e1, const Entity* e2);
    // Moves one entity to its place in the otherwise sorted registry by adjacent swaps.
    void SortEntity(Entity* e);
    // The step: pause, sound memory, first-step sort, re-sort, hero, everyone else (after the
    // first order), collection, level timer.
    void FixedUpdate() override;
    // The hero received a direction from the player; the first call starts the cave.
    void OnHeroActed();

    const std::vector<Entity*>& SortedEntities() const { return _sortedEntities; }
    const std::vector<Entity*>& EntitiesToSort() const { return _entitiesToSort; }
    const std::vector<Entity*>& EntitiesGarbage() const { return _entitiesGarbage; }
    // The registered hero (an entity of kind HERO); null once it has been collected.
    Entity* HeroEntity() const { return _hero; }
    bool HasHeroActed() const { return _hasHeroActed; }
    bool DoneFirstUpdate() const { return _doneFirstUpdate; }
    bool IsPaused() const { return _isPaused; }
    void SetPaused(bool paused) { _isPaused = paused; }
    // Exits in order of registration (entities of kind EXIT).
    const std::vector<Entity*>& AllExits() const { return _allExits; }
    int32_t DiamondsToCollect() const { return _diamondsToCollect; }
    // Destroys every registered or waiting entity at once and forgets the hero, the exits,
    // the diamond count and the first-order and first-step flags (a level being destroyed).
    void ClearRegistry();

    // --- hooks of the level run (empty here) ---
    // Opens the exits once enough diamonds are collected; also run in the first step.
    virtual void CheckToOpenExits();
    // Last phase of each step: the level timer counts down and may kill the hero.
    virtual void UpdateLevelTimer();
    // The diamond counter changed (a required diamond registered).
    virtual void RefreshDiamondsCollectedText();
    // Where analytics events go ("e_p_start_level"); empty: nowhere.
    std::function<void(const std::string& event)> AnalyticsEvent;

    // --- sound and explosions (GameControllerEffects.cpp) ---
    // Plays clip on source unless the volume option is 0 or the clip already sounded this
    // step. Optional fall-off with the distance to the main camera; pitch varies cosmetically.
    void PlaySfx(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation, bool volumeDistanceToCamera,
                 bool looping);
    const eng::ClipPtr& LastSfxPlayed() const { return _lastSfxPlayed; }
    // Shows the named effect of the catalogue at a world position or a cell, tinted; an empty
    // name shows nothing, an unknown one is logged.
    void PlayExplosion(const std::string& effect, eng::Vec3 world, eng::Color tint);
    void PlayExplosion(const std::string& effect, eng::Vec2i cell, eng::Color tint);
    // Turns a destructible wall into VOID, refreshes the cell below, wakes the neighbours and
    // shows the wall's effect when asked. Any other tile: nothing.
    void ExplodeTileAt(eng::Vec2i cell, bool playExplosionFx);
    // Plays the named effect once at a world position and removes it (the dig dust); a
    // ready-made DigTileAnimTemplate is OneShotEffect("dig_fx").
    void PlayOneShotEffect(const std::string& effect, eng::Vec3 world);
    std::function<void(eng::Vec3 world)> OneShotEffect(const std::string& effect);

private:
    static GameController* _it;

    eng::TileMap* _tileMap = nullptr;
    eng::BoundsInt _gridBounds{};
    std::vector<Entity*> _entityGrid;  // row-major, _gridBounds.size.x per row

    // Empties a slot without waking anybody (a collected entity must not linger in the grid).
    void ClearSlot(eng::Vec2i cell);
    void CollectGarbage();
    const EffectTemplate* FindEffect(const std::string& effect) const;

    std::vector<Entity*> _sortedEntities;
    std::vector<Entity*> _entitiesToSort;
    std::vector<Entity*> _entitiesGarbage;
    Entity* _hero = nullptr;
    bool _hasHeroActed = false;
    bool _doneFirstUpdate = false;
    bool _isPaused = false;
    eng::ClipPtr _lastSfxPlayed;
    std::vector<Entity*> _allExits;
    int32_t _diamondsToCollect = 0;
    // ============================== Level run ==============================
    // Loading a level, the diamond counter and the exits, the timer, the end of the run, the
    // buttons, the pause and the options applied to the screen (GameControllerLevel.cpp,
    // GameControllerButtons.cpp, GameControllerOptions.cpp). Every pointer below is set by the
    // play screen and may stay null: tests and `sim` build only the cave.
public:
    enum class VideoRewardState : int32_t { IDLE = 0, REWARDED = 1, NOT_REWARDED = 2 };

    // --- settings of the play screen ---
    int32_t ReduceBatteryUsageFps = 30;              // frame-rate cap while saving battery
    eng::GameObject* OptionsPanel = nullptr;         // in-game options panel, hidden at start
    eng::ui::RectTransform* HudGroup = nullptr;      // scaled by the HUD scale option
    eng::ui::Text* DiamondsCollectedText = nullptr;  // "3 / 12"; the Image of its parent is the background
    eng::Color DefaultDiamondsCollectedColor{92 / 255.f, 92 / 255.f, 92 / 255.f, 127 / 255.f};
    eng::Color AllDiamondsCollectedColor{0, 1, 1, 1};
    eng::ui::Text* LivesText = nullptr;       // lives left
    eng::ui::Text* LevelTitleText = nullptr;  // the level's title
    eng::ui::Text* TimerText = nullptr;       // whole seconds left; the Image of its parent is the background
    int32_t AlarmTimer = 10;                  // shown seconds below which the timer is in alarm
    eng::Color AlarmColor{1, 0, 0, 1};
    eng::Color NoAlarmColor{92 / 255.f, 92 / 255.f, 92 / 255.f, 127 / 255.f};
    eng::ClipPtr TimerAlarmSfx;                           // once, when the alarm starts
    eng::ui::Joystick* InputJoystick = nullptr;           // moved and scaled by the input options
    eng::ui::RectTransform* InputButtonsGroup = nullptr;  // action and item buttons, likewise
    eng::ui::Button* TryAgainButton = nullptr;            // end-of-run choices, hidden at start
    eng::ui::Button* ContinueButton = nullptr;
    eng::ui::Button* RewardedVideoExtraLifeButton = nullptr;
    eng::ui::Text* ContinueButtonText = nullptr;  // "CONTINUE" or "GAME OVER"
    eng::GameObject* GameOverDisplay = nullptr;   // banners, hidden at start
    eng::GameObject* LevelWonDisplay = nullptr;
    eng::GameObject* PerfectWinDisplay = nullptr;
    eng::GameObject* GamePausedDisplay = nullptr;
    eng::ClipPtr GameOverSfx, LevelWonSfx;
    eng::ui::Button* PauseButton = nullptr;                               // its first child Image shows the pause icon
    std::string PauseGameIcon, UnpauseGameIcon;                           // sprite names: running / paused
    std::string BonusBombSprite, BonusMineSprite, BonusStickyBombSprite;  // item icons of starting bonuses
    TextLevelParser* LevelParser = nullptr;                               // null: a parser over Refs
    std::string LevelsFolder = "Challenge_levels";
    std::string DebugLevelFile = "debug_level.txt";
    // Developer switch: play DebugLevelFile instead of the chosen level. Off here, so that the
    // level the menus (or the command line) chose is played unless a developer asks.
    bool ParseDebugLevelOnCreate = false;
    std::string ExportLevelFile = "debug_level.txt";
    std::string ImportLevelFile = "debug_level.txt";
    int32_t VideoRewardDelayInterstitial = 5;
    // Services around the cave; null: none (no ads, events go nowhere, no scene changes).
    IAdService* AdService = nullptr;
    IAnalytics* Analytics = nullptr;
    ISceneChanger* SceneChanger = nullptr;

    // --- engine calls ---
    void Start() override;   // before the first frame: options, kept diamonds, screen name
    void Update() override;  // acts on the outcome of the extra-life video

    // --- level ---
    // Destroys the current level, then sizes the map and the grid from the lines, sets the
    // tiles and spawns the entities.
    void LoadLevel(const std::vector<std::string>& lines);
    // LoadLevel's core, with neither the destruction before nor the sprite refresh after (the
    // tile map must be set): the map at the origin sized from the lines, the grid made anew,
    // the tiles set and each entity handed to spawn (SpawnEntity when empty). False (logged)
    // when the lines are not a level.
    bool ParseLevelIntoCave(const TextLevelParser& parser, const std::vector<std::string>& lines,
                            const std::function<void(eng::Vec2i cell, const EntityTemplate& tmpl)>& spawn = {});
    void DestroyLevel();
    // The level as it stands: the tile map with the live entity of each grid slot.
    std::vector<std::string> CurrentLevelLines() const;
    Hero* GetHero() const;  // null when the level has none or it was collected

    // --- called by the inhabitants ---
    void OnDiamondCollected(Diamond& diamond);
    void OnBonusCollected(Bonus& bonus);
    void OnHeroWon();
    void OnHeroDead(EntityDeath cause);
    // The exit nearest to fromCell (first registered on a tie), open or not; null if none.
    Exit* FindNearestExit(eng::Vec2i fromCell) const;

    // --- counters and timer ---
    int DiamondsCollected() const { return _diamondsCollected; }
    bool HasOpenedExits() const { return _hasOpenedExits; }
    float TimerSeconds() const { return static_cast<float>(Timer()); }
    double Timer() const { return _timerBase - eng::Time::StepsToSeconds(_timerSteps); }
    // Restarts the countdown at seconds (the level start; tests and developers).
    void SetTimer(double seconds);
    // max(0, the timer rounded up).
    int ShownTimerValue() const;
    void RefreshLivesText();
    void RefreshTimerText();
    const std::string& LevelTitle() const { return _levelTitle; }
    VideoRewardState GetVideoRewardState() const { return _videoRewardState; }

    // --- buttons ---
    void OnExitClicked();
    void OnOptionsClicked();
    void OnPauseClicked();
    void OnTryAgainClicked();
    void OnContinueClicked();
    void OnPlayRewardedVideoForExtraLifeClicked();
    void PauseGame(bool pause);

    // --- options applied to the screen ---
    void ApplyInputScaleOption();
    void ApplyInputLeftHandedAndPositioningOption();
    void ApplyZoomOption();
    void ApplyHudScaleOption();
    void ApplyReduceBatteryUsageOption();
    void ApplyShowFPSOption();
    void ApplyAllOptions();

    // --- developer operations (desktop editor only) ---
    void ExportCurrentEditorLevel();
    void ImportEditorLevel();

private:
    void AwakeLevelRun();
    void ApplyStartingBonus();
    void SendEvent(const std::string& name) const;
    void GoToScene(const std::string& name) const;
    static void SetShown(eng::GameObject* obj, bool shown);
    static void SetShown(eng::Component* c, bool shown);
    // Plays clip on the controller's source once delaySeconds of frame time have passed.
    void PlayDelayed(const eng::ClipPtr& clip, float delaySeconds);

    int32_t _diamondsCollected = 0;
    bool _hasOpenedExits = false;
    double _timerBase = 0;    // whole seconds plus bonuses (or a set value)
    int64_t _timerSteps = 0;  // steps counted down since the base was set
    std::atomic<VideoRewardState> _videoRewardState{VideoRewardState::IDLE};
    std::string _levelTitle;
    eng::AudioSource* _audio = nullptr;
    eng::ui::Image* _timerTextBg = nullptr;
    eng::ui::Image* _diamondTextBg = nullptr;
    eng::ui::Image* _pauseButtonImg = nullptr;
    FPSMonitor* _fpsMonitor = nullptr;
    OrthoCameraSmoothFollow* _camFollow = nullptr;
    OrthoCameraScaler* _camScaler = nullptr;
    eng::ClipPtr _delayedClip;
    float _delayedClipTimer = 0;
    // ============================ end of level run ============================
};

}  // namespace tg
