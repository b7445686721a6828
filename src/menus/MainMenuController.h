#pragma once
// The main menu, the hub of the game: it starts pack levels and adventures, opens the editor,
// the options, the about panel and the leaderboard, and quits. When created it applies the
// developer wipe-outs, loads the options and the diamond total and caps the frame rate;
// before its first frame it asks for the ads, reports the screen, does the first-launch
// duties (start event, user properties, interstitial countdown) and builds the pack strip.
// A rewarded video watched from a pack page spins the bonus roulette and shows the reward.
//
// Threads: the advertising and game-services answers may come from another thread. They
// only record (flags, the page, the sign-in answer); the frame step acts on them, and none
// is heard once the menu is gone.
// MainMenuController.cpp: the start-up, the frame step and the buttons; MainMenuRewards.cpp:
// the bonus visuals, the roulette and the rewarded video; MainMenuLeaderboard.cpp: the
// game services.
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/OwnedCallback.h"
#include "levels/PlayState.h"
#include "menus/GameGlobalsInfo.h"
#include "menus/RewardBonusSlot.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

namespace tg {

class AboutPanel;
class ConfirmDialog;
class GameContext;
class IAdService;
class IAnalytics;
class LevelsPack;
class OptionsPanel;
class PackView;
class PacksPanel;
class RewardPanel;

class MainMenuController : public eng::Component {
public:
    bool Force30Fps = true;
    bool DebugGameServices = false;
    GameGlobalsInfo Infos;
    tg::PacksPanel* PacksPanel = nullptr;
    tg::OptionsPanel* OptionsPanel = nullptr;
    tg::AboutPanel* AboutPanel = nullptr;
    eng::GameObject* WaitForGpgPanel = nullptr;
    tg::RewardPanel* RewardPanel = nullptr;
    // "Quit Tumblegrot?" (in a page: "Leave Tumblegrot?"), asked by the back key.
    ConfirmDialog* QuitQuestion = nullptr;
    eng::ui::Text* DiamondTotalText = nullptr;  // the diamonds won in all, always on the menu
    std::vector<RewardBonusSlot> RewardBonusRoulette;
    // The icon of each kind of starting bonus (TimerBonusSprite, LifeBonusSprite,
    // DiamondBonusSprite and one per item kind); the scene fills it.
    std::map<RewardBonusType, std::string> BonusSprites;
    static constexpr int32_t INTERSTITIAL_INITIAL_DELAY = 2;
    int32_t InterstitialInitialDelay = INTERSTITIAL_INITIAL_DELAY;
    int32_t VideoRewardDelayInterstitial = 5;

    // The next main menu is the first of this launch.
    static inline bool FirstTime = true;
    // The game-services client has been set up in this launch.
    static inline bool InitializedGpg = false;
    // The interstitial countdown the launch starts with in place of InterstitialInitialDelay
    // (the window's --ad-countdown, for tests).
    static inline std::optional<int32_t> LaunchInterstitialDelay;
    // As at process start (tests).
    static void ResetForNewLaunch();

    // The records and services of the screen (the program's unless a screen gives its own).
    void UseContext(GameContext& context) { _context = &context; }
    // The screen's advertising and analytics: its context's.
    IAdService& Ads() const;
    IAnalytics& Analytics() const;
    // How the program ends (the engine's quit unless a test gives its own).
    std::function<void()> QuitApplication;

    // --- engine calls ---
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // --- buttons ---
    void OnExitClicked();
    void OnOptionsClicked();
    void OnAboutClicked();
    void OnEditorClicked();
    void OnGpgClicked() { HandleGpgClicked(); }
    // The back key (Esc, pad B; the screen's focus navigator hands it on): closes the open
    // panel, waits while the player signs in or a level is made, else asks whether to quit
    // when the game says so.
    void OnBackPressed();
    // QUIT (or LEAVE) to the question: the exit event, then the game ends (leaving the page).
    void OnQuitConfirmed();

    // --- levels ---
    // A play-to-unlock or replay level starts; a locked one (or one whose file cannot be
    // read) leaves the player on the menu. True when "play" was asked for.
    bool OnPackLevelClicked(LevelsPack& pack, int32_t level);
    // Generates an adventure level of that size and starts it.
    void OnPlayAdventureClicked(LevelsPack& pack, LevelSize levelSize);
    // The same, once a frame has shown the page's "GENERATING" line.
    void RequestAdventure(LevelsPack& pack, LevelSize levelSize);

    // --- bonuses (MainMenuRewards.cpp) ---
    struct BonusVisuals {
        std::string sprite;  // empty when the kind has none (logged)
        std::string text;    // "+ 3"
    };
    BonusVisuals GetPackBonusVisuals(LevelsPack& pack) const;
    // The slot the roulette gives for a draw r from 1 to the sum of the weights: the first
    // after whose weight r is used up. -1 for an empty or weightless roulette.
    static int ChooseRouletteSlot(const std::vector<RewardBonusSlot>& roulette, int32_t r);
    // Spins the roulette (r drawn from the shared generator), gives the bonus to the page's
    // pack and shows the reward panel.
    void DoRewardWithBonus(PackView& packView);
    void OnVideoAdLoaded() { _mustRefreshPacksBonusStatus = true; }
    void OnVideoRewarded(PackView* packView);
    void OnVideoAdClosed() { _mustRefreshPacksBonusStatus = true; }
    void LoadNewVideoAd();

    // --- leaderboard (MainMenuLeaderboard.cpp) ---
    void HandleGpgClicked();
    void InitGpg();
    void ShowGpgLeaderboard();
    bool IsWaitingForLeaderboard() const { return _isWaitingForLeaderboard; }

private:
    GameContext& Context() const;
    void LoadScene(const char* name) const;
    void Quit();
    void RunPendingAdventure();
    // The sign-in answer recorded by the client's callback, acted on in the frame step.
    void TakeSignInAnswer();

    GameContext* _context = nullptr;
    std::atomic<bool> _mustRefreshPacksBonusStatus{false};
    std::atomic<bool> _mustGiveReward{false};
    std::atomic<PackView*> _rewardedPackView{nullptr};
    bool _isWaitingForLeaderboard = false;
    struct PendingAdventure {
        LevelsPack* pack = nullptr;
        LevelSize size = LevelSize::TINY;
        int64_t frame = 0;  // asked for in this frame
    };
    std::optional<PendingAdventure> _pendingAdventure;
    struct SignInAnswer {
        bool success = false;
        std::string error;
    };
    std::mutex _signInMutex;
    std::optional<SignInAnswer> _signInAnswer;
    // Ends every callback handed to the services when the menu goes.
    eng::CallbackOwner _callbacks;
};

}  // namespace tg
