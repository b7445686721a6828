#pragma once
// What the play screen needs from the services around the cave: advertising, analytics,
// scene changes, and whoever wants to hear how a level run ends (pack progress today; the
// leaderboard and the ads pacing next). Each interface does nothing by itself, so the base
// class is the null service: the play screen runs headless (tests, sim) with none wired.
#include <cstdint>
#include <functional>
#include <string>

#include "world/WorldTypes.h"

namespace tg {

struct PlayState;

// The rewarded-video and interstitial side of the advertising controller.
class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void HideInterstitials() {}
    virtual void LoadRewardedVideo() {}
    virtual bool IsRewardedVideoLoaded() const { return false; }
    // onRewarded when the reward is earned, onClosed when the video closes; either may come
    // from outside the frame loop.
    virtual void ShowRewardedVideoAd(std::function<void()> onRewarded, std::function<void()> onClosed) {
        (void)onRewarded;
        (void)onClosed;
    }
    // Raises the countdown to the next interstitial to at least count.
    virtual void DelayNextInterstitial(int count) { (void)count; }
};

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void SendEvent(const std::string& name) { (void)name; }
    virtual void SetCurrentScreen(const std::string& name) { (void)name; }
    // The editor's events: a slot opened for editing, a user level started from the editor.
    virtual void SendOpenEditorEvent(int32_t slot) { SendEvent("e_open_editor_" + std::to_string(slot)); }
    virtual void SendPlayUserLevelEvent(int32_t slot) { SendEvent("e_play_user_level_" + std::to_string(slot)); }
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
