// The play screen's keys and end-of-run buttons as the game wires them: P and a pad's Start
// pause and resume, R and the try-again button play the level again after a death, Enter
// and the continue button go on to the stop after the last life.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "ads/GoogleAdController.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "levels/GameOptions.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "scenes/GameSceneRegistry.h"
#include "support/RecordingAnalyticsClient.h"
#include "world/WorldTypes.h"

namespace {

using eng::Input;
using eng::Key;
using eng::PadButton;
using tg::GameController;
using tg::GameScenes;

// Runs the game's registered scenes in a real engine on the headless platform, one frame at a
// time. Play stores a small walled level in PlayState::Current and loads the play screen; a test
// then sets key state or presses a button and runs frames so that the screen can answer. The play
// state, options, input, analytics and ad controller are program-wide, so SetUp and TearDown put
// them back around each test. Controller and Screen look into the active scene on each call,
// because loading a scene replaces its objects.
class PlayKeysTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::AudioClips::Clear();
        eng::Prefs::CloseForTests();
        tg::GameOptions::ResetToDefaults();
        // A fixed seed makes random choices come out the same on each run.
        tg::GameContext::Program().Seed().UseFixed(3);
        tg::GoogleAdController::ResetForNewLaunch();
        tgtest::MakeAnalyticsReady(analytics);
        platform = std::make_unique<eng::HeadlessPlatform>();
        engine = std::make_unique<eng::Engine>(platform.get());
        tg::RegisterGameScenes(*engine, tg::GameContext::Program());
    }
    void TearDown() override {
        // The engine goes before the shared state is reset, so its scenes are taken down while
        // what they use is still in place.
        engine.reset();
        Input::Reset();
        tg::GoogleAdController::ResetForNewLaunch();
        tgtest::ForgetAnalytics();
        tg::PlayState::Current = tg::PlayState{};
        tg::GameOptions::ResetToDefaults();
    }
    // The state is stored before the load so that the new screen finds it, and the frame
    // afterwards brings the screen up before a test asks for its controller. With 3 lives one
    // death leaves a retry; with 1 it ends the run.
    void Play(int lives) {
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
    GameController* Controller() const { return engine->ActiveScene().FindObjectOfType<GameController>(); }
    std::string Screen() const { return engine->ActiveScene().Name(); }
    int Reports(const std::string& name) const {
        // Held in a local so that begin and end belong to one list.
        const auto names = analytics.Names();
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
    // A key or a pad button pressed for a frame and let go.
    static std::function<void(bool)> KeyPress(Key key) {
        return [key](bool down) { Input::SetKey(key, down); };
    }
    static std::function<void(bool)> PadPress(PadButton button) {
        return [button](bool down) { Input::SetPadButton(button, down); };
    }
    // Takes two frames: one sees the press and the next sees it let go. Without the second,
    // another Tap of the same key would look like a key still held and not like a new press.
    void Tap(const std::function<void(bool)>& press) {
        press(true);
        Frames(1);
        press(false);
        Frames(1);
    }

    tgtest::RecordingAnalyticsClient analytics;
    std::unique_ptr<eng::HeadlessPlatform> platform;
    // Holds a raw pointer to platform, so it is declared after it and is destroyed first.
    std::unique_ptr<eng::Engine> engine;
};

TEST_F(PlayKeysTest, PAndAPadsStartPauseAndResume) {
    struct Case {
        const char* name;
        std::function<void(bool)> press;
    } cases[] = {{"P", KeyPress(Key::P)}, {"pad Start", PadPress(PadButton::Start)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Play(3);
        // Fetched after Play in each round, since the controller of the round before went with its
        // scene.
        GameController* gc = Controller();
        ASSERT_TRUE(gc);
        ASSERT_FALSE(gc->IsPaused());
        Tap(c.press);
        EXPECT_TRUE(gc->IsPaused());
        EXPECT_TRUE(gc->Hud().Widgets.GamePausedDisplay->ActiveSelf());
        Tap(c.press);
        EXPECT_FALSE(gc->IsPaused());
        EXPECT_FALSE(gc->Hud().Widgets.GamePausedDisplay->ActiveSelf());
    }
}

TEST_F(PlayKeysTest, AfterADeathRAndTryAgainPlayAgainAndAfterTheLastEnterAndContinueGoOn) {
    struct Case {
        const char* name;
        int lives;
        bool useKey;
        const char* next;  // the screen the end of the run leads to
        int retries;
    } cases[] = {
        {"R", 3, true, GameScenes::PLAY, 1},
        {"try again", 3, false, GameScenes::PLAY, 1},
        {"Enter", 1, true, GameScenes::INTERSTITIAL_AD, 0},
        {"continue", 1, false, GameScenes::INTERSTITIAL_AD, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The analytics client keeps its reports across the cases, so each case compares with the
        // counts before it. The second case, for instance, starts with one retry already reported
        // and must end with two.
        const int retries = Reports("e_p_retry"), gameOvers = Reports("e_p_game_over");
        Play(c.lives);
        GameController* gc = Controller();
        ASSERT_TRUE(gc);
        const auto firstScreen = gc->gameObject().Id();
        // Tells the run of the death directly, so the test does not depend on how the level moves.
        gc->Run().OnHeroDead(tg::EntityDeath::CRUSHED);
        Frames(1);
        const bool gameOver = c.lives == 1;
        eng::ui::Button* shown = gameOver ? gc->Hud().Widgets.ContinueButton : gc->Hud().Widgets.TryAgainButton;
        eng::ui::Button* hidden = gameOver ? gc->Hud().Widgets.TryAgainButton : gc->Hud().Widgets.ContinueButton;
        ASSERT_TRUE(shown->IsActiveAndEnabled());
        ASSERT_FALSE(hidden->IsActiveAndEnabled());
        // R does nothing while its button is away. (Enter presses the focused button, which
        // after a death is TRY AGAIN itself.)
        if (gameOver) {
            Tap(KeyPress(Key::R));
            ASSERT_EQ(Screen(), GameScenes::PLAY);
            // The screen's name would also be PLAY after a restart; the same object id shows that
            // R did not load the level again.
            ASSERT_EQ(Controller()->gameObject().Id(), firstScreen);
        }

        const Key key = gameOver ? Key::Enter : Key::R;
        if (c.useKey) Input::SetKey(key, true);
        if (!c.useKey) shown->Press();
        Frames(1);  // read before the stop goes on, in the frame after
        // Let go before the next case, which would otherwise begin with the key held. In the
        // button cases it was never down and this changes nothing.
        Input::SetKey(key, false);
        EXPECT_EQ(Screen(), c.next);
        EXPECT_EQ(Reports("e_p_retry") - retries, c.retries);
        if (!gameOver) {
            ASSERT_TRUE(Controller());
            EXPECT_NE(Controller()->gameObject().Id(), firstScreen) << "the level started again";
            // The run began with 3 lives and the death took one, so the retry carries on with 2.
            EXPECT_EQ(tg::PlayState::Current.Lives, 2);
        } else {
            EXPECT_EQ(Reports("e_p_game_over") - gameOvers, 1);
        }
        engine->LoadScene(GameScenes::PLAY);  // leaves the stop before it goes on
        Frames(1);
    }
}

}  // namespace
