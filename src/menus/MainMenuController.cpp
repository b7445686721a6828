/*
 * Runs the main menu's start-up, its frame step and its buttons. Awake prepares options, totals
 * and panels, and Start then contacts the services and builds the pack strip. Work that must wait
 * is recorded first and picked up by Update: service callbacks set atomic flags, and an adventure
 * request is stored with its frame number. Levels are prepared by LevelStarts, and the play scene
 * is loaded only if that succeeds.
 */
#include "menus/MainMenuController.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "levels/GameAchievements.h"
#include "levels/GameOptions.h"
#include "levels/GameScenes.h"
#include "levels/LevelsPack.h"
#include "levels/PacksHolder.h"
#include "menus/AboutPanel.h"
#include "menus/OptionsPanel.h"
#include "menus/PacksPanel.h"
#include "menus/RewardPanel.h"
#include "play/GameActions.h"
#include "play/GameContext.h"
#include "play/LevelStarts.h"
#include "ui/ConfirmDialog.h"
#include "ui/UiStyle.h"

namespace tg {

namespace {

void Hide(eng::GameObject* o) {
    if (o) o->SetActive(false);
}

void Hide(eng::Component* c) {
    if (c) c->gameObject().SetActive(false);
}

bool IsShown(const eng::Component* c) { return c && c->gameObject().ActiveInHierarchy(); }

// A service's own view (an ad, the leaderboard) is over the menu: the back key closes it
// as its close button does, and leaves the menu alone meanwhile.
bool AServiceViewIsShown(const eng::Scene& scene) {
    // The range is half open: a canvas at SERVICE_VIEW_ORDER counts as a service view, one at
    // FOCUS_RING_ORDER does not.
    for (const eng::ui::Canvas* canvas : eng::ui::Canvas::RootCanvases(scene))
        if (canvas->sortingOrder >= UiStyle::SERVICE_VIEW_ORDER && canvas->sortingOrder < UiStyle::FOCUS_RING_ORDER)
            return true;
    return false;
}

}  // namespace

// These are statics that outlive any one menu, so a new launch within the same process has to
// reset them by hand.
void MainMenuController::ResetForNewLaunch() {
    FirstTime = true;
    InitializedGpg = false;
    LaunchInterstitialDelay.reset();
}

GameContext& MainMenuController::Context() const { return _context ? *_context : GameContext::Program(); }

IAdService& MainMenuController::Ads() const { return Context().Ads(); }

IAnalytics& MainMenuController::Analytics() const { return Context().Analytics(); }

void MainMenuController::LoadScene(const char* name) const { Context().Scenes().LoadScene(name); }

void MainMenuController::Quit() {
    if (QuitApplication)
        QuitApplication();
    else if (eng::Engine::Exists())
        eng::Engine::It().Quit();
}

void MainMenuController::Awake() {
    GameActions::Define();
    OptionValues& options = Context().Options();
    // The wipe is saved before Load runs, so Load reads the defaults back instead of the player's
    // earlier options. The achievements below follow the same order.
    if (Infos.WipeoutOptions) {
        eng::Log::Warning("wipeout options, don't do this in the production game :)");
        GameOptions::ResetToDefaults(options);
        GameOptions::Save(options);
    }
    GameOptions::Load(options);
    GameOptions::ApplySoundVolumes(options);
    if (Infos.WipeoutGameAchievements) {
        eng::Log::Warning("wipeout achievements, don't do this in production game :)");
        GameAchievements::ResetToDefaults();
        GameAchievements::Save();
    }
    GameAchievements::Load();
    if (DiamondTotalText) DiamondTotalText->text = std::to_string(GameAchievements::DiamondsWon);

    Hide(RewardPanel);
    Hide(OptionsPanel);
    Hide(AboutPanel);
    Hide(WaitForGpgPanel);

    if (eng::Engine::Exists()) {
        eng::Engine& engine = eng::Engine::It();
        // With Force30Fps vsync is off and the target is 30; without it vsync is on and the target
        // is -1.
        engine.SetVSync(!Force30Fps);
        engine.SetTargetFrameRate(Force30Fps ? 30 : -1);
    }
}

void MainMenuController::Start() {
    IAdService& ads = Ads();
    ads.LoadInterstitial();
    Analytics().SetCurrentScreen("s_main_menu");
    if (FirstTime) {
        Analytics().SendEvent("e_start_game");
        Analytics().SendUserProperties();
        // A launch delay of 0 is still a value and is used as such; only an unset one falls back
        // to InterstitialInitialDelay.
        ads.StartInterstitialCountdown(LaunchInterstitialDelay.value_or(InterstitialInitialDelay));
    }
    FirstTime = false;
    // Bound through _callbacks so that OnDestroy can cut it; otherwise a late answer would call
    // into a destroyed menu.
    ads.LoadRewardedVideo(_callbacks.Bind<>([this] { OnVideoAdLoaded(); }));
    if (PacksPanel) {
        if (PacksHolder* holder = Context().Packs()) PacksPanel->Create(this, holder->Packs, holder->LoadProblems);
        // Scrolling comes after Create, which builds the strip. The play record still names the
        // pack of the last level, so the player returns to it.
        if (const LevelsPack* last = Context().Play().Pack) PacksPanel->ScrollToPack(last);
    }
}

void MainMenuController::Update() {
    // exchange reads and clears the flag in one step, so an answer that arrives during the refresh
    // sets it again for the next frame instead of being lost.
    if (_mustRefreshPacksBonusStatus.exchange(false) && PacksPanel) PacksPanel->RefreshAllPackBonusStatus();
    if (_mustGiveReward.exchange(false)) {
        // Taking the page also clears it, so one recorded page is rewarded once; a reward flag
        // without a page gives nothing.
        if (PackView* view = _rewardedPackView.exchange(nullptr)) DoRewardWithBonus(*view);
    }
    TakeSignInAnswer();
    RunPendingAdventure();
}

void MainMenuController::OnDestroy() { _callbacks.Cut(); }

// Closes at most one thing per press, tried in a fixed order, and reaches the quit question only
// when nothing is open or pending.
void MainMenuController::OnBackPressed() {
    if (AServiceViewIsShown(gameObject().GetScene())) return;
    // An open panel goes first, as its own button would close it.
    if (IsShown(RewardPanel)) {
        RewardPanel->OnOkClicked();
        return;
    }
    if (IsShown(OptionsPanel)) {
        OptionsPanel->OnOKClicked();
        return;
    }
    if (IsShown(AboutPanel)) {
        AboutPanel->OnOKClicked();
        return;
    }
    if (WaitForGpgPanel && WaitForGpgPanel->ActiveInHierarchy()) return;  // the sign-in answers first
    if (_pendingAdventure) return;                                        // the level is on its way
    if (!Infos.QuitOnEscPressed) return;
    // Without a question dialog the key quits at once, through the same path as a confirmed
    // answer.
    if (QuitQuestion) {
        QuitQuestion->Ask();  // the exit event goes with the player's answer
        return;
    }
    OnQuitConfirmed();
}

void MainMenuController::OnQuitConfirmed() {
    Analytics().SendEvent("e_exit_game");
    // The page is left after the exit event is sent and before Quit ends the game.
    if (Context().LeavePage) Context().LeavePage();
    Quit();
}

// The exit button asks nothing and ignores QuitOnEscPressed, which concerns the back key alone.
void MainMenuController::OnExitClicked() {
    Analytics().SendEvent("e_exit_game");
    Quit();
}

void MainMenuController::OnOptionsClicked() {
    if (OptionsPanel) OptionsPanel->gameObject().SetActive(true);
    Analytics().SendEvent("e_show_options");
}

void MainMenuController::OnAboutClicked() {
    if (AboutPanel) AboutPanel->gameObject().SetActive(true);
    Analytics().SendEvent("e_show_about");
}

void MainMenuController::OnEditorClicked() {
    Analytics().SendEvent("e_open_editor_menu");
    LoadScene(GameScenes::EDITOR_MENU);
}

bool MainMenuController::OnPackLevelClicked(LevelsPack& pack, int32_t level) {
    const bool started = LevelStarts::PackLevel(Context(), pack, level);
    if (started) LoadScene(GameScenes::PLAY);
    return started;
}

void MainMenuController::OnPlayAdventureClicked(LevelsPack& pack, LevelSize levelSize) {
    if (LevelStarts::Adventure(Context(), pack, levelSize)) LoadScene(GameScenes::PLAY);
}

void MainMenuController::RequestAdventure(LevelsPack& pack, LevelSize levelSize) {
    // The first request wins: further clicks are ignored while one is pending. The pack is held by
    // address, so it must live until the request runs.
    if (!_pendingAdventure) _pendingAdventure = PendingAdventure{&pack, levelSize, eng::Time::frameCount};
}

void MainMenuController::RunPendingAdventure() {
    // The page's "GENERATING" line is drawn in the frame of the click; the level is made after.
    if (!_pendingAdventure) return;
    // A request made in frame 120 is held back for the rest of that frame and runs in the first
    // Update from frame 121 on.
    if (eng::Time::frameCount <= _pendingAdventure->frame) {
        eng::RequestFrame();  // made in the next frame, whether or not the player moves
        return;
    }
    // Copied out because reset destroys the stored request. Clearing it before the start means it
    // runs only once, and if the level cannot be made the back key works again.
    const PendingAdventure pending = *_pendingAdventure;
    _pendingAdventure.reset();
    OnPlayAdventureClicked(*pending.pack, pending.size);
}

}  // namespace tg
