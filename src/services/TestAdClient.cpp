/*
 * Plays the part of an ad network inside the game. Both creators go through Make, which fills one
 * TestAdState and hands it to a TestAd. Load posts a delayed answer to the worker, and Show builds
 * the panel and shares the state with the view that counts down. That view ends the cycle when it
 * is destroyed, setting the phase back to EMPTY so that the same object can load again. The phase
 * decides which calls have an effect, and events go out through callbacks bound to the state's
 * lifeline.
 */
#include "services/TestAdClient.h"

#include <atomic>
#include <cmath>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/OwnedCallback.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "services/ServiceOverlay.h"
#include "services/Worker.h"

namespace tg {

namespace {

// Runs in this order and back to EMPTY when the view goes; a failed load drops from LOADING
// straight to EMPTY.
enum class Phase { EMPTY, LOADING, LOADED, SHOWING };

// Held by shared_ptr in the ad object, the posted load and the view on screen, so it can outlive
// the TestAd.
struct TestAdState {
    std::string unit;
    bool rewarded = false;
    TestAdSettings settings;
    RewardedAdEvents events;  // an interstitial's has no reward
    std::atomic<Phase> phase{Phase::EMPTY};
    // Cut when the ad object goes: no event of it arrives after that.
    eng::CallbackOwner lifeline;
};

// The ad on screen: counts the seconds down, and when it goes (closed, or with its screen)
// pays out a rewarded video that ran to the end, then reports the close.
class TestAdView : public eng::Component {
public:
    // Must be set before the countdown ends or the view is destroyed: both read it without a
    // check.
    std::shared_ptr<TestAdState> state;
    eng::ui::Text* countdown = nullptr;
    double left = 0;
    bool watched = false;

    void Update() override {
        if (watched) return;
        left -= eng::Time::unscaledDeltaTime;
        if (left <= 0) {
            watched = true;
            if (countdown) {
                countdown->text = state->rewarded ? "reward earned" : "ad finished";
                countdown->fontSize = 56;
            }
        } else if (countdown) {
            // Rounded up, so 4.2 s left reads 5, and 0 is not shown because the branch above takes
            // over.
            countdown->text = std::to_string(static_cast<int>(std::ceil(left)));
            // The next second shown, or the end; the countdown's own frames on a still screen.
            eng::RequestFrameAt(eng::Time::unscaledTime + (left - std::floor(left) + 1e-3));
        }
    }
    void OnDestroy() override {
        const bool payOut = state->rewarded && watched;
        const AdReward reward{state->settings.RewardAmount, state->settings.RewardType};
        // Emptied before Closed is reported, so a handler that loads the next ad from there gets
        // past the check in Load.
        state->phase = Phase::EMPTY;
        auto events = state->lifeline.Bind<>([s = state.get(), payOut, reward] {
            if (payOut && s->events.EarnedReward) s->events.EarnedReward(reward);
            if (s->events.Closed) s->events.Closed();
        });
        events();
    }
};

class TestAd : public IAdObject {
public:
    TestAd(Worker& worker, std::shared_ptr<TestAdState> state) : _worker(worker), _s(std::move(state)) {}
    // Only the events stop here: a panel already on screen is not taken down, and its view holds
    // the state itself.
    ~TestAd() override { _s->lifeline.Cut(); }

    void Load() override {
        // Only the call that moves EMPTY to LOADING goes on, so a second Load during the delay
        // posts no second task.
        Phase expected = Phase::EMPTY;
        if (!_s->phase.compare_exchange_strong(expected, Phase::LOADING)) return;  // loading, loaded or on screen
        // A failing load still waits LoadSeconds before it answers.
        const bool fails = _s->settings.Mode == TestAdMode::FAIL;
        const double delay =
            _s->settings.Mode == TestAdMode::SLOW ? _s->settings.SlowLoadSeconds : _s->settings.LoadSeconds;
        auto answer = _s->lifeline.Bind<>([s = _s.get(), fails] {
            if (fails) {
                s->phase = Phase::EMPTY;
                if (s->events.FailedToLoad) s->events.FailedToLoad("test ads are set to fail (--ads fail)");
            } else {
                // Set before the event, so a Loaded handler may call Show at once.
                s->phase = Phase::LOADED;
                if (s->events.Loaded) s->events.Loaded();
            }
        });
        // The state stays alive for the task; the lifeline keeps a gone ad quiet.
        _worker.Post(delay, [keep = _s, answer] { answer(); });
    }

    bool IsLoaded() const override { return _s->phase == Phase::LOADED; }

    void Show() override {
        if (_s->phase != Phase::LOADED) return;
        // Returns with the phase still LOADED, so the ad is kept for a later Show.
        if (!eng::Engine::Exists()) {
            eng::Log::Warning("test ads: no screen to show the ad on");
            return;
        }
        _s->phase = Phase::SHOWING;
        const bool rewarded = _s->rewarded;
        ServiceOverlay o = ServiceOverlay::Build(eng::Engine::It().ActiveScene(), "TestAd", "TEST AD", {760, 460});
        o.AddLabel("TestAdKind", rewarded ? "rewarded video" : "interstitial", {0, 100}, {680, 50}, 36);
        o.AddLabel(
            "TestAdNote",
            rewarded ? "watch it to the end to earn the reward" : "a local test ad: nothing leaves this computer",
            {0, 30}, {700, 80}, 24, {0.8f, 0.8f, 0.85f, 1});  // room for two lines on a narrow phone
        auto* view = o.root->AddComponent<TestAdView>();
        view->state = _s;
        view->left = _s->settings.AdSeconds;
        view->countdown = o.AddLabel("TestAdCountdown", std::to_string(static_cast<int>(std::ceil(view->left))),
                                     {0, -80}, {600, 120}, 96, {0.3f, 1, 1, 1});
        // Raised last, when the panel is built and the view has its state and time.
        auto opening = _s->lifeline.Bind<>([s = _s.get()] {
            if (s->events.Opening) s->events.Opening();
        });
        opening();
    }

private:
    Worker& _worker;
    std::shared_ptr<TestAdState> _s;
};

}  // namespace

TestAdClient::TestAdClient(Worker& worker, TestAdSettings settings) : _worker(worker), _settings(std::move(settings)) {}

void TestAdClient::Initialize() {
    // Guards the log line only; creating ads does not depend on this call.
    if (_initialized) return;
    _initialized = true;
    eng::Log::Info(std::string("test ads: local test-ad service, loads ") + (_settings.Mode == TestAdMode::FAIL ? "fail"
                                                                             : _settings.Mode == TestAdMode::SLOW
                                                                                 ? "are slow"
                                                                                 : "succeed"));
}

std::unique_ptr<IAdObject> TestAdClient::CreateInterstitial(const std::string& adUnitId, InterstitialAdEvents events) {
    // Interstitials run on the rewarded set of events with EarnedReward left empty.
    RewardedAdEvents all;
    all.FailedToLoad = std::move(events.FailedToLoad);
    all.Loaded = std::move(events.Loaded);
    all.Opening = std::move(events.Opening);
    all.Closed = std::move(events.Closed);
    return Make(adUnitId, false, std::move(all));
}

std::unique_ptr<IAdObject> TestAdClient::CreateRewarded(const std::string& adUnitId, RewardedAdEvents events) {
    return Make(adUnitId, true, std::move(events));
}

// Each ad gets its own state and copy of the settings, so one ad's phase does not hold up
// another's.
std::unique_ptr<IAdObject> TestAdClient::Make(const std::string& adUnitId, bool rewarded, RewardedAdEvents events) {
    auto s = std::make_shared<TestAdState>();
    s->unit = adUnitId;
    s->rewarded = rewarded;
    s->settings = _settings;
    s->events = std::move(events);
    return std::make_unique<TestAd>(_worker, std::move(s));
}

// The match is exact and case-sensitive: "OK" gives none.
std::optional<TestAdMode> TestAdClient::ParseMode(const std::string& text) {
    if (text == "ok") return TestAdMode::OK;
    if (text == "fail") return TestAdMode::FAIL;
    if (text == "slow") return TestAdMode::SLOW;
    return std::nullopt;
}

}  // namespace tg
