#pragma once
// The options panel, over the main menu and over the play screen: seven sliders, four
// toggles and the three choices of the on-screen controls write the player's options into
// memory as they move, and raise the change event
// of the option (the play screen applies it at once); OK saves them, Defaults resets and
// saves them and raises all seven events. Each time it is shown it reads the stored options
// again, so a change that was never saved is gone. The two volumes reach every sound
// playing at once, and moving either plays a short sound to hear it by.
#include <array>

#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "play/OptionEvents.h"

namespace eng::ui {
class Button;
class Slider;
class Toggle;
}  // namespace eng::ui

namespace tg {

struct OptionValues;

class OptionsPanel : public eng::Component, public OptionEvents {
public:
    OptionsPanel();

    eng::ui::Slider* VolumeSlider = nullptr;
    eng::ui::Slider* MusicVolumeSlider = nullptr;
    eng::ui::Slider* ZoomSlider = nullptr;
    eng::ui::Slider* HudSlider = nullptr;
    eng::ui::Slider* InputSensitivitySlider = nullptr;
    eng::ui::Slider* InputScaleSlider = nullptr;
    eng::ui::Slider* InputPositioningSlider = nullptr;
    eng::ui::Toggle* InputLeftHandedToggle = nullptr;
    eng::ui::Toggle* ReduceBatteryUsageToggle = nullptr;
    eng::ui::Toggle* ShowFpsToggle = nullptr;
    // AUTO, ALWAYS and NEVER of the on-screen controls, in that order; the chosen one is
    // marked (ChosenColor), the play screen reads the option every frame.
    std::array<eng::ui::Button*, 3> OnScreenControlsButtons{};
    eng::Color ChosenColor{1, 0.84f, 0.3f, 1};
    eng::ui::Toggle* KeepCaveInViewToggle = nullptr;  // read by the play camera every frame: no event
    // What a volume slider plays while it moves (the music's only while no music is heard).
    eng::ClipPtr PreviewSfx, PreviewMusic;
    static constexpr double kPreviewEverySeconds = 0.3;

    // The options the panel edits (the program's unless the screen gives its own).
    void UseOptions(OptionValues& options) { _options = &options; }
    OptionValues& Options() const { return *_options; }

    // Shown: the stored options, put into the controls.
    void OnEnable() override;
    // The current options into the controls, their ranges first; no option is written and no
    // event raised meanwhile.
    void RefreshGUI();

    // The controls' value-changed handlers.
    void OnVolumeSlider();
    void OnMusicVolumeSlider();
    void OnZoomSlider();
    void OnHudSlider();
    void OnInputSensitivitySlider();
    void OnInputPositioningSlider();
    void OnInputScaleSlider();
    void OnInputLeftHanded();
    void OnReduceBatteryUsage();
    void OnShowFPS();
    // One of GameOptions::ONSCREENCONTROLS_AUTO, _ALWAYS and _NEVER was chosen.
    void OnOnScreenControls(float mode);
    void OnKeepCaveInView();

    // Saves the options and hides the panel.
    void OnOKClicked();
    // Resets the options to their defaults and saves them, shows them, raises all seven
    // events in order; the panel stays open.
    void OnDefaultsClicked();

private:
    void FromSlider(const eng::ui::Slider* slider, float& option, const OptionChangedHandler* changed);
    void FromToggle(const eng::ui::Toggle* toggle, bool& option, const OptionChangedHandler* changed);
    void MarkOnScreenControls();
    void Preview(const eng::ClipPtr& clip);

    OptionValues* _options;
    bool _ignoreChangeEvents = false;
    double _lastPreview = -1e9;
};

}  // namespace tg
