#pragma once
// What the play controller needs from the services around the cave: advertising, analytics
// and scene changes. The play screen wires real ones; the cave never knows them, and runs
// headless (tests, sim) with none at all.
#include <cstdint>
#include <functional>
#include <string>

namespace tg {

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

}  // namespace tg
