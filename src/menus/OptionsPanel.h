#pragma once
// The options panel, over the main menu and over the play screen: six sliders and three
// toggles write the player's options into memory as they move, and raise the change event
// of the option (the play screen applies it at once); OK saves them, Defaults resets and
// saves them and raises all seven events. Each time it is shown it reads the stored options
// again, so a change that was never saved is gone.
#include "engine/Component.h"
#include "play/OptionEvents.h"

namespace eng::ui {
class Slider;
class Toggle;
}  // namespace eng::ui

namespace tg {

struct OptionValues;

class OptionsPanel : public eng::Component, public OptionEvents {
public:
    OptionsPanel();

    eng::ui::Slider* VolumeSlider = nullptr;
    eng::ui::Slider* ZoomSlider = nullptr;
    eng::ui::Slider* HudSlider = nullptr;
    eng::ui::Slider* InputSensitivitySlider = nullptr;
    eng::ui::Slider* InputScaleSlider = nullptr;
    eng::ui::Slider* InputPositioningSlider = nullptr;
    eng::ui::Toggle* InputLeftHandedToggle = nullptr;
    eng::ui::Toggle* ReduceBatteryUsageToggle = nullptr;
    eng::ui::Toggle* ShowFpsToggle = nullptr;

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
    void OnZoomSlider();
    void OnHudSlider();
    void OnInputSensitivitySlider();
    void OnInputPositioningSlider();
    void OnInputScaleSlider();
    void OnInputLeftHanded();
    void OnReduceBatteryUsage();
    void OnShowFPS();

    // Saves the options and hides the panel.
    void OnOKClicked();
    // Resets the options to their defaults and saves them, shows them, raises all seven
    // events in order; the panel stays open.
    void OnDefaultsClicked();

private:
    void FromSlider(const eng::ui::Slider* slider, float& option, const OptionChangedHandler* changed);
    void FromToggle(const eng::ui::Toggle* toggle, bool& option, const OptionChangedHandler& changed);

    OptionValues* _options;
    bool _ignoreChangeEvents = false;
};

}  // namespace tg
