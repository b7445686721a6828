#pragma once
// A headless engine holding the advertising controller over a fake ad service, and an
// interstitial stop that can be visited again and again, its way out recorded.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>

#include "ads/AdViewData.h"
#include "ads/GoogleAdController.h"
#include "ads/IInterAdListener.h"
#include "ads/InterstitialAdSceneController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "levels/PlayState.h"
#include "support/FakeAdClient.h"
#include "support/HeadlessEngineTest.h"

namespace tgtest {

// Counts every notification; may be called from any thread.
struct CountingListener : tg::IInterAdListener {
    std::atomic<int> loaded{0}, failed{0}, opening{0}, closed{0}, leaving{0}, tooLate{0}, dontSpam{0};
    void OnInterAdLoaded() override { ++loaded; }
    void OnInterAdFailedToLoad() override { ++failed; }
    void OnInterAdOpening() override { ++opening; }
    void OnInterAdClosed() override { ++closed; }
    void OnInterAdLeavingApp() override { ++leaving; }
    void OnInterAdTooLateToShow() override { ++tooLate; }
    void OnInterAdDontSpam() override { ++dontSpam; }
};

class AdsTest : public HeadlessEngineTest {
protected:
    void SetUp() override {
        tg::GoogleAdController::ResetForNewLaunch();
        tg::GoogleAdController::SetClient(&client);
        tg::PlayState::Current = tg::PlayState{};
        HeadlessEngineTest::SetUp();
    }
    void OnEngineStarted() override {
        engine->RegisterScene("stop", [this](eng::Scene& s) {
            stop = s.CreateObject("InterstitialAdSceneController")->AddComponent<tg::InterstitialAdSceneController>();
            stop->ShowAdFrequency = showAdFrequency;
            stop->Ads = tg::GoogleAdController::It();
            stop->Play = &tg::PlayState::Current;
            stop->LoadScene = [this](const std::string& name) {
                if (next.empty()) next = name;
            };
        });
    }
    void TearDown() override {
        HeadlessEngineTest::TearDown();
        tg::GoogleAdController::ResetForNewLaunch();
        tg::GoogleAdController::SetClient(nullptr);
        tg::PlayState::Current = tg::PlayState{};
    }

    // The controller, made on the current screen and kept across the others.
    tg::GoogleAdController* MakeController() { return tg::GoogleAdController::Ensure(scene()); }

    // One frame of the given length (a level is one long frame: the clocks move on).
    void Frame(double seconds = 0.02) { platform->RunFrames(*engine, 1, seconds); }

    struct Visit {
        bool shown = false;
        std::string next;  // the screen the stop asked for
    };
    // A visit of the stop: frames until it asks for its way out; an interstitial shown on
    // the way is closed by the player a few frames later.
    Visit VisitStop() {
        tgtest::FakeAd* ad = client.interstitial;
        const int showsBefore = ad ? ad->shows.load() : 0;
        next.clear();
        engine->LoadScene("stop");
        Visit v;
        int shownFrames = 0;
        for (int i = 0; i < 500 && next.empty(); ++i) {
            Frame();
            if (ad && ad->shows > showsBefore && !v.shown && ++shownFrames == 10) {
                v.shown = true;
                ad->FireClosed();
            }
        }
        v.next = next;
        return v;
    }

    FakeAdClient client;
    tg::InterstitialAdSceneController* stop = nullptr;
    int showAdFrequency = 2;
    std::string next;
    eng::LogCapture log;
};

}  // namespace tgtest
