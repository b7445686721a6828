#pragma once
// A headless play screen for the level run and the real hero: the catalogue's classes, the
// play controller loading PlayState::Current when the screen is built, small HUD labels,
// end-of-run buttons and on-screen controls handed to its HUD, and a context of the test's
// own with recording stand-ins for analytics, ads and scene changes. One
// 0.02 s frame is one simulation step; the hero is driven by keys held through eng::Input.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "HeadlessCaveTest.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TileMap.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "inhabitants/EntityClasses.h"
#include "inhabitants/Exit.h"
#include "inhabitants/Hero.h"
#include "levels/GameOptions.h"
#include "levels/PlayState.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "play/ScreenServices.h"
#include "presentation/AnimationLibrary.h"
#include "presentation/OffscreenTarget2DArrow.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "world/TilesAndEntities.h"

namespace tgtest {

// Keeps names in the order they were sent, so a test can check both sequence and number. Nothing
// clears the lists between two builds of the screen in one test.
struct RecordingAnalytics : tg::IAnalytics {
    std::vector<std::string> events;
    std::vector<std::string> screens;
    void SendEvent(const std::string& name) override { events.push_back(name); }
    void SetCurrentScreen(const std::string& name) override { screens.push_back(name); }
    // Counts exact matches of the whole name; an event that was never sent gives 0.
    size_t Count(const std::string& name) const {
        return static_cast<size_t>(std::count(events.begin(), events.end(), name));
    }
};

struct FakeAds : tg::IAdService {
    bool loaded = false;
    int loadRequests = 0;
    int interstitialDelay = 0;
    std::function<void()> onRewarded, onClosed;
    void LoadRewardedVideo(std::function<void()> = {}) override { ++loadRequests; }
    bool IsRewardedVideoLoaded() const override { return loaded; }
    void ShowRewardedVideoAd(std::function<void()> rewarded, std::function<void()> closed) override {
        onRewarded = std::move(rewarded);
        onClosed = std::move(closed);
    }
    void DelayNextInterstitial(int count) override { interstitialDelay = std::max(interstitialDelay, count); }
};

// Only notes the requested names. The engine's active scene stays as it is, so the test can go on
// inspecting the play screen afterwards.
struct RecordingScenes : tg::ISceneChanger {
    std::vector<std::string> loaded;
    void LoadScene(const std::string& name) override { loaded.push_back(name); }
};

// A label whose parent carries the background image, as on the play screen.
struct Label {
    // Both pointers belong to objects of the current scene and are replaced when BuildPlay runs
    // again, so read them from the fixture after a Reload instead of keeping copies.
    eng::ui::Text* text = nullptr;
    eng::ui::Image* background = nullptr;
};

class LevelRunTest : public HeadlessCaveTest {
protected:
    void SetUp() override {
        // The asset reader has to be in place before the animation library loads from it below.
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::AudioClips::Clear();
        // A failed assertion here leaves SetUp at once and the test body is skipped, but TearDown
        // still runs; resetting the empty engine and platform pointers there does no harm.
        ASSERT_TRUE(tg::AnimationLibrary::Shared().LoadFromAssets());
        tg::GameOptions::ResetToDefaults();
        // Comes after the reset to defaults, which could otherwise overwrite it.
        tg::GameOptions::SfxVolume = 1;
        // A fixed seed makes the random choices of a run repeatable.
        eng::Random::Shared().InitState(7);
        eng::Input::Reset();
        tg::RegisterEntityClasses();
        catalogue = LoadBuiltCatalogue();
        ASSERT_TRUE(catalogue);
        platform = std::make_unique<eng::HeadlessPlatform>();
        // The engine receives a bare pointer to the platform, so the platform must be created
        // first and destroyed last; TearDown resets them in that order.
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("play", [this](eng::Scene& s) { BuildPlay(s); });
    }
    void TearDown() override {
        engine.reset();
        platform.reset();
        eng::Input::Reset();
        tg::GameOptions::ResetToDefaults();
        tg::GameOptions::SfxVolume = 0;
        // Later suites of the same program must not find a level waiting.
        tg::PlayState::Current = tg::PlayState{};
    }

    // A user level, first try, no starting bonus; then the screen is built on it.
    void Play(const std::vector<std::string>& lines, int timer = 120, int lives = 3) {
        // Starting from a fresh state and replacing Current as a whole keeps anything from an
        // earlier level out of this one.
        tg::PlayState state;
        state.Mode = tg::PlayMode::USER_LEVEL;
        state.Lines = lines;
        state.Timer = timer;
        state.Lives = lives;
        state.IsFirstTry = true;
        tg::PlayState::Current = state;
        Reload();
    }
    // Builds the screen again on PlayState::Current (try again, extra life).
    void Reload() {
        // After this the list holds only sounds of the new screen, so a test can look for one
        // without subtracting those of the previous try.
        platform->sounds.clear();
        engine->LoadScene("play");
        // Runs the waiting starts now, without a simulation step, so the test sees a started
        // screen before its first Step.
        engine->ActiveScene().RunPendingStarts();
    }

    void BuildPlay(eng::Scene& s) {
        camera = s.CreateObject("Main Camera")->AddComponent<eng::Camera>();
        cameraFollow = camera->gameObject().AddComponent<tg::OrthoCameraSmoothFollow>();
        // The "Grid" object with the map, its sound source and the controller.
        eng::GameObject* grid = s.CreateObject("Grid");
        map = grid->AddComponent<eng::TileMap>();
        grid->AddComponent<eng::AudioSource>();
        gc = grid->AddComponent<tg::GameController>();
        PrepareContext();
        gc->UseContext(context);
        cave = &gc->GetCave();
        cave->SetTileMap(map);
        PrepareCave(s);
        context.SetAnalytics(&analytics);
        context.SetAds(withAds ? &ads : nullptr);
        context.SetScenes(&scenes);
        gc->Run().TimerAlarmSfx = eng::AudioClips::Get("timer_alarm");
        eng::GameObject* arrow = s.CreateObject("ExitArrow");
        exitArrow = arrow->AddComponent<tg::OffscreenTarget2DArrow>();
        s.CreateObject("ExitArrow sprite", &arrow->transform())->AddComponent<eng::SpriteRenderer>();

        eng::GameObject* hud = s.CreateObject("HudGroup");
        diamonds = MakeLabel(s, hud, "DiamondsCollectedText");
        lives = MakeLabel(s, hud, "LivesText");
        timer = MakeLabel(s, hud, "TimerText");
        tg::PlayHudWidgets& w = gc->Hud().Widgets;
        w.DiamondsCollectedText = diamonds.text;
        w.LivesText = lives.text;
        w.TimerText = timer.text;
        w.TryAgainButton = MakeButton(s, hud, "TryAgainButton");
        w.ContinueButton = MakeButton(s, hud, "ContinueButton");
        w.ContinueButtonText =
            s.CreateObject("ContinueButtonText", &w.ContinueButton->transform())->AddComponent<eng::ui::Text>();
        w.RewardedVideoExtraLifeButton = MakeButton(s, hud, "RewardedVideoExtraLifeButton");
        w.PauseButton = MakeButton(s, hud, "PauseButton");
        s.CreateObject("PauseButton icon", &w.PauseButton->transform())->AddComponent<eng::ui::Image>();
        gc->Hud().PauseGameIcon = "pause";
        gc->Hud().UnpauseGameIcon = "unpause";
        w.GameOverDisplay = s.CreateObject("GameOverDisplay", &hud->transform());
        w.LevelWonDisplay = s.CreateObject("LevelWonDisplay", &hud->transform());
        w.PerfectWinDisplay = s.CreateObject("PerfectWinDisplay", &hud->transform());
        w.GamePausedDisplay = s.CreateObject("GamePausedDisplay", &hud->transform());

        // The on-screen controls the HUD colours as the hero takes its orders.
        w.InputJoystick = s.CreateObject("joystick", &hud->transform())->AddComponent<eng::ui::Joystick>();
        eng::Transform* stick = &w.InputJoystick->transform();
        w.LeftIndicator = s.CreateObject("left button", stick)->AddComponent<eng::ui::Image>();
        w.RightIndicator = s.CreateObject("right button", stick)->AddComponent<eng::ui::Image>();
        w.UpIndicator = s.CreateObject("up button", stick)->AddComponent<eng::ui::Image>();
        w.DownIndicator = s.CreateObject("down button", stick)->AddComponent<eng::ui::Image>();
        w.ActionButton = s.CreateObject("action button", &hud->transform())->AddComponent<eng::ui::Image>();
        eng::GameObject* item = s.CreateObject("item button", &hud->transform());
        w.ItemButton = item->AddComponent<eng::ui::Image>();
        w.ItemButtonSprite = s.CreateObject("item button sprite", &item->transform())->AddComponent<eng::ui::Image>();
        w.ItemButtonText = s.CreateObject("item button text", &item->transform())->AddComponent<eng::ui::Text>();
        w.ItemButtonCounter = s.CreateObject("item button counter", &item->transform())->AddComponent<eng::ui::Text>();
    }
    static Label MakeLabel(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
        eng::GameObject* bg = s.CreateObject(name + "Bg", &parent->transform());
        Label l;
        l.background = bg->AddComponent<eng::ui::Image>();
        l.text = s.CreateObject(name, &bg->transform())->AddComponent<eng::ui::Text>();
        return l;
    }
    static eng::ui::Button* MakeButton(eng::Scene& s, eng::GameObject* parent, const std::string& name) {
        eng::GameObject* o = s.CreateObject(name, &parent->transform());
        o->AddComponent<eng::ui::Image>();
        return o->AddComponent<eng::ui::Button>();
    }

    // Steps until the hero takes orders (limbo and grow-in over); false if it never does.
    bool StepUntilPlaying(int maxSteps = 400) {
        // The state is tested before each step, so a hero already playing costs no step, and the
        // check after the loop covers the last step taken. The hero is looked up anew each time
        // because it may be null.
        for (int i = 0; i < maxSteps; ++i) {
            if (Hero() && Hero()->State() == tg::HeroState::PLAYING) return true;
            Step();
        }
        return Hero() && Hero()->State() == tg::HeroState::PLAYING;
    }
    // Holds exactly these keys from now on.
    static void Hold(std::initializer_list<eng::Key> keys) {
        // Sets all six keys, pressed if listed and released if not, so Hold({}) lets go of
        // everything. A key outside this list is ignored even when passed.
        for (eng::Key k : {eng::Key::Left, eng::Key::Right, eng::Key::Up, eng::Key::Down, eng::Key::Space, eng::Key::X})
            eng::Input::SetKey(k, std::find(keys.begin(), keys.end(), k) != keys.end());
    }
    // The player's first order, given in place against a wall: the cave and the timer start.
    void FirstOrderAgainst(eng::Key wallSide) {
        // The key is down for exactly one step. Without the release it would stay held, and the
        // hero would keep receiving the order in later steps.
        Hold({wallSide});
        Step();
        Hold({});
    }

    tg::Hero* Hero() const { return gc ? gc->Run().GetHero() : nullptr; }
    // The parts of the screen built last.
    tg::LevelRun& Run() const { return gc->Run(); }
    tg::PlayHud& Hud() const { return gc->Hud(); }
    tg::PlayHudWidgets& W() const { return gc->Hud().Widgets; }
    bool Shown(const eng::Component* c) const { return c && c->gameObject().ActiveSelf(); }
    bool Shown(const eng::GameObject* o) const { return o && o->ActiveSelf(); }

    tg::GameController* gc = nullptr;
    bool withAds = false;
    RecordingAnalytics analytics;
    FakeAds ads;
    RecordingScenes scenes;
    tg::OrthoCameraSmoothFollow* cameraFollow = nullptr;
    tg::OffscreenTarget2DArrow* exitArrow = nullptr;
    Label diamonds, lives, timer;
};

}  // namespace tgtest
