#pragma once
// What the screens need from the services around them: advertising, analytics, scene
// changes, and whoever wants to hear how a level run ends (pack progress today). The play
// screen, the menus, the editor and the interstitial stop reach them all through their
// context. Each interface does nothing by itself, so the base class is the null service: a
// screen runs headless (tests, sim) with none wired.
#include <cstdint>
#include <functional>
#include <string>

#include "levels/PlayState.h"

namespace tg {

enum class EntityDeath : int32_t;
class LevelsPack;

// The advertising controller as the screens use it, and the interstitial countdown.
class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void LoadInterstitial() {}
    virtual void HideInterstitials() {}
    // Loads a video unless one is loaded. A given onLoaded replaces the one kept before and is
    // called when a video is loaded (at once when one already is); it may come from outside
    // the frame loop.
    virtual void LoadRewardedVideo(std::function<void()> onLoaded = {}) { (void)onLoaded; }
    virtual bool IsRewardedVideoLoaded() const { return false; }
    // onRewarded when the reward is earned, onClosed when the video closes; either may come
    // from outside the frame loop.
    virtual void ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) {
        (void)onRewarded;
        (void)onClosed;
    }
    // Sets the number of visits to the interstitial stop before one may show an ad.
    virtual void StartInterstitialCountdown(int count) { (void)count; }
    // Raises that countdown to at least count.
    virtual void DelayNextInterstitial(int count) { (void)count; }
};

// Reports by their event names ("e_start_game", "e_p_retry"), and the few that carry values.
class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void SendEvent(const std::string& name) { (void)name; }
    virtual void SetCurrentScreen(const std::string& name) { (void)name; }
    // The editor's events: a slot opened for editing, a user level started from the editor.
    virtual void SendOpenEditorEvent(int32_t slot) { SendEvent("e_open_editor_" + std::to_string(slot)); }
    virtual void SendPlayUserLevelEvent(int32_t slot) { SendEvent("e_play_user_level_" + std::to_string(slot)); }
    // The main menu's: a pack level started (level counted from 0), an adventure started
    // (sizeWins: the pack's earlier wins at that size), and the player's properties.
    virtual void SendPlayPackEvent(const LevelsPack& pack, int32_t level, bool isReplay) {
        (void)pack;
        (void)level;
        (void)isReplay;
    }
    virtual void SendPlayAdventureEvent(const LevelsPack& pack, LevelSize size, int32_t sizeWins) {
        (void)pack;
        (void)size;
        (void)sizeWins;
    }
    virtual void SendUserProperties() {}
};

class ISceneChanger {
public:
    virtual ~ISceneChanger() = default;
    virtual void LoadScene(const std::string& name) { (void)name; }
};

// How a level run ended, told once per end to every report the context holds, in order.
class ILevelRunReport {
public:
    virtual ~ILevelRunReport() = default;
    // The hero won with `diamonds` (already doubled for a perfect win); state is the play
    // state of the run, before anything of the win is recorded.
    virtual void OnLevelWon(PlayState& state, int32_t diamonds) {
        (void)state;
        (void)diamonds;
    }
    // The hero died; state already counts the death (lives, first try).
    virtual void OnHeroDied(PlayState& state, EntityDeath cause) {
        (void)state;
        (void)cause;
    }
};

}  // namespace tg
