// The advertising controller: one per process, its units, the interstitial and rewarded
// calls, the events and their log lines, the stored callbacks, the listener list under
// events from another thread, and the game's sound sinking under an ad.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "AdsTestSupport.h"
#include "ads/GoogleInterAdManager.h"
#include "ads/GoogleRewardedAdManager.h"
#include "engine/Audio.h"
#include "engine/OwnedCallback.h"

namespace {

using tg::AdReward;
using tg::GoogleAdController;
using tgtest::AdsTest;
using tgtest::CountingListener;

using ControllerTest = AdsTest;

TEST_F(ControllerTest, ASecondControllerDestroysItselfAndTheFirstStays) {
    GoogleAdController* first = MakeController();
    ASSERT_NE(first, nullptr);
    auto* second = scene().CreateObject("another")->AddComponent<GoogleAdController>();
    EXPECT_EQ(GoogleAdController::It(), first);
    EXPECT_TRUE(second->gameObject().IsDestroyed());
    // Still one initialization: the second controller has to withdraw before it sets up the
    // service again.
    EXPECT_EQ(client.initializations, 1);
    EXPECT_EQ(MakeController(), first) << "a screen asking again gets the same one";
}

TEST_F(ControllerTest, TestOrProductionUnitsBySwitch) {
    struct Case {
        bool useTest;
        const char* interstitial;
        const char* video;
    };
    for (const Case& c : {Case{true, "test-interstitial", "test-rewarded-video"},
                          Case{false, "unconfigured-interstitial-unit", "unconfigured-rewarded-video-unit"}}) {
        // Each pass must count as a new launch, because the managers keep the units of their first
        // Init. Without the reset the second case would still find the test units of the first.
        tg::GoogleAdController::ResetForNewLaunch();
        eng::GameObject* o = scene().CreateObject("ads");
        o->SetActive(false);  // settings first, then it wakes
        auto* ads = o->AddComponent<GoogleAdController>();
        ads->UseTestInterstitialAd = ads->UseTestRewardedVideoAd = c.useTest;
        o->SetActive(true);
        EXPECT_EQ(client.interstitialUnit, c.interstitial);
        EXPECT_EQ(client.rewardedUnit, c.video);
        eng::GameObject::Destroy(o);
    }
}

TEST_F(ControllerTest, TheManagersTakeOnlyTheFirstInitOfTheProcess) {
    MakeController();
    tgtest::FakeAd* first = client.interstitial;
    tgtest::FakeAdClient other;
    // The empty arguments are callbacks that are never needed, since this Init must be ignored as
    // a whole.
    tg::GoogleInterAdManager::Init(other, "another unit", {}, {}, {}, {});
    tg::GoogleRewardedAdManager::Init(other, "another unit", {}, {}, {}, {}, {});
    EXPECT_EQ(tg::GoogleInterAdManager::AdUnitId(), "test-interstitial");
    EXPECT_EQ(tg::GoogleRewardedAdManager::AdUnitId(), "test-rewarded-video");
    // The refused Init may not even create an ad at the other client; a null pointer here shows
    // that it stopped before that.
    EXPECT_EQ(other.interstitial, nullptr);
    EXPECT_EQ(client.interstitial, first);
}

TEST_F(ControllerTest, AnInterstitialIsLoadedOnlyWhenNoneIs) {
    GoogleAdController* ads = MakeController();
    ads->LoadInterstitial();
    // Nothing is loaded at the start, so the first call goes through to the service. The second
    // call, after FireLoaded, must leave this count at 1.
    EXPECT_EQ(client.interstitial->loads, 1);
    EXPECT_TRUE(log.Contains("GoogleAdController: ... no ad loaded, load a new one."));
    client.interstitial->FireLoaded();
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    ads->LoadInterstitial();
    EXPECT_EQ(client.interstitial->loads, 1);
    EXPECT_TRUE(log.Contains("GoogleAdController: ... an ad is already loaded, dont request another one."));
    EXPECT_TRUE(log.Contains("GoogleAdController: interstitial loaded event."));
}

TEST_F(ControllerTest, LoadRewardedVideoCallsBackAtOnceWhenOneIsLoaded) {
    GoogleAdController* ads = MakeController();
    client.video->FireLoaded();
    int calls = 0;
    ads->LoadRewardedVideo(std::function<void()>([&] { ++calls; }));
    EXPECT_EQ(calls, 1) << "called before LoadRewardedVideo returned";
    // The callback came from the video already at hand, so no new request went out.
    EXPECT_EQ(client.video->loads, 0);
}

TEST_F(ControllerTest, ACallWithoutCallbackKeepsTheStoredOne) {
    GoogleAdController* ads = MakeController();
    int calls = 0;
    ads->LoadRewardedVideo(std::function<void()>([&] { ++calls; }));
    EXPECT_EQ(calls, 0);
    ads->LoadRewardedVideo();  // the play screen's preload
    // No video was loaded at either call, so both reached the service. The second call passed no
    // callback, and that must not wipe out the one stored by the first.
    EXPECT_EQ(client.video->loads, 2);
    client.video->FireLoaded();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(log.Contains("GoogleAdController: video ad loaded."));
}

// The counters live outside the inner block and the owner inside it. A callback that wrongly ran
// after the block would therefore still have a valid counter to raise, and the checks at the end
// would show it.
TEST_F(ControllerTest, StoredCallbacksOfAGoneOwnerAreNeverCalled) {
    GoogleAdController* ads = MakeController();
    int loaded = 0, rewarded = 0, closed = 0;
    {
        eng::CallbackOwner menu;  // a screen that registers callbacks, then goes
        ads->LoadRewardedVideo(menu.Bind<>([&] { ++loaded; }));
        // Fired while the owner lives, this raises loaded to 1. The same event fired after the
        // block must leave it there.
        client.video->FireLoaded();
        ads->ShowRewardedVideoAd(menu.Bind<const AdReward&>([&](const AdReward&) { ++rewarded; }),
                                 menu.Bind<>([&] { ++closed; }));
    }
    client.video->FireReward({1, "coins"});
    client.video->FireClosed();
    client.video->FireLoaded();
    EXPECT_EQ(loaded, 1) << "only the call made while the owner lived";
    EXPECT_EQ(rewarded, 0);
    EXPECT_EQ(closed, 0);
}

TEST_F(ControllerTest, AnOwnerGoingWhileAnotherThreadDeliversWaitsForTheCallInProgress) {
    GoogleAdController* ads = MakeController();
    client.video->FireLoaded();
    // Held by pointer so that the test picks the moment the owner goes, in the middle of the
    // deliveries.
    auto owner = std::make_unique<eng::CallbackOwner>();
    std::atomic<int> calls{0};
    // The callback itself raises lateCall when it finds the owner already gone, which catches a
    // late call even if the final count were read too early.
    std::atomic<bool> ownerGone{false}, lateCall{false};
    ads->ShowRewardedVideoAd(owner->Bind<const AdReward&>([&](const AdReward&) {
        if (ownerGone) lateCall = true;
        ++calls;
    }),
                             {});
    std::atomic<bool> stop{false};
    // Delivers rewards without pause, so that some call is very likely in progress when the owner
    // is reset. The wait for 50 calls makes sure the deliveries are well under way by then.
    std::thread service([&] {
        while (!stop) client.video->FireReward({1, "coins"});
    });
    while (calls < 50) std::this_thread::yield();
    owner.reset();  // returns only once no call runs
    // Set only after reset has returned. Set any earlier, it would also blame a call that was
    // rightly still running while reset waited for it.
    ownerGone = true;
    const int atEnd = calls;
    // The service thread goes on firing rewards during these yields, which gives a wrongly kept
    // callback time to show itself. Only then is the thread told to stop.
    for (int i = 0; i < 200; ++i) std::this_thread::yield();
    stop = true;
    // The thread uses the test's local variables, so it has to end before they go.
    service.join();
    EXPECT_FALSE(lateCall);
    EXPECT_EQ(calls, atEnd);
}

TEST_F(ControllerTest, RewardedVideoShowsOnlyWhenLoadedAndKeepsItsCallbacks) {
    GoogleAdController* ads = MakeController();
    int rewarded = 0, closed = 0;
    auto onRewarded = [&](const AdReward&) { ++rewarded; };
    auto onClosed = [&] { ++closed; };
    ads->ShowRewardedVideoAd(std::function<void(const AdReward&)>(onRewarded), std::function<void()>(onClosed));
    EXPECT_EQ(client.video->shows, 0) << "nothing loaded, nothing shown";

    // The same call as before now succeeds, and the loaded video is the only difference.
    client.video->FireLoaded();
    ads->ShowRewardedVideoAd(std::function<void(const AdReward&)>(onRewarded), std::function<void()>(onClosed));
    EXPECT_EQ(client.video->shows, 1);
    client.video->FireReward({2.5, "coins"});
    client.video->FireClosed();
    client.video->FireClosed();  // the callbacks stay until the next show replaces them
    EXPECT_EQ(rewarded, 1);
    // One reward but two closings were fired, and each closing reached the same stored callback.
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(log.Contains("GoogleAdController: video ad reward : 2.5 type coins"));
    EXPECT_TRUE(log.Contains("GoogleAdController: ... calling callback"));
    EXPECT_TRUE(log.Contains("GoogleAdController: video ad closed"));
}

TEST_F(ControllerTest, TheGameSinksUnderAnAdFromItsOpeningToItsClosing) {
    GoogleAdController* ads = MakeController();
    eng::Mixer& mixer = eng::Audio::GetMixer();
    auto hum = std::make_shared<eng::AudioClip>();
    hum->sampleRate = 100;
    // Every sample has the same value, so the rendered level depends on the mixer's gain and not
    // on the position reached in the clip.
    hum->samples.assign(100, 0.5f);
    mixer.StartVoice(9, hum, {1, 1, true, eng::SoundGroup::Interface});
    // Renders one stretch of 4410 values and returns the last, by which time a quick change of
    // gain within the stretch has run its course.
    auto level = [&mixer] {
        std::vector<float> out(4410, 0.f);
        mixer.Render(out.data(), out.size(), 44100);
        return out.back();
    };
    const float full = level();
    // With a silent baseline the comparisons below would hold whatever the ducking did, since zero
    // times any factor is zero.
    ASSERT_GT(full, 0.f);
    struct Case {
        const char* what;
        tgtest::FakeAd* ad;
    };
    client.video->FireLoaded();
    client.interstitial->FireLoaded();
    for (const Case& c : {Case{"an interstitial", client.interstitial}, Case{"a rewarded video", client.video}}) {
        SCOPED_TRACE(c.what);
        c.ad->loaded = true;
        c.ad->Show();  // opens, perhaps on the service's thread: only recorded
        EXPECT_TRUE(ads->IsAdShowing());
        Frame();  // the frame step lowers the sound
        // One rendered stretch after the frame step is enough for the sound to be down. The way
        // back is slower and gets ten stretches before it is compared.
        EXPECT_NEAR(level(), full * eng::Mixer::kAdDuck, 1e-4f);
        c.ad->FireClosed();
        // The closing also takes effect at the frame step, so without this frame the sound would
        // stay lowered.
        Frame();
        for (int i = 0; i < 10; ++i) level();  // it comes back up, gently
        EXPECT_FLOAT_EQ(level(), full);
    }
    // The mixer belongs to the engine's audio and not to this test, so the voice started under
    // owner 9 has to be stopped by hand.
    mixer.StopOwner(9);
}

TEST_F(ControllerTest, WithRewardedVideosOffNothingLoadsShowsOrIsStored) {
    GoogleAdController* ads = MakeController();
    ads->EnableRewardedVideo = false;
    int calls = 0;
    ads->LoadRewardedVideo();
    // Set directly on the fake, so the service does have a video. The controller must still answer
    // no, because its own switch comes first.
    client.video->loaded = true;
    EXPECT_FALSE(ads->IsRewardedVideoLoaded());
    ads->ShowRewardedVideoAd(std::function<void(const AdReward&)>([&](const AdReward&) { ++calls; }),
                             std::function<void()>([&] { ++calls; }));
    // Events are fired although nothing was shown. If the refused show had stored its callbacks,
    // they would raise the count here.
    client.video->FireReward({1, "coins"});
    client.video->FireClosed();
    EXPECT_EQ(client.video->loads, 0);
    EXPECT_EQ(client.video->shows, 0);
    EXPECT_EQ(calls, 0);
}

// The two kinds of ad differ: a failed video writes its warning whatever DebugLog says, a failed
// interstitial only when it is on.
TEST_F(ControllerTest, LoadFailuresAreLoggedAndHeardByTheListeners) {
    GoogleAdController* ads = MakeController();
    ads->DebugLog = false;
    CountingListener listener;
    ads->AddInterstitialListener(&listener);
    client.video->FireFailed("no fill");
    client.interstitial->FireFailed("no fill");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "video ad failed to load : no fill"))
        << "written even without the debug log";
    EXPECT_FALSE(log.Contains("GoogleAdController: interstitial failed to load event"));
    // Two failures were fired but only the interstitial's counts, as these listeners hear nothing
    // of rewarded videos. The count also shows that listeners are told when the debug log is off.
    EXPECT_EQ(listener.failed, 1);

    ads->DebugLog = true;
    client.interstitial->FireFailed("timeout");
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Warning, "GoogleAdController: interstitial failed to load event : timeout"));
    // The controller holds a plain pointer to this local listener, so it has to be taken off
    // before the test returns.
    ads->RemoveInterstitialListener(&listener);
}

TEST_F(ControllerTest, ListenersHearEveryInterstitialEventInOrderAndOnce) {
    GoogleAdController* ads = MakeController();
    std::vector<int> heard;
    // Both listeners write into one shared list, which records the order between them; separate
    // counters could not show it.
    struct Ordered : CountingListener {
        std::vector<int>* heard;
        int id;
        void OnInterAdOpening() override { heard->push_back(id); }
    };
    Ordered a, b;
    a.heard = b.heard = &heard;
    a.id = 1;
    b.id = 2;
    ads->AddInterstitialListener(&a);
    ads->AddInterstitialListener(&b);
    ads->AddInterstitialListener(&a);  // no duplicates
    EXPECT_EQ(ads->ListenerCount(), 2u);
    client.interstitial->FireOpening();
    client.interstitial->FireLoaded();
    client.interstitial->FireClosed();
    // Adding the first listener again neither doubled its call nor moved it behind the second.
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    EXPECT_EQ(a.loaded, 1);
    EXPECT_EQ(b.closed, 1);
    EXPECT_EQ(a.leaving, 0) << "the service reports no leaving of the app";
    ads->RemoveInterstitialListener(&a);
    ads->RemoveInterstitialListener(&b);
    EXPECT_EQ(ads->ListenerCount(), 0u);
}

// One thread delivers events while this one adds, removes and frees listeners. That works only if
// a removal does not return while the removed listener is still being called.
TEST_F(ControllerTest, TheListenerListHoldsUpUnderEventsFromAnotherThread) {
    GoogleAdController* ads = MakeController();
    ads->DebugLog = false;
    CountingListener steady;
    ads->AddInterstitialListener(&steady);
    constexpr int kEvents = 20000;
    // Holds back the adding and removing until the service thread runs, so that the two overlap.
    std::atomic<bool> started{false};
    std::thread service([&] {
        started = true;
        for (int i = 0; i < kEvents; ++i) client.interstitial->FireLoaded();
    });
    while (!started) std::this_thread::yield();
    // Screens come and go meanwhile: each listener is freed right after its removal.
    int churned = 0;
    for (; churned < 5000; ++churned) {
        auto passing = std::make_unique<CountingListener>();
        ads->AddInterstitialListener(passing.get());
        ads->RemoveInterstitialListener(passing.get());
    }
    service.join();
    // The listener that stays must get exactly 20000 calls; changes to the list around it may
    // neither skip it nor call it twice.
    EXPECT_EQ(steady.loaded, kEvents);
    EXPECT_EQ(ads->ListenerCount(), 1u);
    ads->RemoveInterstitialListener(&steady);
}

TEST_F(ControllerTest, AListenerRemovingAnotherDuringARoundSparesIt) {
    GoogleAdController* ads = MakeController();
    // Changes the listener list from inside a notification, on the delivering thread. The
    // controller has to allow this without blocking on itself and without losing its place in the
    // round.
    struct Remover : CountingListener {
        GoogleAdController* ads;
        tg::IInterAdListener* victim;
        void OnInterAdClosed() override {
            ++closed;
            ads->RemoveInterstitialListener(victim);
            ads->RemoveInterstitialListener(this);
        }
    };
    Remover first;
    CountingListener second;
    first.ads = ads;
    first.victim = &second;
    ads->AddInterstitialListener(&first);
    // The order matters: listeners are called as they were added, so the remover has its turn
    // first and the other is gone before its own.
    ads->AddInterstitialListener(&second);
    client.interstitial->FireClosed();
    EXPECT_EQ(first.closed, 1);
    EXPECT_EQ(second.closed, 0) << "removed before its turn came";
    EXPECT_EQ(ads->ListenerCount(), 0u);
}

TEST_F(ControllerTest, OnceTheControllerIsGoneTheServiceReachesNobody) {
    GoogleAdController* ads = MakeController();
    int rewarded = 0;
    client.video->FireLoaded();
    ads->ShowRewardedVideoAd(std::function<void(const AdReward&)>([&](const AdReward&) { ++rewarded; }), {});
    eng::GameObject::Destroy(&ads->gameObject());
    EXPECT_EQ(GoogleAdController::It(), nullptr);
    // Cleared after the destruction, so that the last check sees only what the late events wrote.
    log.Clear();
    // The fake ad outlives the controller, as a real service may, and can still fire events.
    client.video->FireReward({1, "coins"});
    client.video->FireClosed();
    EXPECT_EQ(rewarded, 0);
    EXPECT_FALSE(log.Contains("GoogleAdController"));
}

}  // namespace
