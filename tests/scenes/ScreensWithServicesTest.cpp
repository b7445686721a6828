// The play screen and the interstitial stop as the game builds them, with the advertising
// and analytics services behind them: what the play screen reports and asks of the ads, the
// extra life by video, and where the stop goes next (back, or on to the level the player
// chose on the win banner).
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
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "levels/PlayState.h"
#include "menus/MainMenuController.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "play/LevelStarts.h"
#include "scenes/GameSceneRegistry.h"
#include "support/FakeAdClient.h"
#include "support/RecordingAnalyticsClient.h"
#include "world/WorldTypes.h"

namespace {

using tg::GameController;
using tg::GameScenes;
using tg::GoogleAdController;

// Builds the game's screens with fake ad and recording analytics clients, then follows the player
// from the play screen through the interstitial stop to the screen after it. A test calls
// StartEngine first, then starts a user or pack level, and ends the run by telling LevelRun of a
// death or a win. PlayState carries the mode, level and lives from screen to screen, and the
// AdViewData countdown decides whether a visit to the stop shows an ad. Ad events are fired by
// hand, so a test chooses when a video or interstitial closes.
class ScreensTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::AudioClips::Clear();
        tg::GameOptions::ResetToDefaults();
        tg::GameContext::Program().Seed().UseFixed(3);
        tg::GoogleAdController::ResetForNewLaunch();
        tgtest::MakeAnalyticsReady(analytics);
        // A requested ad is ready without a further event from the test, so tests fire only
        // rewards and closings.
        client.loadsAtOnce = true;
        platform = std::make_unique<eng::HeadlessPlatform>();
    }
    void TearDown() override {
        engine.reset();
        tg::GoogleAdController::ResetForNewLaunch();
        // The client is a member of this fixture, so the program-wide pointer to it is cleared
        // before the fixture goes.
        tg::GoogleAdController::SetClient(nullptr);
        tgtest::ForgetAnalytics();
        tg::PlayState::Current = tg::PlayState{};
        tg::MainMenuController::ResetForNewLaunch();
    }
    // The game's screens, and those of names given, as empty stand-ins (the menus, the editor).
    void StartEngine(bool withAds, std::vector<std::string> standIns = {}) {
        tg::GoogleAdController::SetClient(withAds ? &client : nullptr);
        // The program's context outlives a test: the service an earlier test's screens were
        // given must not answer for this one.
        tg::GameContext::Program().SetAds(nullptr);
        engine = std::make_unique<eng::Engine>(platform.get());
        tg::RegisterGameScenes(*engine, tg::GameContext::Program());
        // Registered after the game's own scenes, so that an empty scene stands under the name. It
        // does nothing when loaded, which leaves the test on it to read the screen's name.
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
    // The reports from the last of that name on.
    std::vector<std::string> NamesFrom(const std::string& first) const {
        const auto names = analytics.Names();
        const auto last = std::find(names.rbegin(), names.rend(), first);
        // A reverse iterator's base is one past its element, so prev steps back onto the match:
        // from a, b, a, c with first a, this gives a, c. With no match the range is empty.
        return {last == names.rend() ? names.end() : std::prev(last.base()), names.end()};
    }
    // A level of the shipped first pack (a copy, its progress in this test's preferences),
    // started as its page starts it.
    void PlayPackLevel(int32_t level) {
        // The pack is kept for later calls in the same test, so progress made by a win is still
        // there when a level is started again. Resetting the pointer gives the next call a fresh
        // copy.
        if (!pack) {
            pack = std::make_shared<tg::LevelsPack>(*tg::LevelsPackLoader::LoadPack("first_steps"));
            pack->Wipeout();  // no progress left by an earlier case
        }
        // A failed ASSERT leaves only this helper, before the scene is loaded; the calling test
        // still goes on.
        ASSERT_TRUE(tg::LevelStarts::PackLevel(tg::GameContext::Program(), *pack, level));
        engine->LoadScene(GameScenes::PLAY);
        Frames(1);
    }
    // The hero walks out: the banner of a won level.
    void Win() {
        Play()->Run().OnHeroWon();
        Frames(1);
    }
    // A missing button counts as not shown, and so does one whose parent is inactive, even if it
    // is active itself.
    bool Shown(const eng::ui::Button* b) const { return b && b->gameObject().ActiveInHierarchy(); }

    tgtest::FakeAdClient client;
    tgtest::RecordingAnalyticsClient analytics;
    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
    std::shared_ptr<tg::LevelsPack> pack;
};

TEST_F(ScreensTest, ThePlayScreenReportsItselfAndPreloadsAVideo) {
    StartEngine(true);
    PlayUserLevel();
    ASSERT_NE(Play(), nullptr);
    ASSERT_TRUE(tg::GameContext::Program().HasAds());
    ASSERT_NE(GoogleAdController::It(), nullptr) << "made by the first screen that needs it";
    EXPECT_TRUE(Reported("s_play"));
    // Loading the play screen alone asks for the video, before anybody has died, so that it is
    // ready when a run ends.
    EXPECT_EQ(client.video->loads, 1);
}

TEST_F(ScreensTest, WithoutAnAdServiceThePlayScreenMakesNoAdCalls) {
    StartEngine(false);
    // One life, so the death below ends the run. That is the moment at which the video is offered
    // when there is an ad service.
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
    // The reward comes before the closing. The life is given and the level starts again over the
    // next frames.
    client.video->FireReward({1, "life"});
    client.video->FireClosed();
    Frames(2);
    // The death took the only life, 1 - 1 = 0, and the video gives one back.
    EXPECT_EQ(tg::PlayState::Current.Lives, 1);
    EXPECT_TRUE(tg::PlayState::Current.UsedRewardedVideoLastChance);
    EXPECT_TRUE(Reported("e_p_ad_extra_life_rewarded"));
    // The stop shows an ad when the countdown stands at 1 and otherwise counts it down, so 5 or
    // more keeps interstitials away for the next visits too.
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
    // Still the one load of the first screen: the restarted level has used its last chance, so it
    // asks for no other video.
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
        // Changed after the level has started, because PlayUserLevel stores USER_LEVEL. The stop
        // goes by the mode it finds when the run is left.
        tg::PlayState::Current.Mode = c.mode;
        tg::AdViewData::Init(2);  // this visit skips
        Play()->OnContinueClicked();
        Frames(1);
        EXPECT_EQ(Screen(), GameScenes::INTERSTITIAL_AD);
        EXPECT_TRUE(Reported("s_ad_inter"));
        Frames(2);
        EXPECT_EQ(Screen(), c.next);
        // Each case builds its own engine, and the old one goes before the ad controller its
        // screens used.
        engine.reset();
        tg::GoogleAdController::ResetForNewLaunch();
    }
}

TEST_F(ScreensTest, TheStopShowsTheLoadedInterstitialAndLeavesWhenItCloses) {
    StartEngine(true, {GameScenes::MAIN_MENU});
    PlayUserLevel();
    // Loaded ahead of the visit, and with the countdown at 1 the stop has both an ad to show and
    // leave to show it.
    GoogleAdController::It()->LoadInterstitial();
    tg::PlayState::Current.Mode = tg::PlayMode::PACK_UNLOCK;
    tg::AdViewData::Init(1);
    Play()->OnExitClicked();
    EXPECT_TRUE(Reported("e_p_exit"));
    // More frames than a skipped visit needs, so still being on the stop means that it is held by
    // the open ad.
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

TEST_F(ScreensTest, NextLevelPassesTheStopAsContinueDoesThenStartsTheNextLevel) {
    // The same visit of the stop either way: counted, and the ad shown when one may be.
    struct Case {
        bool next;       // NEXT LEVEL, else CONTINUE
        int countdown;   // before the visit
        const char* to;  // where the stop leads
    };
    for (const Case& c : {Case{true, 2, GameScenes::PLAY}, Case{false, 2, GameScenes::MAIN_MENU},
                          Case{true, 1, GameScenes::PLAY}, Case{false, 1, GameScenes::MAIN_MENU}}) {
        SCOPED_TRACE(std::string(c.next ? "next level" : "continue") + ", countdown " + std::to_string(c.countdown));
        StartEngine(true, {GameScenes::MAIN_MENU});
        PlayPackLevel(0);
        // Loaded in the skipping cases as well, so there it is the countdown and not a missing ad
        // that keeps the stop from showing one.
        GoogleAdController::It()->LoadInterstitial();
        Win();
        // Refers to the won level's screen and is not to be used once the frames below have left
        // it.
        const tg::PlayHudWidgets& w = Play()->Hud().Widgets;
        ASSERT_TRUE(Shown(w.ContinueButton));
        ASSERT_TRUE(Shown(w.ReplayButton));
        ASSERT_TRUE(Shown(w.NextLevelButton));
        EXPECT_EQ(w.NextLevelLine->text, "On to the next level - key N");
        tg::AdViewData::Init(c.countdown);
        // The fake client is shared by the four cases, so its count of shows is compared and not
        // taken from zero.
        const int shownBefore = client.interstitial->shows;
        (c.next ? w.NextLevelButton : w.ContinueButton)->Press();
        Frames(3);
        // A skipped visit counts 2 down to 1. A visit at 1 shows the ad and sets the countdown to
        // 2, so the next one skips.
        EXPECT_EQ(tg::AdViewData::Countdown(), c.countdown == 1 ? 2 : c.countdown - 1);
        if (c.countdown == 1) {
            EXPECT_EQ(client.interstitial->shows, shownBefore + 1);
            EXPECT_EQ(Screen(), GameScenes::INTERSTITIAL_AD) << "waits for the ad";
            client.interstitial->FireClosed();
        }
        Frames(2);
        ASSERT_EQ(Screen(), c.to);
        if (c.next) {
            EXPECT_EQ(tg::PlayState::Current.Mode, tg::PlayMode::PACK_UNLOCK);
            // Slots count from 0 and titles from 1: winning slot 0 leads to slot 1, which the
            // title shows as 2 and the report names fs_02.
            EXPECT_EQ(tg::PlayState::Current.LevelSlot, 1);
            EXPECT_TRUE(tg::PlayState::Current.IsFirstTry);
            EXPECT_EQ(Play()->Run().LevelTitle(), "First Steps\n2");
            // Earlier cases left reports of the same names, so only those from the latest win on
            // are compared. Their order is checked too: the win, the unlock, the stop, then the
            // new level and its screen.
            EXPECT_EQ(NamesFrom("e_p_win_perfect"),
                      (std::vector<std::string>{"e_p_win_perfect", "e_p_unlock_next_level", "s_ad_inter",
                                                "e_play_pack_fs_02", "s_play"}));
        }
        engine.reset();
        // The play state points into the pack, so the engine goes first. The next case then gets a
        // wiped copy in which slot 1 is locked again and winning slot 0 unlocks it.
        pack.reset();
        tg::GoogleAdController::ResetForNewLaunch();
    }
}

TEST_F(ScreensTest, ReplayStartsTheWonLevelAgainAsAFirstTry) {
    StartEngine(true, {GameScenes::MAIN_MENU, GameScenes::EDITOR_EDIT});
    tg::AdViewData::Init(5);  // no ad on the way
    // A pack level, won after losing a life: again from the pack, now as a replay.
    PlayPackLevel(0);
    // A life lost on the way makes the win an ordinary one, and leaves a smaller count that the
    // replay has to fill up again.
    Play()->Run().OnHeroDead(tg::EntityDeath::CRUSHED);
    Play()->OnTryAgainClicked();
    Frames(1);
    Win();
    EXPECT_FALSE(Play()->Run().PerfectWin());
    Play()->Hud().Widgets.ReplayButton->Press();
    Frames(4);
    ASSERT_EQ(Screen(), GameScenes::PLAY);
    // The win has unlocked the next level, so slot 0 is no longer the one to unlock and starts as
    // a replay.
    EXPECT_EQ(tg::PlayState::Current.Mode, tg::PlayMode::PACK_REPLAY);
    EXPECT_EQ(tg::PlayState::Current.LevelSlot, 0);
    // The full count of the pack, not what was left after the death.
    EXPECT_EQ(tg::PlayState::Current.Lives, pack->LivesPerLevel);
    EXPECT_TRUE(tg::PlayState::Current.IsFirstTry);
    EXPECT_TRUE(Reported("e_replay_pack_fs_01"));

    // A user level: the lives it began with, the title it had, no diamonds kept.
    PlayUserLevel(2);
    tg::PlayState::Current.Title = "cave.txt";
    Play()->Run().OnHeroDead(tg::EntityDeath::CRUSHED);
    Play()->OnTryAgainClicked();
    Frames(1);
    Win();
    EXPECT_FALSE(Shown(Play()->Hud().Widgets.NextLevelButton)) << "a user level has no next one";
    Play()->Hud().Widgets.ReplayButton->Press();
    Frames(4);
    ASSERT_EQ(Screen(), GameScenes::PLAY);
    EXPECT_EQ(tg::PlayState::Current.Mode, tg::PlayMode::USER_LEVEL);
    // Begun with 2 and down to 1 at the win; the replay goes back to the 2 it began with.
    EXPECT_EQ(tg::PlayState::Current.Lives, 2);
    EXPECT_EQ(tg::PlayState::Current.KeepDiamondsCollected, 0);
    EXPECT_TRUE(tg::PlayState::Current.IsFirstTry);
    EXPECT_EQ(Play()->Hud().Widgets.LivesText->text, "2");
    // And CONTINUE afterwards goes back as it always did.
    Win();
    // The replay must not leave a chosen level behind: this visit to the stop goes by the play
    // mode again, to the editor.
    Play()->OnContinueClicked();
    Frames(4);
    EXPECT_EQ(Screen(), GameScenes::EDITOR_EDIT);
}

// HasNextLevel answers from a PlayState alone, so no engine is started and the states are filled
// in by hand.
TEST_F(ScreensTest, TheNextLevelIsOfferedWhereThereIsOne) {
    auto first = tg::LevelsPackLoader::LoadPack("first_steps");
    auto adventure = tg::LevelsPackLoader::LoadPack("adventure");
    ASSERT_TRUE(first && adventure);
    // Slots count from 0, so a pack of 10 levels ends at slot 9, after which there is nothing to
    // offer.
    const int32_t last = first->LevelCount() - 1;
    struct Case {
        const char* name;
        tg::PlayMode mode;
        // A plain pointer: first and adventure own the packs and outlive the loop. It may be null,
        // and a pack mode must then answer that there is no next level.
        tg::LevelsPack* pack;
        // The adventure case passes -1, as its answer does not hang on a chosen slot; the pack
        // cases need a real one.
        int32_t slot;
        bool next;
    };
    const Case cases[] = {
        {"the level to unlock", tg::PlayMode::PACK_UNLOCK, first.get(), 0, true},
        {"the last of its pack", tg::PlayMode::PACK_UNLOCK, first.get(), last, false},
        {"a replay before a locked level", tg::PlayMode::PACK_REPLAY, first.get(), 3, false},
        {"an adventure", tg::PlayMode::ADVENTURE, adventure.get(), -1, true},
        {"a user level", tg::PlayMode::USER_LEVEL, nullptr, 0, false},
        {"a pack mode without its pack", tg::PlayMode::PACK_REPLAY, nullptr, 0, false},
    };
    for (const Case& c : cases) {
        tg::PlayState s;
        s.Mode = c.mode;
        s.Pack = c.pack;
        s.LevelSlot = c.slot;
        EXPECT_EQ(tg::LevelStarts::HasNextLevel(s), c.next) << c.name;
    }
}

}  // namespace
