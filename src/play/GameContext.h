#pragma once
// Everything a screen and a tool need from outside themselves, in one object handed to the
// scene builders: the catalogue, the animations, the sprites, the options, the play state,
// the packs, the seed, and the services every screen reaches (ads, analytics, scene
// changes, the game-services client). The program has one (Program(): views of the shared
// records the rest of the game names, PlayState::Current, GameOptions::Current,
// PacksHolder::It); tests and the sim tool build their own. A new service is one more
// member here, wired where the program's context is filled.
#include <functional>
#include <vector>

#include "engine/Event.h"
#include "levels/GameOptions.h"
#include "levels/PlayState.h"
#include "play/PackProgressReport.h"
#include "play/PlaySeed.h"
#include "play/ScreenServices.h"

namespace eng {
class SpriteIndex;
}

namespace tg {

class AnimationLibrary;
class GameController;
class IGameServicesClient;
class PacksHolder;
class TilesAndEntities;
struct StepKeys;

class GameContext {
public:
    // A context of its own: its own play state, options at zero and seed; no catalogue, no
    // packs; the shared animations and sprites; null services; the pack progress as its
    // only report.
    GameContext();
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    // The program's context.
    static GameContext& Program();

    // --- shared read-only data ---
    // The program's: the shared catalogue, read from the assets on first use.
    TilesAndEntities* Catalogue() const;
    void SetCatalogue(TilesAndEntities* catalogue) { _catalogue = catalogue; }
    AnimationLibrary& Animations() const { return *_animations; }
    void SetAnimations(AnimationLibrary& animations) { _animations = &animations; }
    eng::SpriteIndex& Sprites() const { return *_sprites; }

    // --- records that outlive a screen ---
    OptionValues& Options() const { return *_options; }
    void SetOptions(OptionValues& options) { _options = &options; }
    PlayState& Play() const { return *_play; }
    void SetPlay(PlayState& play) { _play = &play; }
    // The program's: PacksHolder::It (null until a screen made one).
    PacksHolder* Packs() const;
    void SetPacks(PacksHolder* packs) { _packs = packs; }
    PlaySeed& Seed() { return _seed; }

    // --- services (never null: the null service when none was set) ---
    IAdService& Ads() const { return _ads ? *_ads : NullAds(); }
    void SetAds(IAdService* ads) { _ads = ads; }
    bool HasAds() const { return _ads != nullptr; }
    IAnalytics& Analytics() const { return _analytics ? *_analytics : NullAnalytics(); }
    void SetAnalytics(IAnalytics* analytics) { _analytics = analytics; }
    bool HasAnalytics() const { return _analytics != nullptr; }
    ISceneChanger& Scenes() const { return _scenes ? *_scenes : NullScenes(); }
    void SetScenes(ISceneChanger* scenes) { _scenes = scenes; }
    // The platform's game-services client (null: none), and the one made active, which stays
    // null until the leaderboard button first sets the client up.
    IGameServicesClient* GameServices() const { return _gameServices; }
    void SetGameServices(IGameServicesClient* client) { _gameServices = client; }
    IGameServicesClient* ActiveGameServices() const { return _activeGameServices; }
    void ActivateGameServices(IGameServicesClient* client) { _activeGameServices = client; }
    // Told how every level run ends, in the order added.
    const std::vector<ILevelRunReport*>& Reports() const { return _reports; }
    void AddReport(ILevelRunReport* report) { _reports.push_back(report); }

    // --- the play screen ---
    // Scripted step commands in place of the player's input (sim, the window's --input);
    // empty: the play screen reads the keys, the joystick and the buttons.
    std::function<StepKeys()> ScriptedCommands;
    // The player plays by touch (a finger touched the screen in this launch, the page is a
    // phone's, or --touch asked for it): with the option on "auto" the on-screen controls show,
    // and hints speak of them rather than of keys.
    bool TouchControls = false;
    // Raised when a play screen's controller has set its level up (each level start).
    eng::Event<GameController&> PlayStarted;
    // The play state as the level's first try began, before its starting bonus: what a
    // replay of a user level starts again.
    PlayState FirstTry;

    // --- leaving the game ---
    // Empty: the game is a program of its own, which the main menu's EXIT button quits and
    // its back key asks to quit. Set in a page, which cannot close itself: the main menu has no
    // EXIT button there, its question speaks of leaving, and leaving calls this (the page goes
    // back past itself) as the game ends.
    std::function<void()> LeavePage;

private:
    static IAdService& NullAds();
    static IAnalytics& NullAnalytics();
    static ISceneChanger& NullScenes();

    bool _program = false;
    TilesAndEntities* _catalogue = nullptr;
    AnimationLibrary* _animations;
    eng::SpriteIndex* _sprites;
    OptionValues _ownOptions;
    PlayState _ownPlay;
    OptionValues* _options = &_ownOptions;
    PlayState* _play = &_ownPlay;
    PacksHolder* _packs = nullptr;
    PlaySeed _seed;
    IAdService* _ads = nullptr;
    IAnalytics* _analytics = nullptr;
    ISceneChanger* _scenes = nullptr;
    IGameServicesClient* _gameServices = nullptr;
    IGameServicesClient* _activeGameServices = nullptr;
    PackProgressReport _packProgress{*this};
    std::vector<ILevelRunReport*> _reports{&_packProgress};
};

}  // namespace tg
