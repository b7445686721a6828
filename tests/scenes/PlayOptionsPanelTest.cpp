// The options panel over the play screen as the game builds it: the options button pauses
// the game and shows the panel, the panel's changes reach the screen while they are made
// (from the screen's first activation), OK leaves the game paused, and back closes the
// panel before it pauses or unpauses anything.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "levels/GameOptions.h"
#include "levels/GameScenes.h"
#include "levels/PlayState.h"
#include "menus/OptionsPanel.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "presentation/FPSMonitor.h"
#include "presentation/OrthoCameraScaler.h"
#include "scenes/GameSceneRegistry.h"
#include "support/RecordingAnalyticsClient.h"

namespace {

using tg::GameController;
using tg::OptionsPanel;

// Loads the play screen in SetUp and keeps its controller and options panel, then works the
// panel's widgets as a player would. Slider and toggle changes are checked with no frame run
// between, so they have to travel from the widget through the panel's change events to the HUD,
// camera or FPS display within the call itself. Pausing belongs to the controller and visibility
// to the panel, and the tests check the two apart. The stored options outlive a screen, so they
// are put back to defaults around each test.
class PlayOptionsPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::AudioClips::Clear();
        eng::Prefs::CloseForTests();
        tg::GameOptions::ResetToDefaults();
        tg::GameContext::Program().Seed().UseFixed(3);
        tgtest::MakeAnalyticsReady(analytics);
        platform = std::make_unique<eng::HeadlessPlatform>();
        engine = std::make_unique<eng::Engine>(platform.get());
        tg::RegisterGameScenes(*engine, tg::GameContext::Program());
        tg::PlayState state;
        state.Mode = tg::PlayMode::USER_LEVEL;
        state.Lines = {"#####", "#@*&#", "#####"};
        state.Timer = 120;
        state.Lives = 3;
        state.IsFirstTry = true;
        tg::PlayState::Current = state;
        engine->LoadScene(tg::GameScenes::PLAY);
        Frames(1);
        gc = engine->ActiveScene().FindObjectOfType<GameController>();
        // The true widens the search to inactive objects: the panel is hidden when the screen
        // starts and a plain search would miss it.
        panel = engine->ActiveScene().FindObjectOfType<OptionsPanel>(true);
    }
    void TearDown() override {
        engine.reset();
        eng::Input::Reset();
        tgtest::ForgetAnalytics();
        tg::PlayState::Current = tg::PlayState{};
        tg::GameOptions::ResetToDefaults();
    }
    void Frames(int n) { platform->RunFrames(*engine, n); }
    // Escape is held for one frame and up for the next, so each call counts as a separate press of
    // back.
    void Back() {
        eng::Input::SetKey(eng::Key::Escape, true);
        Frames(1);
        eng::Input::SetKey(eng::Key::Escape, false);
        Frames(1);
    }
    eng::ui::Button* OptionsButton() const {
        return engine->ActiveScene().Find("OptionsButton")->GetComponent<eng::ui::Button>();
    }
    eng::ui::Button* OkButton() const {
        // Looks among inactive objects too, since the button sits in a panel that may be hidden.
        return engine->ActiveScene().Find("OkButton", true)->GetComponent<eng::ui::Button>();
    }

    tgtest::RecordingAnalyticsClient analytics;
    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
    // Both pointers belong to the active scene. A test that loads a scene again has to fetch them
    // anew before using them.
    GameController* gc = nullptr;
    OptionsPanel* panel = nullptr;
};

TEST_F(PlayOptionsPanelTest, OpeningPausesTheChangesApplyAtOnceAndTheGameStaysPausedAfterOk) {
    ASSERT_TRUE(gc);
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->gameObject().ActiveSelf()) << "hidden when the screen starts";
    OptionsButton()->Press();
    EXPECT_TRUE(gc->IsPaused());
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    EXPECT_TRUE(gc->Hud().Widgets.GamePausedDisplay->ActiveSelf());
    const auto names = analytics.Names();
    EXPECT_NE(std::find(names.begin(), names.end(), "e_show_options"), names.end());

    auto* scaler = engine->ActiveScene().FindObjectOfType<tg::OrthoCameraScaler>();
    // Searched with inactive ones included, so it is found whether or not the display is on at the
    // start.
    auto* fps = engine->ActiveScene().FindObjectOfType<tg::FPSMonitor>(true);
    panel->ZoomSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(scaler->Zoom(), 0.5f) << "the zoom follows the slider";
    panel->HudSlider->SetValue(0.9f);
    EXPECT_FLOAT_EQ(gc->Hud().Widgets.HudGroup->transform().localScale.x, 0.9f);
    // No smaller than leaves its 64-unit buttons 48 dp wide: 48 pixels at 160 dpi.
    panel->HudSlider->SetValue(0.5f);
    // At a scale of 0.5 a 64-unit button would be 32 pixels wide; 48 / 64 = 0.75 is the least
    // scale that keeps it at 48, so the HUD stops there.
    EXPECT_FLOAT_EQ(gc->Hud().Widgets.HudGroup->transform().localScale.x, 0.75f);
    panel->InputScaleSlider->SetValue(2.f);
    EXPECT_FLOAT_EQ(gc->Hud().Widgets.InputButtonsGroup->transform().localScale.x, 2.f);
    panel->InputLeftHandedToggle->SetIsOn(true);
    EXPECT_EQ(gc->Hud().Widgets.InputButtonsGroup->anchorMin, (eng::Vec2{0, 0}))
        << "the buttons move to the left corner";
    panel->ShowFpsToggle->SetIsOn(true);
    EXPECT_TRUE(fps->enabled());

    OkButton()->Press();
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    EXPECT_TRUE(gc->IsPaused()) << "the player resumes with the pause button";
    // A few more frames show that nothing resumes the game late, after the panel has gone.
    Frames(3);
    EXPECT_TRUE(gc->IsPaused());
}

TEST_F(PlayOptionsPanelTest, ALevelStartsWithTheOptionsAsTheyAreStored) {
    // Held against the same limit as the slider: 64 * 0.8 = 51.2 pixels is over 48, so the stored
    // value arrives unchanged.
    tg::GameOptions::HudScale = 0.8f;  // above the least size a fingertip takes
    tg::GameOptions::InputScale = 1.5f;
    tg::GameOptions::Zoom = 0.4f;
    tg::GameOptions::InputLeftHanded = true;
    tg::GameOptions::ShowFPS = true;
    // SetUp's screen came up with the defaults before these values were written, so a new one is
    // loaded to read them at its start. No slider is touched here.
    engine->LoadScene(tg::GameScenes::PLAY);
    Frames(1);
    gc = engine->ActiveScene().FindObjectOfType<GameController>();
    ASSERT_TRUE(gc);
    EXPECT_FLOAT_EQ(gc->Hud().Widgets.HudGroup->transform().localScale.x, 0.8f);
    EXPECT_FLOAT_EQ(gc->Hud().Widgets.InputButtonsGroup->transform().localScale.x, 1.5f);
    EXPECT_EQ(gc->Hud().Widgets.InputButtonsGroup->anchorMin, (eng::Vec2{0, 0}))
        << "left-handed: the buttons at the left";
    EXPECT_FLOAT_EQ(engine->ActiveScene().FindObjectOfType<tg::OrthoCameraScaler>()->Zoom(), 0.4f);
    EXPECT_TRUE(engine->ActiveScene().FindObjectOfType<tg::FPSMonitor>(true)->enabled());
}

TEST_F(PlayOptionsPanelTest, BackClosesThePanelFirstThenPauses) {
    OptionsButton()->Press();
    // This first press is used up by closing the panel. With the panel gone, the next two presses
    // switch the pause off and then on again.
    Back();
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    EXPECT_TRUE(gc->IsPaused()) << "closing the panel does not unpause";
    Back();
    EXPECT_FALSE(gc->IsPaused());
    Back();
    EXPECT_TRUE(gc->IsPaused());
}

TEST_F(PlayOptionsPanelTest, TheScreenStopsListeningWhenItGoes) {
    EXPECT_TRUE(panel->OnZoomChanged.HasListeners());
    EXPECT_TRUE(panel->OnShowFpsChanged.HasListeners());
    // No frame runs before the checks, so the listeners must be gone when Destroy returns. From
    // here on gc points to a destroyed object and must not be used; the panel is on an object of
    // its own and stays usable.
    eng::GameObject::Destroy(&gc->gameObject());
    // Pointers to the panel's own events, so the loop looks at the originals and not at copies. An
    // event added to the panel with a listener on this screen belongs in this list too.
    for (const tg::OptionChangedHandler* e :
         {&panel->OnZoomChanged, &panel->OnHudScaleChanged, &panel->OnInputScaleChanged,
          &panel->OnInputPositioningChanged, &panel->OnInputLeftHandedChanged, &panel->OnReduceBatteryUsageChanged,
          &panel->OnShowFpsChanged})
        EXPECT_FALSE(e->HasListeners());
    panel->gameObject().SetActive(true);
    panel->OnDefaultsClicked();  // nobody left to apply them: nothing happens
}

}  // namespace
