#include "scenes/OptionsPanelBuilder.h"

#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "levels/GameOptions.h"
#include "menus/OptionsPanel.h"
#include "ui/PanelKit.h"
#include "ui/ShapeLayout.h"
#include "ui/WidgetKit.h"

namespace tg {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::ui::RectTransform;
using eng::ui::TextAnchor;
using Place = ShapeLayout::Place;

constexpr Vec2 kWideBox{860, 700};
constexpr Vec2 kTallBox{300, 720};

// A slider under its caption: a track, the fill up to the value and a knob.
eng::ui::Slider* SliderRow(const PanelKit& kit, const char* name, const char* caption, eng::Transform* box, Place wide,
                           Place tall) {
    GameObject* row = kit.Placed(std::string(name) + "Row", box, wide, tall);
    GameObject* label = kit.ui.Node(std::string(name) + "Label", &row->transform(), {0.5f, 1}, {0, 0}, {0, 26});
    RectTransform::Of(*label)->SetAnchors({0, 1}, {1, 1});
    kit.Text(WidgetKit::Label(label, caption, 20, TextAnchor::MiddleLeft), 20, 17);

    GameObject* o = kit.ui.Node(name, &row->transform(), {0.5f, 0}, {0, 0}, {0, 30});
    RectTransform::Of(*o)->SetAnchors({0, 0}, {1, 0});
    WidgetKit::Picture(o, "", {1, 1, 1, 0});  // the whole row of the knob takes the pointer
    eng::ui::Slider* slider = WidgetKit::MakeSlider(o);
    // The track runs between the knob's two end positions, so the fill ends under the knob.
    GameObject* track = kit.ui.Stretched(std::string(name) + " track", &o->transform());
    RectTransform::Of(*track)->SetAnchors({0, 0.5f}, {1, 0.5f});
    RectTransform::Of(*track)->sizeDelta = {-28, 10};
    WidgetKit::Picture(track, "", {0.04f, 0.04f, 0.08f, 1}, false);
    GameObject* fill = kit.ui.Stretched(std::string(name) + " fill", &track->transform());
    WidgetKit::Picture(fill, "", {0.35f, 0.75f, 1, 1}, false);
    slider->fillRect = RectTransform::Of(*fill);
    GameObject* area = kit.ui.Stretched(std::string(name) + " area", &o->transform());
    RectTransform::Of(*area)->sizeDelta = {-28, 0};
    GameObject* knob = kit.ui.Node(std::string(name) + " knob", &area->transform(), {0, 0.5f}, {0, 0}, {30, 30});
    eng::ui::Image* knobImage = WidgetKit::Picture(knob, eng::SpriteRef("ui_slider_knob"));
    slider->handleRect = RectTransform::Of(*knob);
    slider->handleRect->pivot = {0.5f, 0.5f};  // centred on the value
    slider->targetGraphic = knobImage;
    return slider;
}

// An on/off switch with its caption beside it; the whole row takes the click.
eng::ui::Toggle* ToggleRow(const PanelKit& kit, const char* name, const char* caption, eng::Transform* box, Place wide,
                           Place tall, float tallFont = 17) {
    GameObject* o = kit.Placed(name, box, wide, tall);
    eng::ui::Toggle* toggle = WidgetKit::MakeToggle(o, WidgetKit::Picture(o, "", {1, 1, 1, 0}));
    GameObject* off = kit.ui.Node(std::string(name) + " box", &o->transform(), {0, 0.5f}, {0, 0}, {64, 32});
    WidgetKit::Picture(off, eng::SpriteRef("ui_toggle_off"), {1, 1, 1, 1}, false);
    GameObject* on = kit.ui.Stretched(std::string(name) + " check", &off->transform());
    toggle->graphic = WidgetKit::Picture(on, eng::SpriteRef("ui_toggle_on"), {1, 1, 1, 1}, false);
    GameObject* label = kit.ui.Stretched(std::string(name) + "Label", &o->transform());
    auto* rt = RectTransform::Of(*label);
    rt->anchoredPosition = {38, 0};
    rt->sizeDelta = {-76, 0};
    kit.Text(WidgetKit::Label(label, caption, 20, TextAnchor::MiddleLeft), 20, tallFont);
    return toggle;
}

// The on-screen controls: a caption and three choices, the chosen one marked.
void OnScreenControlsRow(const PanelKit& kit, OptionsPanel& panel, eng::Transform* box,
                         const std::function<void()>& click) {
    kit.Text(WidgetKit::Label(kit.Placed("OnScreenControlsLabel", box, Place::At({0.5f, 1}, {-280, -548}, {260, 44}),
                                         Place::At({0.5f, 1}, {0, -596}, {270, 20})),
                              "ON-SCREEN CONTROLS", 20, TextAnchor::MiddleLeft),
             20, 17);
    struct Choice {
        const char* name;
        const char* caption;
        float mode;
    };
    const Choice choices[] = {{"OnScreenControlsAuto", "AUTO", GameOptions::ONSCREENCONTROLS_AUTO},
                              {"OnScreenControlsAlways", "ALWAYS", GameOptions::ONSCREENCONTROLS_ALWAYS},
                              {"OnScreenControlsNever", "NEVER", GameOptions::ONSCREENCONTROLS_NEVER}};
    OptionsPanel* p = &panel;
    for (size_t i = 0; i < 3; ++i) {
        const float at = static_cast<float>(i) - 1;
        const Choice& c = choices[i];
        eng::ui::Button* b = kit.Button(c.name, c.caption, box, Place::At({0.5f, 1}, {130 + 150 * at, -548}, {140, 44}),
                                        Place::At({0.5f, 1}, {92 * at, -618}, {86, 34}), click, 20, 16);
        b->onClick.AddListener([p, mode = c.mode] { p->OnOnScreenControls(mode); });
        panel.OnScreenControlsButtons[i] = b;
    }
}

}  // namespace

OptionsPanelObjects BuildOptionsPanel(eng::Scene& scene, OptionValues& options, const std::function<void()>& click) {
    const PanelKit kit = PanelKit::OnCanvasOfItsOwn(scene, "OptionsCanvas", UiStyle::OPTIONS_ORDER);
    GameObject* root = kit.Backdrop("OptionsPanel");
    auto* panel = root->AddComponent<OptionsPanel>();
    panel->UseOptions(options);
    eng::Transform* box = kit.Box("OptionsBox", root, kWideBox, kTallBox);

    kit.Text(WidgetKit::Label(kit.Placed("OptionsTitle", box, Place::At({0.5f, 1}, {0, -14}, {500, 56}),
                                         Place::At({0.5f, 1}, {0, -10}, {260, 44})),
                              "OPTIONS", 40, TextAnchor::MiddleCenter),
             40, 30);

    // Wide: the two volumes side by side over two columns of the other sliders, then two
    // rows of switches; tall: one column of seven, then the switches.
    auto wideSlider = [](int column, int row) {
        return Place::At({0.5f, 1}, {column == 0 ? -210.f : 210.f, -88.f - 84.f * static_cast<float>(row)}, {380, 62});
    };
    auto tallSlider = [](int row) {
        return Place::At({0.5f, 1}, {0, -58.f - 56.f * static_cast<float>(row)}, {270, 56});
    };
    panel->VolumeSlider = SliderRow(kit, "VolumeSlider", "SOUND VOLUME", box, wideSlider(0, 0), tallSlider(0));
    panel->MusicVolumeSlider =
        SliderRow(kit, "MusicVolumeSlider", "MUSIC VOLUME", box, wideSlider(1, 0), tallSlider(1));
    panel->ZoomSlider = SliderRow(kit, "ZoomSlider", "CAMERA ZOOM", box, wideSlider(0, 1), tallSlider(2));
    panel->HudSlider = SliderRow(kit, "HudSlider", "HUD SIZE", box, wideSlider(0, 2), tallSlider(3));
    panel->InputSensitivitySlider =
        SliderRow(kit, "InputSensitivitySlider", "JOYSTICK SENSITIVITY", box, wideSlider(1, 1), tallSlider(4));
    panel->InputScaleSlider = SliderRow(kit, "InputScaleSlider", "CONTROLS SIZE", box, wideSlider(1, 2), tallSlider(5));
    panel->InputPositioningSlider =
        SliderRow(kit, "InputPositioningSlider", "CONTROLS INSET", box, wideSlider(1, 3), tallSlider(6));

    auto wideToggle = [](int column) {
        return Place::At({0.5f, 1}, {-280.f + 280.f * static_cast<float>(column), -442}, {260, 44});
    };
    auto tallToggle = [](int row) {
        return Place::At({0.5f, 1}, {0, -454.f - 35.f * static_cast<float>(row)}, {270, 34});
    };
    panel->InputLeftHandedToggle =
        ToggleRow(kit, "InputLeftHandedToggle", "LEFT-HANDED", box, wideToggle(0), tallToggle(0));
    panel->ReduceBatteryUsageToggle =
        ToggleRow(kit, "ReduceBatteryUsageToggle", "SAVE BATTERY", box, wideToggle(1), tallToggle(1));
    panel->ShowFpsToggle = ToggleRow(kit, "ShowFpsToggle", "SHOW FPS", box, wideToggle(2), tallToggle(2));
    panel->KeepCaveInViewToggle = ToggleRow(kit, "KeepCaveInViewToggle", "KEEP THE CAVE IN VIEW", box,
                                            Place::At({0.5f, 1}, {-140, -494}, {540, 44}), tallToggle(3), 14);
    OnScreenControlsRow(kit, *panel, box, click);

    OptionsPanelObjects out;
    out.panel = panel;
    out.defaultsButton = kit.Button("DefaultsButton", "DEFAULTS", box, Place::At({0.5f, 0}, {-140, 24}, {240, 64}),
                                    Place::At({0.5f, 0}, {-72, 8}, {130, 52}), click);
    out.okButton = kit.Button("OkButton", "OK", box, Place::At({0.5f, 0}, {140, 24}, {240, 64}),
                              Place::At({0.5f, 0}, {72, 8}, {130, 52}), click);

    panel->VolumeSlider->onValueChanged.AddListener([panel](float) { panel->OnVolumeSlider(); });
    panel->MusicVolumeSlider->onValueChanged.AddListener([panel](float) { panel->OnMusicVolumeSlider(); });
    panel->PreviewSfx = eng::AudioClips::Get(eng::ClipRef("collect_diamond"));
    panel->PreviewMusic = eng::AudioClips::Get(eng::ClipRef("music_preview"));
    panel->ZoomSlider->onValueChanged.AddListener([panel](float) { panel->OnZoomSlider(); });
    panel->HudSlider->onValueChanged.AddListener([panel](float) { panel->OnHudSlider(); });
    panel->InputSensitivitySlider->onValueChanged.AddListener([panel](float) { panel->OnInputSensitivitySlider(); });
    panel->InputScaleSlider->onValueChanged.AddListener([panel](float) { panel->OnInputScaleSlider(); });
    panel->InputPositioningSlider->onValueChanged.AddListener([panel](float) { panel->OnInputPositioningSlider(); });
    panel->InputLeftHandedToggle->onValueChanged.AddListener([panel](bool) { panel->OnInputLeftHanded(); });
    panel->ReduceBatteryUsageToggle->onValueChanged.AddListener([panel](bool) { panel->OnReduceBatteryUsage(); });
    panel->ShowFpsToggle->onValueChanged.AddListener([panel](bool) { panel->OnShowFPS(); });
    panel->KeepCaveInViewToggle->onValueChanged.AddListener([panel](bool) { panel->OnKeepCaveInView(); });
    out.okButton->onClick.AddListener([panel] { panel->OnOKClicked(); });
    out.defaultsButton->onClick.AddListener([panel] { panel->OnDefaultsClicked(); });
    root->SetActive(false);  // shown by the screen's options button
    return out;
}

}  // namespace tg
