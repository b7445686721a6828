// The interstitial stop and the controller's two time windows together: which visits show
// an ad, what pushes them back, the notifications that end a wait, and the way back out.
#include <vector>

#include "AdsTestSupport.h"

namespace {

using tg::AdViewData;
using tg::GoogleAdController;
using tg::InterstitialAdSceneController;
using tgtest::AdsTest;
using tgtest::CountingListener;

class PacingTest : public AdsTest {
protected:
    // The base class has to run first: it installs the fake client and starts the engine whose
    // scene the controller is made in. A null controller fails the assertion, and googletest then
    // skips the test body.
    void SetUp() override {
        AdsTest::SetUp();
        client.loadsAtOnce = true;
        ads = MakeController();
        ASSERT_NE(ads, nullptr);
    }
    // A main menu (it asks for an interstitial), then a level of the given length, then the stop.
    Visit MenuLevelStop(double levelSeconds = 30) {
        ads->LoadInterstitial();
        // The default of 30 seconds is longer than the ten-second gap kept between two shows, so
        // with it the countdown alone decides whether an ad appears. Tests of the time windows
        // pass shorter levels.
        Frame(levelSeconds);
        return VisitStop();
    }
    std::vector<bool> Shown(int visits) {
        std::vector<bool> out;
        for (int i = 0; i < visits; ++i) out.push_back(MenuLevelStop().shown);
        return out;
    }

    GoogleAdController* ads = nullptr;
};

// A visit lowers the countdown by one and an ad is due at 0 or below. From 2 it goes to 1 (skip),
// 0 (show, back to the stop's frequency of 2), 1 (skip) and 0 (show, back to 2), which is the
// value read at the end.
TEST_F(PacingTest, TheFirstMenuOfALaunchLetsEverySecondStopShowAnAd) {
    AdViewData::Init(2);
    EXPECT_EQ(Shown(4), (std::vector<bool>{false, true, false, true}));
    EXPECT_TRUE(log.Contains("InterstitialAdSceneController: skip inter ad, counter not reached"));
    EXPECT_TRUE(log.Contains("InterstitialAdSceneController: ad has closed -> done"));
    EXPECT_EQ(AdViewData::Countdown(), 2);
}

TEST_F(PacingTest, ARewardedVideoThatPaidOutSkipsTheNextFourStops) {
    AdViewData::Init(2);
    // Raises the countdown from 2 to 5, so the visits find 4, 3, 2, 1 and 0, and the fifth is the
    // first to show an ad.
    AdViewData::DelayNextInterstitial(5);
    EXPECT_EQ(Shown(5), (std::vector<bool>{false, false, false, false, true}));
}

TEST_F(PacingTest, DelayingNeverLowersTheCountdown) {
    AdViewData::Init(7);
    AdViewData::DelayNextInterstitial(5);
    EXPECT_EQ(AdViewData::Countdown(), 7);
}

TEST_F(PacingTest, AStopWithNoAdLoadedKeepsTheCountdownForTheNextOne) {
    client.interstitial->loadsAtOnce = false;
    AdViewData::Init(2);
    EXPECT_FALSE(MenuLevelStop().shown);
    EXPECT_FALSE(MenuLevelStop().shown) << "the countdown is at 0, but no ad has loaded";
    EXPECT_TRUE(log.Contains("InterstitialAdSceneController: no ad is loaded"));
    // A due visit that finds no ad does not restart the countdown. It stays at 0, the next visit
    // takes it to -1, and that still counts as due.
    EXPECT_EQ(AdViewData::Countdown(), 0);
    client.interstitial->FireLoaded();
    EXPECT_TRUE(MenuLevelStop().shown) << "at -1 with an ad loaded by then";
}

TEST_F(PacingTest, AShowRequestedTooSoonAfterTheLastIsDroppedAndTheStopReturns) {
    // Copied into the stop when its scene is built, so it is set before the first visit. After a
    // show the countdown restarts at 0 and the next visit finds -1, leaving only the time windows
    // to hold an ad back.
    showAdFrequency = 0;  // every visit may ask
    AdViewData::Init(0);
    CountingListener listener;
    ads->AddInterstitialListener(&listener);
    EXPECT_TRUE(MenuLevelStop(1).shown);
    // Three seconds of level plus a few short frames stay under the ten-second gap. The stop
    // leaves on the controller's notification; it would otherwise wait for a close that never
    // comes.
    const Visit tooSoon = MenuLevelStop(3);
    EXPECT_FALSE(tooSoon.shown);
    EXPECT_EQ(tooSoon.next, "main menu");
    EXPECT_EQ(listener.dontSpam, 1);
    EXPECT_TRUE(log.Contains("GoogleAdController: interstitial too early, dont show."));
    EXPECT_TRUE(log.Contains("InterstitialAdSceneController: ad controller shown an inter ad recently -> done"));
    EXPECT_TRUE(MenuLevelStop(10).shown) << "ten seconds after the last one";
    // The listener lives on this test's stack and the controller outlasts the test body, so it is
    // removed before the function returns.
    ads->RemoveInterstitialListener(&listener);
}

TEST_F(PacingTest, ARequestThatWaitedTooLongIsDroppedAndMayAlsoBeTooEarly) {
    showAdFrequency = 0;
    AdViewData::Init(0);
    CountingListener listener;
    ads->AddInterstitialListener(&listener);
    ads->LoadInterstitial();
    Frame(1);
    // The stop asks in its first frame; the controller looks in the next one, 1.5 s later.
    engine->LoadScene("stop");
    next.clear();
    Frame();
    ASSERT_TRUE(ads->IsShowRequestPending());
    Frame(1.5);
    EXPECT_EQ(listener.tooLate, 1);
    // Nothing has been shown in this launch yet, so the gap between shows does not apply and only
    // the wait was too long.
    EXPECT_EQ(listener.dontSpam, 0);
    Frame();
    EXPECT_EQ(next, "main menu");
    EXPECT_TRUE(
        log.Contains("InterstitialAdSceneController: ad controller too much time since request for inter ad -> done"));
    EXPECT_EQ(client.interstitial->shows, 0);

    // Shown once, then a late request within ten seconds: both notifications.
    ASSERT_TRUE(MenuLevelStop(0.5).shown);
    ads->LoadInterstitial();
    engine->LoadScene("stop");
    Frame();
    Frame(1.5);
    // The counts run over the whole test: this late request takes tooLate from 1 to 2 and, coming
    // within ten seconds of the show, gives the first dontSpam.
    EXPECT_EQ(listener.tooLate, 2);
    EXPECT_EQ(listener.dontSpam, 1);
    ads->RemoveInterstitialListener(&listener);
}

TEST_F(PacingTest, WithInterstitialsOffEveryStopReturnsAtOnceAndTheCountdownStillRuns) {
    ads->EnableInterstitial = false;
    AdViewData::Init(2);
    for (int i = 0; i < 3; ++i) {
        const Visit v = MenuLevelStop();
        EXPECT_FALSE(v.shown);
        EXPECT_EQ(v.next, "main menu");
    }
    EXPECT_EQ(AdViewData::Countdown(), -1);
    EXPECT_EQ(client.interstitial->loads, 0) << "LoadInterstitial does nothing";
    ads->ShowInterstitialAsap();
    EXPECT_FALSE(ads->IsShowRequestPending());
    EXPECT_FALSE(ads->IsInterstitialLoaded());
}

TEST_F(PacingTest, APlayedLevelHoldsBackAPendingRequestUntilTheNextAsk) {
    ads->LoadInterstitial();
    ads->ShowInterstitialAsap();
    // Cancels the pending request but keeps the loaded ad, so the second ask shows it without
    // another LoadInterstitial.
    ads->HideInterstitials();  // a level starts
    Frame();
    EXPECT_EQ(client.interstitial->shows, 0);
    ads->ShowInterstitialAsap();
    Frame();
    EXPECT_EQ(client.interstitial->shows, 1);
}

TEST_F(PacingTest, AFailureWhileTheStopWaitsEndsItWithAnError) {
    AdViewData::Init(0);
    ads->LoadInterstitial();
    engine->LoadScene("stop");
    next.clear();
    Frame();
    EXPECT_EQ(stop->State(), InterstitialAdSceneController::eState::WAITING_FOR_AD_EVENT);
    client.interstitial->FireFailed("went away");
    // The state changes inside the failure notification itself; the way out is asked for in the
    // frame after it.
    EXPECT_EQ(stop->State(), InterstitialAdSceneController::eState::ERROR);
    Frame();
    EXPECT_EQ(next, "main menu");
}

TEST_F(PacingTest, AFailureBeforeTheStopLeavesNoAdAndTheStopIsDone) {
    AdViewData::Init(0);
    ads->LoadInterstitial();
    client.interstitial->FireFailed("no fill");
    const Visit v = VisitStop();
    EXPECT_FALSE(v.shown);
    EXPECT_EQ(v.next, "main menu");
    // The ad was gone before the stop looked, so it ends as DONE and not as ERROR. The pointer is
    // still valid because the fixture's LoadScene hook only records the name and leaves the stop's
    // scene loaded.
    EXPECT_EQ(stop->State(), InterstitialAdSceneController::eState::DONE);
}

TEST_F(PacingTest, TheStopReturnsToTheEditorAfterAUserLevelAndToTheMenuOtherwise) {
    struct Case {
        tg::PlayMode mode;
        const char* next;
    };
    for (const Case& c :
         {Case{tg::PlayMode::PACK_REPLAY, "main menu"}, Case{tg::PlayMode::PACK_UNLOCK, "main menu"},
          Case{tg::PlayMode::ADVENTURE, "main menu"}, Case{tg::PlayMode::USER_LEVEL, "editor - edit"}}) {
        tg::PlayState::Current.Mode = c.mode;
        // The show in the case before left the countdown at 2, so it is set again for each case: 1
        // becomes 0 in the single visit.
        AdViewData::Init(1);  // this visit may show one
        const Visit v = MenuLevelStop();
        EXPECT_TRUE(v.shown);
        EXPECT_EQ(v.next, c.next) << static_cast<int>(c.mode);
    }
}

TEST_F(PacingTest, AStopAddsItselfAsListenerOnlyWhileItIsOnScreen) {
    engine->LoadScene("stop");
    // No frame runs between the scene changes and these checks, so the stop must join and leave
    // the listeners during the change itself.
    EXPECT_EQ(ads->ListenerCount(), 1u);
    engine->LoadScene("test");
    EXPECT_EQ(ads->ListenerCount(), 0u);
}

using NoControllerTest = AdsTest;

TEST_F(NoControllerTest, WithoutAControllerTheStopTreatsTheAdAsNotLoaded) {
    // Starting at 0 makes the visit due, so it gets past the countdown and reaches the check for a
    // loaded ad.
    AdViewData::Init(0);
    const Visit v = VisitStop();
    EXPECT_EQ(v.next, "main menu");
    EXPECT_TRUE(log.Contains("InterstitialAdSceneController: no ad is loaded"));
}

}  // namespace
