// The local test ads: delayed loads by switch, the ad drawn over the screen with its
// countdown and close button, the reward only for an ad watched to the end, and no event
// from an ad object that is gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "services/ServiceOverlay.h"
#include "services/TestAdClient.h"
#include "services/Worker.h"
#include "support/HeadlessEngineTest.h"
#include "ui/UiStyle.h"

namespace {

using tg::TestAdMode;

// Every ad callback appends a line to events, so a test checks both which events came and their
// order. Load delays pass only through worker.Advance, while the countdown on screen passes only
// through engine frames; moving one clock does not move the other.
class TestAdsTest : public HeadlessEngineTest {
protected:
    // Replaces the client on each call, so an ad from an earlier call should be gone first; the
    // looping tests ensure this by scoping the ad to the loop body.
    std::unique_ptr<tg::IAdObject> MakeAd(bool rewarded, TestAdMode mode = TestAdMode::OK) {
        tg::TestAdSettings settings;
        settings.Mode = mode;
        client = std::make_unique<tg::TestAdClient>(worker, settings);
        if (!rewarded) {
            tg::InterstitialAdEvents e;
            e.Loaded = [this] { events.push_back("loaded"); };
            e.FailedToLoad = [this](const std::string& error) { events.push_back("failed: " + error); };
            e.Opening = [this] { events.push_back("opening"); };
            e.Closed = [this] { events.push_back("closed"); };
            return client->CreateInterstitial("unit", std::move(e));
        }
        tg::RewardedAdEvents e;
        e.Loaded = [this] { events.push_back("loaded"); };
        e.FailedToLoad = [this](const std::string& error) { events.push_back("failed: " + error); };
        e.Opening = [this] { events.push_back("opening"); };
        e.EarnedReward = [this](const tg::AdReward& r) { events.push_back("reward " + r.Type); };
        e.Closed = [this] { events.push_back("closed"); };
        return client->CreateRewarded("unit", std::move(e));
    }
    std::vector<std::string> OverlayTexts() const {
        std::vector<std::string> out;
        if (eng::GameObject* root = engine->ActiveScene().Find("TestAd"))
            for (eng::ui::Text* t : root->GetComponentsInChildren<eng::ui::Text>()) out.push_back(t->text);
        return out;
    }
    // Matches a whole text, not a part of one, so "5" is found only when the countdown shows
    // exactly that.
    bool HasText(const std::string& text) const {
        const auto texts = OverlayTexts();
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    void PressClose() {
        eng::GameObject* close = scene().Find("TestAdCloseButton");
        ASSERT_NE(close, nullptr);
        close->GetComponent<eng::ui::Button>()->Press();
        platform->RunFrames(*engine, 1);
    }
    // Frames are 0.02 s long, and adding 0.5 rounds to the nearest count: 2.1 s gives 105 frames
    // even if the division lands just below 105.
    void Seconds(double s) { platform->RunFrames(*engine, static_cast<int>(s / 0.02 + 0.5)); }

    // Declared before client, which is built on it, so that it is destroyed after client.
    tg::ManualWorker worker;
    std::unique_ptr<tg::TestAdClient> client;
    std::vector<std::string> events;
};

TEST_F(TestAdsTest, LoadsAnswerAfterTheirDelayBySwitch) {
    struct Case {
        TestAdMode mode;
        double notYet, answered;
        const char* event;
    };
    for (const Case& c : {Case{TestAdMode::OK, 0.4, 0.5, "loaded"},
                          Case{TestAdMode::FAIL, 0.4, 0.5, "failed: test ads are set to fail (--ads fail)"},
                          Case{TestAdMode::SLOW, 19, 20, "loaded"}}) {
        events.clear();
        auto ad = MakeAd(false, c.mode);
        ad->Load();
        worker.Advance(c.notYet);
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(ad->IsLoaded());
        // Advance takes a step, not an absolute time: 0.4 and then 0.1 reach the 0.5 s at which
        // the answer is due.
        worker.Advance(c.answered - c.notYet);
        EXPECT_EQ(events, std::vector<std::string>{c.event});
        EXPECT_EQ(ad->IsLoaded(), c.mode != TestAdMode::FAIL);
    }
}

TEST_F(TestAdsTest, ALoadRunningOrDoneIsNotAskedAgain) {
    auto ad = MakeAd(false);
    ad->Load();
    ad->Load();
    // One second is well past the 0.5 s delay, so a second answer from the repeated Load would
    // show up in events.
    worker.Advance(1);
    ad->Load();
    worker.Advance(1);
    EXPECT_EQ(events, std::vector<std::string>{"loaded"});
}

TEST_F(TestAdsTest, AnAdObjectThatIsGoneReportsNothing) {
    auto ad = MakeAd(true);
    ad->Load();
    // The load's answer is still queued in the worker here; when it falls due it must find the ad
    // gone and call none of its callbacks.
    ad.reset();
    worker.Advance(1);
    EXPECT_TRUE(events.empty());
}

TEST_F(TestAdsTest, AShownAdCoversTheScreenCountsDownAndClosesByItsButton) {
    auto ad = MakeAd(false);
    ad->Show();
    EXPECT_EQ(scene().Find("TestAd"), nullptr) << "nothing loaded, nothing shown";
    ad->Load();
    worker.Advance(1);
    ad->Show();
    eng::GameObject* root = scene().Find("TestAd");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<eng::ui::Canvas>()->sortingOrder, tg::UiStyle::SERVICE_VIEW_ORDER);
    EXPECT_TRUE(HasText("TEST AD"));
    EXPECT_TRUE(HasText("interstitial"));
    EXPECT_TRUE(HasText("5"));
    // The ad is used up as soon as it is shown, not when it closes.
    EXPECT_FALSE(ad->IsLoaded()) << "an ad is shown once";
    // The countdown starts at 5; after 2.1 s, 2.9 s remain and the text reads 3. The close button
    // already works at this point.
    Seconds(2.1);
    EXPECT_TRUE(HasText("3"));
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening"}));
    PressClose();
    EXPECT_EQ(scene().Find("TestAd"), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST_F(TestAdsTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    struct Case {
        double watched;
        std::vector<std::string> atClose;
    };
    // The two cases lie on either side of the 5 s countdown: 4.5 s earns nothing, 5.2 s earns the
    // reward.
    for (const Case& c : {Case{4.5, {"closed"}}, Case{5.2, {"reward test reward", "closed"}}}) {
        events.clear();
        auto ad = MakeAd(true);
        ad->Load();
        worker.Advance(1);
        ad->Show();
        Seconds(c.watched);
        EXPECT_EQ(HasText("reward earned"), c.watched > 5);
        // Drops everything reported up to now, so the check below proves that the reward is
        // reported on closing, ahead of "closed", although the caption announces it earlier.
        events.clear();
        PressClose();
        EXPECT_EQ(events, c.atClose) << "watched " << c.watched << " s";
    }
}

TEST_F(TestAdsTest, AnAdWhoseScreenGoesIsClosedWithoutReward) {
    auto ad = MakeAd(true);
    ad->Load();
    worker.Advance(1);
    ad->Show();
    Seconds(1);
    events.clear();
    // Loading a scene takes the overlay away without its button being pressed. No frame runs
    // before the check, so "closed" has to be reported during this call.
    engine->LoadScene("test");
    EXPECT_EQ(events, std::vector<std::string>{"closed"});
    ad->Load();
    worker.Advance(1);
    EXPECT_TRUE(ad->IsLoaded()) << "the next ad loads as usual";
}

TEST(TestAdsThreads, LoadAnswersArriveOnTheServiceThread) {
    // Uses real time and a real thread, hence the very short load delay. The ad is declared last
    // and so destroyed first, before the variables its callback refers to.
    tg::ThreadWorker worker;
    tg::TestAdSettings settings;
    settings.LoadSeconds = 0.01;
    tg::TestAdClient client(worker, settings);
    std::atomic<bool> answered{false};
    std::thread::id answeredOn;
    tg::InterstitialAdEvents e;
    e.Loaded = [&] {
        // Stored before the atomic flag is set, so the test thread may read it without a lock once
        // it has seen answered as true.
        answeredOn = std::this_thread::get_id();
        answered = true;
    };
    auto ad = client.CreateInterstitial("unit", std::move(e));
    ad->Load();
    // Polls for at least a second in all before giving up, and stops as soon as the answer
    // arrives.
    for (int i = 0; i < 500 && !answered; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(answered);
    EXPECT_NE(answeredOn, std::this_thread::get_id());
    EXPECT_TRUE(ad->IsLoaded());
}

TEST(TestAdsSwitch, ModesByName) {
    EXPECT_EQ(tg::TestAdClient::ParseMode("ok"), TestAdMode::OK);
    EXPECT_EQ(tg::TestAdClient::ParseMode("fail"), TestAdMode::FAIL);
    EXPECT_EQ(tg::TestAdClient::ParseMode("slow"), TestAdMode::SLOW);
    // An unknown name gives an empty result rather than a default mode, and names are
    // case-sensitive.
    EXPECT_FALSE(tg::TestAdClient::ParseMode("off"));
    EXPECT_FALSE(tg::TestAdClient::ParseMode("OK"));
}

}  // namespace
