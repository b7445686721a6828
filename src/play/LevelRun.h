#pragma once
// One level run of the play screen, from the creation of the screen to the next scene
// change: loading the level out of the play state, the starting bonus, the diamond count and
// the exits, the countdown and its alarm, the win and the death with their bookkeeping in
// the play state, and the extra life of a rewarded video. It tells how the run ends to the
// context's reports and sends the analytics events; what it shows is the play HUD's, which
// listens to Changed and reads the state below.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "world/WorldTypes.h"

namespace tg {

class Bonus;
class Cave;
class Diamond;
class Entity;
class Exit;
class GameContext;
class Hero;
class TextLevelParser;
struct EntityTemplate;

class LevelRun {
public:
    enum class VideoRewardState : int32_t { IDLE = 0, REWARDED = 1, NOT_REWARDED = 2 };
    enum class Outcome { PLAYING, WON, DEAD };

    // On the program's context until told another.
    explicit LevelRun(Cave& cave);
    LevelRun(const LevelRun&) = delete;
    LevelRun& operator=(const LevelRun&) = delete;

    // --- settings of the play screen ---
    int32_t AlarmTimer = 10;     // shown seconds below which the timer is in alarm
    eng::ClipPtr TimerAlarmSfx;  // once, when the alarm starts
    eng::ClipPtr GameOverSfx, LevelWonSfx;
    TextLevelParser* LevelParser = nullptr;  // null: a parser over the catalogue
    std::string LevelsFolder = "Challenge_levels";
    std::string DebugLevelFile = "debug_level.txt";
    // Developer switch: play DebugLevelFile instead of the chosen level. Off here, so that the
    // level the menus (or the command line) chose is played unless a developer asks.
    bool ParseDebugLevelOnCreate = false;
    std::string ExportLevelFile = "debug_level.txt";
    std::string ImportLevelFile = "debug_level.txt";
    int32_t VideoRewardDelayInterstitial = 5;
    std::string LogName = "play";       // how its errors begin (the controller's object name)
    eng::AudioSource* Audio = nullptr;  // the controller's own sound source

    // --- what the play HUD listens to ---
    eng::Event<> Changed;             // a counter, the lives, the title or the timer
    eng::Event<> Won;                 // the run is won (PerfectWin() tells which kind)
    eng::Event<> Died;                // the hero died (Lives() and OffersExtraLife() tell what next)
    eng::Event<> ExtraLifeWithdrawn;  // the video was closed without its reward

    // --- the screen's moments ---
    // The screen is created (its entities do not exist yet): the level out of the play
    // state, its title and timer, the starting bonus of a first try, the ad preload.
    void Begin();
    // Before the first frame: the diamonds kept from an earlier try.
    void Start();
    // Once per frame: the delayed end-of-run sound and the outcome of the extra-life video.
    void Update();
    // A sound waits for its moment (the win's jingle, a quarter second after the win).
    bool HasDelayedSound() const { return _delayedClip != nullptr; }

    // --- level ---
    void LoadLevel(const std::vector<std::string>& lines);
    // Sizes the map and the grid, sets every tile, spawns the entities (through spawn when
    // given), then chooses every cell's look; false (logged) when the lines are no level.
    bool ParseLevelIntoCave(const TextLevelParser& parser, const std::vector<std::string>& lines,
                            const std::function<void(eng::Vec2i cell, const EntityTemplate& tmpl)>& spawn = {});
    void DestroyLevel();
    std::vector<std::string> CurrentLevelLines() const;
    Hero* GetHero() const;

    // --- what the cave and the hero report ---
    void OnEntityRegistered(Entity& e);
    // count entities like e registered at once (the dormant ones of a load, by kind).
    void OnEntitiesRegistered(Entity& e, size_t count);
    void OnFirstOrder();
    void OnDiamondCollected(Diamond& diamond);
    void OnBonusCollected(Bonus& bonus);
    void OnHeroWon();
    void OnHeroDead(EntityDeath cause);
    void CheckToOpenExits();
    // Last phase of each step: the level timer counts down and may kill the hero.
    void UpdateLevelTimer();
    Exit* FindNearestExit(eng::Vec2i fromCell) const;
    // The registry is emptied: nothing is left to collect.
    void OnRegistryCleared() { _diamondsToCollect = 0; }

    // --- state ---
    int32_t DiamondsCollected() const { return _diamondsCollected; }
    int32_t DiamondsToCollect() const { return _diamondsToCollect; }
    bool HasOpenedExits() const { return _hasOpenedExits; }
    double Timer() const { return _timerBase - eng::Time::StepsToSeconds(_timerSteps); }
    void SetTimer(double seconds);
    // max(0, the timer rounded up).
    int ShownTimerValue() const;
    const std::string& LevelTitle() const { return _levelTitle; }
    int32_t Lives() const;
    Outcome RunOutcome() const { return _outcome; }
    bool PerfectWin() const { return _perfectWin; }
    // What killed the hero (NONE until it died).
    EntityDeath DeathCause() const { return _deathCause; }
    // The extra-life video can still be offered (game over, not used yet, one loaded).
    bool OffersExtraLife() const;
    VideoRewardState GetVideoRewardState() const { return _videoRewardState; }
    // The video's handlers: they only record the outcome (they may run off the frame loop).
    void OnVideoRewarded() { _videoRewardState = VideoRewardState::REWARDED; }
    void OnVideoClosed();

    void SendEvent(const std::string& name) const;
    void GoToScene(const std::string& name) const;
    GameContext& Context() const { return *_context; }
    void SetContext(GameContext& context) { _context = &context; }

private:
    void ApplyStartingBonus();
    // Plays clip on the controller's source once delaySeconds of frame time have passed.
    void PlayDelayed(const eng::ClipPtr& clip, float delaySeconds);

    Cave& _cave;
    GameContext* _context;
    int32_t _diamondsCollected = 0;
    int32_t _diamondsToCollect = 0;
    bool _hasOpenedExits = false;
    double _timerBase = 0;    // whole seconds plus bonuses (or a set value)
    int64_t _timerSteps = 0;  // steps counted down since the base was set
    std::atomic<VideoRewardState> _videoRewardState{VideoRewardState::IDLE};
    Outcome _outcome = Outcome::PLAYING;
    bool _perfectWin = false;
    EntityDeath _deathCause = EntityDeath::NONE;
    std::string _levelTitle;
    eng::ClipPtr _delayedClip;
    float _delayedClipTimer = 0;
    std::vector<eng::Subscription> _heroEvents;  // of every hero of the level
};

}  // namespace tg
