// The play screen and the interstitial stop as the game builds them, with the advertising
// and analytics services behind them: what the play screen reports and asks of the ads, the
// extra life by video, and where the stop goes next.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "analytics/GameAnalytics.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "levels/GameOptions.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "menus/MainMenuController.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "scenes/GameSceneRegistry.h"
#include "support/FakeAdClient.h"
#include "support/RecordingAnalyticsClient.h"
#include "world/WorldTypes.h"

namespace {

using tg::GameController;
using tg::GameScenes;
using tg::GoogleAdController;

class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::AudioClips::Clear();
        tg::GameOptions::ResetToDefaults();
        tg::GameContext::Program().Seed().UseFixed(3);
        tg::GoogleAdController::ResetForNewLaunch();
        tgtest::MakeAnalyticsReady(analytics);
        client.loadsAtOnce = true;
        platform = std::make_unique<eng::HeadlessPlatform>();
    }
    void TearDown() override {
        engine.reset();
        tg::GoogleAdController::ResetForNewLaunch();
        tg::GoogleAdController::SetClient(nullptr);
        tgtest::ForgetAnalytics();
        tg::PlayState::Current = tg::PlayState{};
        tg::MainMenuController::ResetForNewLaunch();
    }
    // The game's screens, and those of names given, as empty stand-ins (the menus, the editor).
    void StartEngine(bool withAds, std::vector<std::string> standIns = {}) {
        tg::GoogleAdController::SetClient(withAds ? &client : nullptr);
        engine = std::make_unique<eng::Engine>(platform.get());
        tg::RegisterGameScenes(*engine, tg::GameContext::Program());
        for (const std::string& name : standIns) engine->RegisterScene(name, [](eng::Scene&) {});
    }
    void PlayUserLevel(int lives = 3) {
        tg::PlayState state;
        state.Mode = tg::PlayMode::USER_LEVEL;
        state.Lines = {"#####", "#@*&#", "#####"};
        state.Timer = 120;
        state.Lives = lives;
        state.IsFirstTry = true;
        tg::PlayState::Current = state;
        engine->LoadScene(GameScenes::PLAY);
        Frames(1);
    }
    void Frames(int n) { platform->RunFrames(*engine, n); }
    GameController* Play() const { return engine->ActiveScene().FindObjectOfType<GameController>(); }
    bool Reported(const std::string& name) const {
        const auto names = analytics.Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    std::string Screen() const { return engine->ActiveScene().Name(); }

    tgtest::FakeAdClient client;
    tgtest::RecordingAnalyticsClient analytics;
    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(ScreensTest, ThePlayScreenReportsItselfAndPreloadsAVideo) {
    StartEngine(true);
    PlayUserLevel();
    ASSERT_NE(Play(), nullptr);
    ASSERT_TRUE(tg::GameContext::Program().HasAds());
    ASSERT_NE(GoogleAdController::It(), nullptr) << "made by the first screen that needs it";
    EXPECT_TRUE(Reported("s_play"));
    EXPECT_EQ(client.video->loads, 1);
}

TEST_F(ScreensTest, WithoutAnAdServiceThePlayScreenMakesNoAdCalls) {
    StartEngine(false);
    PlayUserLevel(1);
    ASSERT_NE(Play(), nullptr);
    EXPECT_FALSE(tg::GameContext::Program().HasAds());
    EXPECT_EQ(GoogleAdController::It(), nullptr);
    Play()->Run().OnHeroDead(tg::EntityDeath::CRUSHED);
    EXPECT_FALSE(Play()->Hud().Widgets.RewardedVideoExtraLifeButton->gameObject().ActiveSelf());
}

TEST_F(ScreensTest, GameOverOffersTheVideoAndWatchingItGivesALifeBack) {
    StartEngine(true);
    PlayUserLevel(1);
    GameController* gc = Play();
    const auto firstScreen = gc->gameObject().Id();  // the next controller may reuse the freed one's address
    gc->Run().OnHeroDead(tg::EntityDeath::ENEMY);
    EXPECT_TRUE(Reported("e_p_dead_enemy"));
    EXPECT_TRUE(Reported("e_p_lose_life"));
    ASSERT_TRUE(gc->Hud().Widgets.RewardedVideoExtraLifeButton->gameObject().ActiveSelf());

    gc->Hud().Widgets.RewardedVideoExtraLifeButton->Press();
    EXPECT_TRUE(Reported("e_p_ad_extra_life"));
    EXPECT_EQ(client.video->shows, 1);
    client.video->FireReward({1, "life"});
    client.video->FireClosed();
    Frames(2);
    EXPECT_EQ(tg::PlayState::Current.Lives, 1);
    EXPECT_TRUE(tg::PlayState::Current.UsedRewardedVideoLastChance);
    EXPECT_TRUE(Reported("e_p_ad_extra_life_rewarded"));
    EXPECT_GE(tg::AdViewData::Countdown(), 5);
    ASSERT_NE(Play(), nullptr);
    EXPECT_NE(Play()->gameObject().Id(), firstScreen) << "the level started again";
    EXPECT_EQ(Play()->Hud().Widgets.LivesText->text, "1");

    // The old screen's callbacks are still stored: a late event must reach nobody.
    const size_t before = analytics.Reports().size();
    client.video->FireReward({1, "life"});
    client.video->FireClosed();
    Frames(2);
    EXPECT_EQ(analytics.Reports().size(), before);
    EXPECT_EQ(Play()->Run().GetVideoRewardState(), tg::LevelRun::VideoRewardState::IDLE);
    EXPECT_EQ(client.video->loads, 1) << "no second video is preloaded after the extra life";
}

TEST_F(ScreensTest, ContinueGoesToTheStopWhichReportsItselfAndReturnsByPlayMode) {
    struct Case {
        tg::PlayMode mode;
        const char* next;
    };
    for (const Case& c : {Case{tg::PlayMode::USER_LEVEL, GameScenes::EDITOR_EDIT},
                          Case{tg::PlayMode::PACK_REPLAY, GameScenes::MAIN_MENU},
                          Case{tg::PlayMode::ADVENTURE, GameScenes::MAIN_MENU}}) {
        StartEngine(true, {GameScenes::MAIN_MENU, GameScenes::EDITOR_EDIT});
        PlayUserLevel();
        tg::PlayState::Current.Mode = c.mode;
        tg::AdViewData::Init(2);  // this visit skips
        Play()->OnContinueClicked();
        Frames(1);
        EXPECT_EQ(Screen(), GameScenes::INTERSTITIAL_AD);
        EXPECT_TRUE(Reported("s_ad_inter"));
        Frames(2);
        EXPECT_EQ(Screen(), c.next);
        engine.reset();
        tg::GoogleAdController::ResetForNewLaunch();
    }
}

TEST_F(ScreensTest, TheStopShowsTheLoadedInterstitialAndLeavesWhenItCloses) {
    StartEngine(true, {GameScenes::MAIN_MENU});
    PlayUserLevel();
    GoogleAdController::It()->LoadInterstitial();
    tg::PlayState::Current.Mode = tg::PlayMode::PACK_UNLOCK;
    tg::AdViewData::Init(1);
    Play()->OnExitClicked();
    EXPECT_TRUE(Reported("e_p_exit"));
    Frames(3);
    EXPECT_EQ(client.interstitial->shows, 1);
    EXPECT_EQ(Screen(), GameScenes::INTERSTITIAL_AD) << "waits for the ad";
    client.interstitial->FireClosed();
    Frames(2);
    EXPECT_EQ(Screen(), GameScenes::MAIN_MENU);
}

TEST_F(ScreensTest, TheStopReturnsToTheMainMenuTheGameBuilds) {
    StartEngine(true);
    PlayUserLevel();
    tg::PlayState::Current.Mode = tg::PlayMode::PACK_REPLAY;
    tg::AdViewData::Init(2);  // this visit skips
    Play()->OnContinueClicked();
    Frames(4);
    EXPECT_FALSE(engine->QuitRequested());
    EXPECT_EQ(Screen(), GameScenes::MAIN_MENU);
    EXPECT_NE(engine->ActiveScene().FindObjectOfType<tg::MainMenuController>(), nullptr);
    EXPECT_TRUE(Reported("s_main_menu"));
}

}  // namespace
