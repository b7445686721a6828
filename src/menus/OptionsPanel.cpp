/*
 * Keeps the option controls and the options in memory in step, in both directions. RefreshGUI
 * carries the values into the controls with _ignoreChangeEvents raised, and the handlers carry a
 * moved control back through FromSlider or FromToggle, which write the option first and then raise
 * its event, if it has one. Volumes take a path of their own: they are applied to the sound
 * directly and followed by a rate-limited preview. Storage is touched only on showing, on OK and
 * on Defaults, so anything else lives in the OptionValues that _options points at.
 */
#include "menus/OptionsPanel.h"

#include "engine/GameObject.h"
#include "engine/Music.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "levels/GameOptions.h"

namespace tg {

namespace {

void SetRange(eng::ui::Slider* slider, float min, float max, float value) {
    if (!slider) return;
    // Limits first, so that the new value is not set against the limits left from before.
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValue(value);
}

void SetOn(eng::ui::Toggle* toggle, bool on) {
    if (toggle) toggle->SetIsOn(on);
}

}  // namespace

// Starts on the program-wide options; UseOptions has to come before the panel is shown for the
// stored values to be loaded into another set.
OptionsPanel::OptionsPanel() : _options(&GameOptions::Current) {}

void OptionsPanel::OnEnable() {
    GameOptions::Load(*_options);
    GameOptions::ApplySoundVolumes(*_options);  // a volume moved but never saved is gone
    RefreshGUI();
}

void OptionsPanel::RefreshGUI() {
    using G = GameOptions;
    const OptionValues& o = *_options;
    // Setting a control can call its value-changed handler. With the flag up the handlers return
    // at once; without it, a slider whose limits are still being set could write a passing value
    // over the option.
    _ignoreChangeEvents = true;
    SetRange(VolumeSlider, G::SFXVOLUME_MIN, G::SFXVOLUME_MAX, o.SfxVolume);
    SetRange(MusicVolumeSlider, G::MUSICVOLUME_MIN, G::MUSICVOLUME_MAX, o.MusicVolume);
    SetRange(ZoomSlider, G::ZOOM_MIN, G::ZOOM_MAX, o.Zoom);
    SetRange(HudSlider, G::HUDSCALE_MIN, G::HUDSCALE_MAX, o.HudScale);
    SetRange(InputSensitivitySlider, G::INPUTSENSITIVITY_MIN, G::INPUTSENSITIVITY_MAX, o.InputSensitivity);
    SetRange(InputPositioningSlider, G::INPUTPOSITIONING_MIN, G::INPUTPOSITIONING_MAX, o.InputPositioning);
    SetRange(InputScaleSlider, G::INPUTSCALE_MIN, G::INPUTSCALE_MAX, o.InputScale);
    SetOn(InputLeftHandedToggle, o.InputLeftHanded);
    SetOn(ReduceBatteryUsageToggle, o.ReduceBateryUsage);
    SetOn(ShowFpsToggle, o.ShowFPS);
    MarkOnScreenControls();
    SetOn(KeepCaveInViewToggle, o.KeepCaveInView);
    _ignoreChangeEvents = false;
}

void OptionsPanel::MarkOnScreenControls() {
    // In the order of OnScreenControlsButtons, since one index serves both arrays.
    const float modes[] = {GameOptions::ONSCREENCONTROLS_AUTO, GameOptions::ONSCREENCONTROLS_ALWAYS,
                           GameOptions::ONSCREENCONTROLS_NEVER};
    // A stored value that is none of them reads as auto, and is shown so.
    const bool known = _options->OnScreenControls == modes[1] || _options->OnScreenControls == modes[2];
    for (size_t i = 0; i < OnScreenControlsButtons.size(); ++i) {
        eng::ui::Button* b = OnScreenControlsButtons[i];
        if (!b) continue;
        // An unknown stored value marks button 0, auto, but the option itself is left as it is.
        const bool chosen = known ? _options->OnScreenControls == modes[i] : i == 0;
        // Both colours are set, so the mark does not vanish while the button is highlighted.
        b->colors.normalColor = b->colors.highlightedColor = chosen ? ChosenColor : eng::Color::White();
    }
}

// Raises no event, as the option is read every frame; the buttons are repainted here because no
// control holds the choice by itself.
void OptionsPanel::OnOnScreenControls(float mode) {
    if (_ignoreChangeEvents) return;
    _options->OnScreenControls = mode;
    MarkOnScreenControls();
}

// The option is written before the event goes out, so a listener that reads the options finds the
// new value. A null handler stands for an option without an event.
void OptionsPanel::FromSlider(const eng::ui::Slider* slider, float& option, const OptionChangedHandler* changed) {
    if (_ignoreChangeEvents || !slider) return;
    option = slider->Value();
    if (changed) changed->Invoke();
}

void OptionsPanel::FromToggle(const eng::ui::Toggle* toggle, bool& option, const OptionChangedHandler* changed) {
    if (_ignoreChangeEvents || !toggle) return;
    option = toggle->IsOn();
    if (changed) changed->Invoke();
}

// Both volume sliders share _lastPreview, so going from one to the other within the interval stays
// silent too. After a sound at 10.0 s, a move at 10.2 is silent and one at 10.4 plays. Unscaled
// time keeps this working while the game's time is stopped, and the far negative start value lets
// the first preview through.
void OptionsPanel::Preview(const eng::ClipPtr& clip) {
    // One short sound for a drag, not one for every step of it.
    if (!clip || eng::Time::unscaledTime - _lastPreview < kPreviewEverySeconds) return;
    _lastPreview = eng::Time::unscaledTime;
    eng::Audio::PlayInterface(clip);
}

void OptionsPanel::OnVolumeSlider() {
    // FromSlider checks the flag as well, but that would only skip the write: the volumes would
    // still be applied and a preview played on every refresh.
    if (_ignoreChangeEvents) return;
    FromSlider(VolumeSlider, _options->SfxVolume, nullptr);
    // Applied before the preview, so that the sound is heard at the volume just chosen.
    GameOptions::ApplySoundVolumes(*_options);
    Preview(PreviewSfx);
}

void OptionsPanel::OnMusicVolumeSlider() {
    if (_ignoreChangeEvents) return;
    FromSlider(MusicVolumeSlider, _options->MusicVolume, nullptr);
    GameOptions::ApplySoundVolumes(*_options);
    if (!eng::Music::IsAudible()) Preview(PreviewMusic);  // music playing is its own preview
}
void OptionsPanel::OnZoomSlider() { FromSlider(ZoomSlider, _options->Zoom, &OnZoomChanged); }
void OptionsPanel::OnHudSlider() { FromSlider(HudSlider, _options->HudScale, &OnHudScaleChanged); }
// Raises no event: the new value is only written to the options.
void OptionsPanel::OnInputSensitivitySlider() {
    FromSlider(InputSensitivitySlider, _options->InputSensitivity, nullptr);
}
void OptionsPanel::OnInputPositioningSlider() {
    FromSlider(InputPositioningSlider, _options->InputPositioning, &OnInputPositioningChanged);
}
void OptionsPanel::OnInputScaleSlider() { FromSlider(InputScaleSlider, _options->InputScale, &OnInputScaleChanged); }
void OptionsPanel::OnInputLeftHanded() {
    FromToggle(InputLeftHandedToggle, _options->InputLeftHanded, &OnInputLeftHandedChanged);
}
void OptionsPanel::OnReduceBatteryUsage() {
    FromToggle(ReduceBatteryUsageToggle, _options->ReduceBateryUsage, &OnReduceBatteryUsageChanged);
}
void OptionsPanel::OnShowFPS() { FromToggle(ShowFpsToggle, _options->ShowFPS, &OnShowFpsChanged); }
void OptionsPanel::OnKeepCaveInView() { FromToggle(KeepCaveInViewToggle, _options->KeepCaveInView, nullptr); }

void OptionsPanel::OnOKClicked() {
    // Saved before hiding, because the next showing loads the stored options over those in memory.
    GameOptions::Save(*_options);
    gameObject().SetActive(false);
}

void OptionsPanel::OnDefaultsClicked() {
    GameOptions::ResetToDefaults(*_options);
    GameOptions::Save(*_options);
    // The volumes have no event in the list below, so they are applied by hand.
    GameOptions::ApplySoundVolumes(*_options);
    RefreshGUI();
    // RefreshGUI kept the handlers quiet, so the events are raised here, once all options and
    // controls hold their defaults. The list holds pointers so that the panel's own events are
    // invoked and not copies of them.
    for (const OptionChangedHandler* e :
         {&OnZoomChanged, &OnHudScaleChanged, &OnInputScaleChanged, &OnInputPositioningChanged,
          &OnInputLeftHandedChanged, &OnReduceBatteryUsageChanged, &OnShowFpsChanged})
        e->Invoke();
}

}  // namespace tg
