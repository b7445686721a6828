// The options and about panels as the main menu builds them: the options read from storage
// each time the panel is shown, the controls write them into memory and raise their events,
// OK saves and Defaults resets and announces all seven, the volumes reach the mixer at once
// and are heard while they move; the about panel's comment on the total and the links it
// will hand to the system.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MenuTestEnv.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace {

using tg::AboutPanel;
using tg::AchievementFlavorText;
using tg::GameOptions;
using tg::OptionsPanel;

// The menu is opened once per test, and each raised event leaves its name in raised in the order
// it came, so a test can compare the whole sequence and not just a count. The panel is first shown
// by Show(), which lets a test prepare storage before that.
class OptionsPanelTest : public tgtest::MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        OpenMenu();
        panel = menu.options.panel;
        // The order of this table has no bearing on the results: raised follows the order in which
        // the panel raises its events. The volumes, the sensitivity, the cave view and the
        // on-screen controls are absent, so changing them must leave raised as it was.
        const std::pair<const char*, tg::OptionChangedHandler*> events[] = {
            {"zoom", &panel->OnZoomChanged},
            {"hud", &panel->OnHudScaleChanged},
            {"input scale", &panel->OnInputScaleChanged},
            {"positioning", &panel->OnInputPositioningChanged},
            {"left-handed", &panel->OnInputLeftHandedChanged},
            {"battery", &panel->OnReduceBatteryUsageChanged},
            {"fps", &panel->OnShowFpsChanged},
        };
        // Each listener keeps its own copy of the name, since the loop's binding refers to the
        // local table, which is gone when SetUp returns.
        for (const auto& [name, event] : events)
            listeners.push_back(event->Subscribe([this, name = std::string(name)] { raised.push_back(name); }));
    }
    // Goes through the menu's button as a player would, not through SetActive(true). To show the
    // panel afresh without OK, a test first makes it inactive, so that the press opens it again.
    void Show() {
        menu.optionsButton->Press();
        Frames(1);
    }
    OptionsPanel* panel = nullptr;
    std::vector<std::string> raised;
    // Declared after raised, so it is destroyed before it: the subscriptions are gone before the
    // vector their callbacks write to.
    std::vector<eng::Subscription> listeners;
};

TEST_F(OptionsPanelTest, ShowingReadsTheStoredOptionsIntoTheControlsWithoutWritingOrRaisingAnything) {
    tg::OptionValues stored;
    // Starting from the defaults leaves just the fields set below different, so the volume and
    // left-handed checks further down also cover options that were stored untouched.
    GameOptions::ResetToDefaults(stored);
    stored.Zoom = 5;  // out of its range: the slider keeps it in, the option is left as stored
    stored.InputPositioning = 12;
    stored.ShowFPS = true;
    stored.KeepCaveInView = false;
    GameOptions::Save(stored);
    Show();
    ASSERT_TRUE(panel->gameObject().ActiveSelf());
    // The slider shows ZOOM_MAX while the option stays 5. If the limited value were written back,
    // merely looking at the panel would change the player's option.
    EXPECT_FLOAT_EQ(context.Options().Zoom, 5);
    EXPECT_FLOAT_EQ(panel->ZoomSlider->MinValue(), GameOptions::ZOOM_MIN);
    EXPECT_FLOAT_EQ(panel->ZoomSlider->MaxValue(), GameOptions::ZOOM_MAX);
    EXPECT_FLOAT_EQ(panel->ZoomSlider->Value(), GameOptions::ZOOM_MAX);
    EXPECT_FLOAT_EQ(panel->InputPositioningSlider->MaxValue(), GameOptions::INPUTPOSITIONING_MAX);
    EXPECT_FLOAT_EQ(panel->InputPositioningSlider->Value(), 12);
    EXPECT_FLOAT_EQ(panel->VolumeSlider->Value(), GameOptions::SFXVOLUME_DEFAULT);
    EXPECT_TRUE(panel->ShowFpsToggle->IsOn());
    EXPECT_FALSE(panel->KeepCaveInViewToggle->IsOn());
    EXPECT_FALSE(panel->InputLeftHandedToggle->IsOn());
    // Filling the controls moves them, and here the zoom slider even ends on another value than
    // the option. None of that may count as a change made by the player.
    EXPECT_TRUE(raised.empty());
    // A second refresh, called directly, meets the same mismatch between slider and option and
    // must again leave both the events and the 5 alone.
    panel->RefreshGUI();
    EXPECT_TRUE(raised.empty());
    EXPECT_FLOAT_EQ(context.Options().Zoom, 5);
}

TEST_F(OptionsPanelTest, ControlsWriteTheirOptionAndRaiseItsEventAndOnlyOkSaves) {
    Show();
    panel->ZoomSlider->SetValue(0.8f);
    panel->VolumeSlider->SetValue(0.2f);
    panel->InputSensitivitySlider->SetValue(0.3f);
    panel->InputLeftHandedToggle->SetIsOn(true);
    panel->HudSlider->SetValue(0.5f);
    panel->KeepCaveInViewToggle->SetIsOn(false);  // read by the camera every frame: no event
    // The list follows the order of the changes above, with "hud" last because its slider was
    // moved after the toggle. The volume and the sensitivity changed in between and add nothing.
    EXPECT_EQ(raised, (std::vector<std::string>{"zoom", "left-handed", "hud"}));
    EXPECT_FALSE(context.Options().KeepCaveInView);
    EXPECT_FLOAT_EQ(context.Options().Zoom, 0.8f);
    EXPECT_FLOAT_EQ(context.Options().SfxVolume, 0.2f);
    EXPECT_FLOAT_EQ(context.Options().InputSensitivity, 0.3f);
    EXPECT_TRUE(context.Options().InputLeftHanded);
    EXPECT_FALSE(eng::Prefs::HasKey("option_Zoom")) << "nothing is stored before OK";

    // Closed without OK and shown again: the stored values come back.
    panel->gameObject().SetActive(false);
    Show();
    // The 0.8 lived in memory alone. Showing reads storage again, which has no zoom yet, so the
    // default replaces it in the option as well as in the slider.
    EXPECT_FLOAT_EQ(context.Options().Zoom, GameOptions::ZOOM_DEFAULT);
    EXPECT_FLOAT_EQ(panel->ZoomSlider->Value(), GameOptions::ZOOM_DEFAULT);

    panel->ZoomSlider->SetValue(0.6f);
    menu.options.okButton->Press();
    EXPECT_FALSE(panel->gameObject().ActiveSelf());
    // The second argument is what a missing key gives. 0 differs from 0.6, so the check fails if
    // OK closed the panel without saving.
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("option_Zoom", 0), 0.6f);
    Show();
    EXPECT_FLOAT_EQ(panel->ZoomSlider->Value(), 0.6f);
}

TEST_F(OptionsPanelTest, DefaultsResetsAndSavesAndRaisesAllSevenInOrderAndStaysOpen) {
    Show();
    panel->ZoomSlider->SetValue(0.4f);
    panel->ShowFpsToggle->SetIsOn(true);
    panel->KeepCaveInViewToggle->SetIsOn(false);
    // The zoom and FPS changes above have already raised their events. Without this the list below
    // would begin with those two.
    raised.clear();
    menu.options.defaultsButton->Press();
    EXPECT_EQ(raised,
              (std::vector<std::string>{"zoom", "hud", "input scale", "positioning", "left-handed", "battery", "fps"}));
    EXPECT_TRUE(panel->gameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(panel->ZoomSlider->Value(), GameOptions::ZOOM_DEFAULT);
    EXPECT_FALSE(panel->ShowFpsToggle->IsOn());
    EXPECT_TRUE(panel->KeepCaveInViewToggle->IsOn());
    // OK was not pressed: Defaults has to write storage by itself.
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("option_Zoom", 0), GameOptions::ZOOM_DEFAULT);
    // The fallback of -1 tells a missing key from a stored false, which is 0. The key ends in a
    // small s, unlike the field, and has to stay so for values already stored to be found.
    EXPECT_EQ(eng::Prefs::GetInt("option_ShowFPs", -1), 0);

    // Even when nothing was changed, each is raised once.
    raised.clear();
    // All options are at their defaults by now, so the events can't depend on a value having
    // changed.
    menu.options.defaultsButton->Press();
    EXPECT_EQ(raised.size(), 7u);
}

// The on-screen controls' three choices: the one pressed is the option and is marked, OK
// stores it, Defaults brings auto back; a stored value that is none of them shows as auto.
TEST_F(OptionsPanelTest, TheOnScreenControlsChoiceIsMarkedStoredAndReset) {
    Show();
    const auto& buttons = panel->OnScreenControlsButtons;
    // Gives one flag per button, in the order auto, always, never. Comparing the whole list also
    // proves that the earlier choice lost its mark, not just that the new one gained it.
    auto marked = [&buttons, this] {
        std::vector<bool> out;
        for (const eng::ui::Button* b : buttons) out.push_back(b->colors.normalColor == panel->ChosenColor);
        return out;
    };
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    buttons[2]->Press();
    EXPECT_FLOAT_EQ(context.Options().OnScreenControls, GameOptions::ONSCREENCONTROLS_NEVER);
    EXPECT_EQ(marked(), (std::vector<bool>{false, false, true}));
    EXPECT_TRUE(raised.empty()) << "the play screen reads it every frame";
    buttons[1]->Press();
    menu.options.okButton->Press();
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("option_OnScreenControls", -1), GameOptions::ONSCREENCONTROLS_ALWAYS);
    Show();
    EXPECT_EQ(marked(), (std::vector<bool>{false, true, false}));
    menu.options.defaultsButton->Press();
    EXPECT_FLOAT_EQ(context.Options().OnScreenControls, GameOptions::ONSCREENCONTROLS_AUTO);
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    // Written straight to storage, past the panel. Defaults left the panel open, so it is closed
    // next for the following Show() to read the 7.
    eng::Prefs::SetFloat("option_OnScreenControls", 7);
    panel->gameObject().SetActive(false);
    Show();
    EXPECT_EQ(marked(), (std::vector<bool>{true, false, false}));
    // With the 7 still loaded, the answer follows the second argument both ways. The unknown value
    // thus behaves as auto and doesn't just look like it on the buttons.
    EXPECT_TRUE(GameOptions::ShowsOnScreenControls(context.Options(), true));
    EXPECT_FALSE(GameOptions::ShowsOnScreenControls(context.Options(), false));
}

TEST_F(OptionsPanelTest, BothVolumesReachTheMixerAtOnceAndAreHeardWhileTheyMove) {
    eng::Mixer& mixer = eng::Audio::GetMixer();
    // A running total since the test began: platform->sounds is not cleared between the checks, so
    // a count that stays at 1 means that no further preview was played.
    auto previews = [this](const char* clip) {
        size_t n = 0;
        for (const auto& s : platform->sounds) n += s.clip == clip;
        return n;
    };
    Show();
    EXPECT_FLOAT_EQ(mixer.BusVolume(eng::SoundBus::Effects), GameOptions::SFXVOLUME_DEFAULT);
    EXPECT_FLOAT_EQ(mixer.BusVolume(eng::SoundBus::Music), GameOptions::MUSICVOLUME_DEFAULT);
    EXPECT_FLOAT_EQ(panel->MusicVolumeSlider->MaxValue(), GameOptions::MUSICVOLUME_MAX);
    // Showing sets both volume sliders from storage, and that must not be heard as if they had
    // been dragged.
    EXPECT_EQ(previews("collect_diamond") + previews("music_preview"), 0u) << "showing the panel plays nothing";

    // A drag: many steps, one short sound for each slider, at the volume it now sets.
    for (float v : {0.3f, 0.32f, 0.35f}) panel->VolumeSlider->SetValue(v);
    // No frame runs between the two drags, so the effects preview has already used the one sound
    // allowed for this moment and the music slider stays silent.
    for (float v : {0.6f, 0.65f, 0.7f}) panel->MusicVolumeSlider->SetValue(v);
    // Holding back previews must not hold back values: the last step of each drag, 0.35 and 0.7,
    // is in the option and in the mixer.
    EXPECT_FLOAT_EQ(context.Options().SfxVolume, 0.35f);
    EXPECT_FLOAT_EQ(context.Options().MusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(mixer.BusVolume(eng::SoundBus::Effects), 0.35f);
    EXPECT_FLOAT_EQ(mixer.BusVolume(eng::SoundBus::Music), 0.7f);
    EXPECT_EQ(previews("collect_diamond"), 1u);
    EXPECT_EQ(previews("music_preview"), 0u) << "one preview for a moment of dragging, of either slider";
    Frames(30);  // later in the drag: heard again
    panel->MusicVolumeSlider->SetValue(0.75f);
    EXPECT_EQ(previews("music_preview"), 1u);
    EXPECT_FALSE(eng::Prefs::HasKey("option_MusicVolume")) << "nothing is stored before OK";

    // Shown again without OK: the stored volumes come back, to the mixer too.
    panel->gameObject().SetActive(false);
    Show();
    EXPECT_FLOAT_EQ(mixer.BusVolume(eng::SoundBus::Music), GameOptions::MUSICVOLUME_DEFAULT);
    panel->MusicVolumeSlider->SetValue(0.2f);
    menu.options.okButton->Press();
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("option_MusicVolume", -1), 0.2f);
    // OK saves the effects volume too. It is the default and not 0.35, because showing the panel
    // again threw the unsaved drag away.
    EXPECT_FLOAT_EQ(eng::Prefs::GetFloat("option_SfxVolume", -1), GameOptions::SFXVOLUME_DEFAULT) << "its key kept";
    Show();
    menu.options.defaultsButton->Press();
    EXPECT_FLOAT_EQ(mixer.BusVolume(eng::SoundBus::Music), GameOptions::MUSICVOLUME_DEFAULT);
    EXPECT_FLOAT_EQ(panel->MusicVolumeSlider->Value(), GameOptions::MUSICVOLUME_DEFAULT);
}

TEST(AboutPanelComments, TheFirstBoundThatHoldsTheTotalGivesTheComment) {
    // Its bound of 0 is never compared: a total of 1001 is above 0 and still gets this comment
    // once the list is exhausted.
    const AchievementFlavorText last{0, "last"};
    const std::vector<AchievementFlavorText> sorted{{10, "a"}, {100, "b"}, {1000, "c"}};
    struct Case {
        int total;
        const char* comment;
    } cases[] = {{0, "a"}, {10, "a"}, {11, "b"}, {100, "b"}, {1000, "c"}, {1001, "last"}, {-3, "a"}};
    // A bound includes its own value: 10 gives "a", while 11 passes the 10 and stops at 100 with
    // "b". A negative total is below the first bound and gets "a"; 1001 is above them all and gets
    // the last comment.
    for (const Case& c : cases) EXPECT_EQ(AboutPanel::CommentFor(c.total, sorted, last), c.comment) << c.total;
    // Tested in the list's order, whatever their bounds.
    EXPECT_EQ(AboutPanel::CommentFor(5, {{100, "b"}, {10, "a"}}, last), "b");
    EXPECT_EQ(AboutPanel::CommentFor(5, {}, last), "last");
}

TEST(AboutPanelLinks, OnlyWebAddressesAreHandedToTheSystem) {
    struct Case {
        const char* url;
        bool opened;
    } cases[] = {
        {"https://www.example.org/tumblegrot/", true},
        {"http://example.org/privacy.html?lang=en#top", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"https://user@example.org:8080/", true},
        {"http://[::1]:8080/", true},
        {"", false},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"https://?x=1", false},
        {"https://#top", false},
        {"https://user@/", false},
        {"http://:80/", false},
        {"http://[]/", false},
        {"http://[::1/", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"market://details?id=x", false},
        {"/usr/bin/calc", false},
        {"-https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\"; rm -rf ~", false},
        {"https://example.org/\nsecond line", false},
    };
    for (const Case& c : cases) EXPECT_EQ(AboutPanel::IsWebLink(c.url), c.opened) << c.url;
}

// No SetUp of its own: each test fills info and data first and then calls OpenMenu(), so that the
// panel is built from them.
class AboutPanelTest : public tgtest::MenuTest {};

TEST_F(AboutPanelTest, ShowingRefreshesTheTotalAndItsCommentAndTheButtonsOpenTheConfiguredLinks) {
    info.GameName = "Tumblegrot";
    info.Version = "version 9.9";
    info.Author = "someone";
    info.Link = "https://www.example.org/store";
    info.PrivacyPolicyDocURL = "ftp://www.example.org/privacy";
    data.DiamondsWonFlavors = {{0, "none yet"}, {50, "some"}};
    data.DiamondsWonFlavorsLastComment.Comment = "many";
    // 50 equals the second bound and so gives "some"; the 51 set later is above both bounds and
    // gives "many".
    eng::Prefs::SetInt("DiamondsWon", 50);
    OpenMenu();
    AboutPanel* about = menu.about.panel;
    menu.aboutButton->Press();
    Frames(1);
    EXPECT_EQ(about->Version->text, "version 9.9");
    EXPECT_EQ(about->Author->text, "someone");
    EXPECT_EQ(about->DataFolder->text, "data folder: " + eng::Files::UserDir());
    EXPECT_EQ(about->DiamondsWon->text, "50");
    EXPECT_EQ(about->DiamondsWonFlavorComment->text, "some");
    // Changed in memory and not in storage, so the next showing must take the current total. The
    // labels are then checked without a frame in between: the press itself has to refresh them.
    tg::GameAchievements::DiamondsWon = 51;
    menu.about.okButton->Press();
    menu.aboutButton->Press();
    EXPECT_EQ(about->DiamondsWon->text, "51");
    EXPECT_EQ(about->DiamondsWonFlavorComment->text, "many");

    menu.about.gamePageButton->Press();
    EXPECT_EQ(platform->openedUrls, std::vector<std::string>{"https://www.example.org/store"});
    eng::LogCapture log;
    menu.about.privacyButton->Press();
    // The list still holds the game page from before, so a size of 1 means that the ftp address
    // was not handed on.
    EXPECT_EQ(platform->openedUrls.size(), 1u) << "not a web address";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Warning, "only http and https links are opened"));

    // Without a list of comments the label keeps its text.
    about->DiamondsWonFlavors.reset();
    // A text found in neither the list nor the last comment, so any write to the label by
    // Refresh() would be noticed.
    about->DiamondsWonFlavorComment->text = "kept";
    about->Refresh();
    EXPECT_EQ(about->DiamondsWonFlavorComment->text, "kept");
}

TEST_F(AboutPanelTest, AGameWithoutAPageShowsNoButtonForIt) {
    info.Link = "";
    info.PrivacyPolicyDocURL = "https://www.example.org/privacy";
    OpenMenu();
    menu.aboutButton->Press();
    Frames(1);
    EXPECT_EQ(menu.about.gamePageButton, nullptr);
    // The null pointer alone would not rule out a button left in the scene, so the scene is
    // searched by name as well.
    EXPECT_EQ(engine->ActiveScene().Find("GamePageButton"), nullptr);
    // An assertion that ends the test, because the next line uses the pointer.
    ASSERT_NE(menu.about.privacyButton, nullptr);
    menu.about.privacyButton->Press();
    EXPECT_EQ(platform->openedUrls, std::vector<std::string>{"https://www.example.org/privacy"});
}

}  // namespace
