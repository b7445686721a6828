#include "scenes/OptionsPanelBuilder.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/AssetRefs.h"
#include "engine/Audio.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "levels/GameOptions.h"
#include "menus/OptionsPanel.h"
#include "ui/PanelKit.h"
#include "ui/ScrollThumb.h"
#include "ui/ShapeLayout.h"
#include "ui/WidgetKit.h"

namespace tg {

namespace {

using eng::GameObject;
using eng::Vec2;
using eng::ui::RectTransform;
using eng::ui::TextAnchor;
using Place = ShapeLayout::Place;

// The rows' geometry in each shape, each row a fingertip from the next on the smallest screen
// of that shape in dp: a phone on its side (a unit is 0.54 dp: 92 units are 50 dp) and a
// phone of 280 dp held upright (0.9 dp: 56 units, 51 dp).
struct RowsShape {
    int columns;
    float columnX;  // the columns' centres, from the box's middle
    float rowW, sliderH, toggleH;
    float pitch;
    int rowsShown;  // more than these scroll
    float boxW, titleH, buttonsH;
    float captionSize;
    float topPad;  // above the first row, for the caption of a slider (whose knob is in the row's middle)
};
constexpr RowsShape kWide{2, 210, 380, 56, 44, 92, 6, 860, 76, 96, 22, 0};
constexpr RowsShape kTall{1, 0, 270, 52, 40, 56, 10, 300, 54, 76, 17, 10};
constexpr float kSliderH = 30, kCaptionH = 22;

// A slider under its caption: a track, the fill up to the value and a knob.
eng::ui::Slider* SliderRow(const PanelKit& kit, GameObject* row, const char* name, const char* caption) {
    GameObject* label = kit.ui.Node(std::string(name) + "Label", &row->transform(), {0.5f, 1}, {0, 0}, {0, kCaptionH});
    RectTransform::Of(*label)->SetAnchors({0, 1}, {1, 1});
    kit.Text(WidgetKit::Label(label, caption, kWide.captionSize, TextAnchor::MiddleLeft), kWide.captionSize,
             kTall.captionSize);

    GameObject* o = kit.ui.Node(name, &row->transform(), {0.5f, 0}, {0, 0}, {0, kSliderH});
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
eng::ui::Toggle* ToggleRow(const PanelKit& kit, GameObject* o, const char* name, const char* caption,
                           float tallSize = kTall.captionSize) {
    eng::ui::Toggle* toggle = WidgetKit::MakeToggle(o, WidgetKit::Picture(o, "", {1, 1, 1, 0}));
    GameObject* off = kit.ui.Node(std::string(name) + " box", &o->transform(), {0, 0.5f}, {0, 0}, {64, 32});
    WidgetKit::Picture(off, eng::SpriteRef("ui_toggle_off"), {1, 1, 1, 1}, false);
    GameObject* on = kit.ui.Stretched(std::string(name) + " check", &off->transform());
    toggle->graphic = WidgetKit::Picture(on, eng::SpriteRef("ui_toggle_on"), {1, 1, 1, 1}, false);
    GameObject* label = kit.ui.Stretched(std::string(name) + "Label", &o->transform());
    auto* rt = RectTransform::Of(*label);
    rt->anchoredPosition = {38, 0};
    rt->sizeDelta = {-76, 0};
    kit.Text(WidgetKit::Label(label, caption, kWide.captionSize, TextAnchor::MiddleLeft), kWide.captionSize, tallSize);
    return toggle;
}

// A caption over N buttons side by side in the band a slider's knob takes.
struct Choice {
    const char* name;
    const char* caption;
};
template <size_t N>
std::array<eng::ui::Button*, N> ChoicesRow(const PanelKit& kit, GameObject* row, const char* name, const char* caption,
                                           const Choice (&choices)[N], const std::function<void()>& click) {
    GameObject* label = kit.ui.Node(std::string(name) + "Label", &row->transform(), {0.5f, 1}, {0, 0}, {0, kCaptionH});
    RectTransform::Of(*label)->SetAnchors({0, 1}, {1, 1});
    kit.Text(WidgetKit::Label(label, caption, kWide.captionSize, TextAnchor::MiddleLeft), kWide.captionSize,
             kTall.captionSize);
    GameObject* band = kit.ui.Node(name, &row->transform(), {0.5f, 0}, {0, 0}, {0, kSliderH});
    RectTransform::Of(*band)->SetAnchors({0, 0}, {1, 0});
    std::array<eng::ui::Button*, N> out{};
    constexpr float kGap = 8;
    for (size_t i = 0; i < N; ++i) {
        eng::ui::Button* b = kit.ui.TextButton(choices[i].name, &band->transform(), choices[i].caption, 20);
        RectTransform* rt = RectTransform::Of(b->gameObject());
        const float k = static_cast<float>(i) / static_cast<float>(N);
        rt->SetAnchors({k, 0}, {k + 1.f / static_cast<float>(N), 1});
        rt->anchoredPosition = {0, 0};
        rt->sizeDelta = {-kGap, 0};
        if (auto* text = b->gameObject().GetComponentInChildren<eng::ui::Text>(true)) kit.Text(text, 20, 16);
        if (click) b->onClick.AddListener(click);
        out[i] = b;
    }
    return out;
}

// The panel's rows in the order they are added: wide, in two columns, left to right; tall,
// in one. They lie in a list between the title and the buttons that scrolls when there are
// more of them than the box has room for, so another option is one more line of the builder.
class OptionRows {
public:
    OptionRows(const PanelKit& kit, GameObject* root) : _kit(kit) {
        _box = kit.Box("OptionsBox", root, {kWide.boxW, 100}, {kTall.boxW, 100});
        GameObject* view =
            kit.Placed("OptionsList", _box, Place::At({0.5f, 1}, {0, 0}, {0, 0}), Place::At({0.5f, 1}, {0, 0}, {0, 0}));
        WidgetKit::Picture(view, "", {1, 1, 1, 0}, true);  // takes the drags between the rows
        view->AddComponent<eng::ui::RectMask>();
        _scroll = view->AddComponent<eng::ui::ScrollView>();
        _scroll->horizontal = false;
        _scroll->vertical = true;
        _scroll->movementType = eng::ui::ScrollView::Movement::Clamped;
        // Where the rows outgrow the box, a bar at the right tells there are more (under the
        // rows: a knob at the end of its track stays whole).
        GameObject* thumb = kit.ui.Node("OptionsScrollThumb", &view->transform());
        WidgetKit::Picture(thumb, "", {0.55f, 0.6f, 0.8f, 0.8f}, false);
        _list = kit.ui.Node("OptionsRows", &view->transform());
        _scroll->content = RectTransform::Of(*_list);
        auto* bar = thumb->AddComponent<ScrollThumb>();
        bar->content = _scroll->content;
        bar->view = RectTransform::Of(*view);
    }
    eng::Transform* Box() const { return _box; }

    eng::ui::Slider* Slider(const char* name, const char* caption) {
        GameObject* row = Row(std::string(name) + "Row", false);
        return SliderRow(_kit, row, name, caption);
    }
    eng::ui::Toggle* Toggle(const char* name, const char* caption, float tallSize = kTall.captionSize) {
        return ToggleRow(_kit, Row(name, true), name, caption, tallSize);
    }
    // A caption over a few buttons side by side, one a choice, where a slider's knob would be.
    template <size_t N>
    std::array<eng::ui::Button*, N> Choices(const char* name, const char* caption, const Choice (&choices)[N],
                                            const std::function<void()>& click) {
        return ChoicesRow(_kit, Row(std::string(name) + "Row", false), name, caption, choices, click);
    }

    // Once every row is in: the rows, the list and the box take their places in each shape.
    void Arrange() {
        const int n = static_cast<int>(_rows.size());
        const auto [wideList, wideBox] = Sizes(kWide, n);
        const auto [tallList, tallBox] = Sizes(kTall, n);
        _kit.layout->Add(RectTransform::Of(_box->gameObject()), Place::At({0.5f, 0.5f}, {0, 0}, wideBox),
                         Place::At({0.5f, 0.5f}, {0, 0}, tallBox));
        _kit.layout->Add(RectTransform::Of(*_list), Top({0, 0}, wideList), Top({0, 0}, tallList));
        _kit.layout->Add(RectTransform::Of(_scroll->gameObject()), Place::At({0.5f, 1}, {0, -kWide.titleH}, wideList),
                         Place::At({0.5f, 1}, {0, -kTall.titleH}, {tallList.x, std::min(tallList.y, ViewH(kTall))}));
        for (int i = 0; i < n; ++i)
            _kit.layout->Add(_rows[static_cast<size_t>(i)].rect, RowPlace(kWide, i), RowPlace(kTall, i));
    }

private:
    struct Row_ {
        eng::ui::RectTransform* rect;
        bool toggle;
    };
    GameObject* Row(const std::string& name, bool toggle) {
        GameObject* o = _kit.ui.Node(name, &_list->transform());
        _rows.push_back({RectTransform::Of(*o), toggle});
        return o;
    }
    static Place Top(Vec2 position, Vec2 size) { return Place::At({0.5f, 1}, position, size); }
    static float ViewH(const RowsShape& s) { return static_cast<float>(s.rowsShown) * s.pitch + s.topPad; }
    // The list's size (all rows) and the box's.
    std::pair<Vec2, Vec2> Sizes(const RowsShape& s, int n) const {
        const int lines = (n + s.columns - 1) / s.columns;
        const Vec2 list{static_cast<float>(s.columns - 1) * 2 * s.columnX + s.rowW + 8,
                        static_cast<float>(lines) * s.pitch + s.topPad};
        return {list, {s.boxW, s.titleH + std::min(list.y, ViewH(s)) + s.buttonsH}};
    }
    // Each row's knob or switch in the middle of its line, so that what a finger reaches
    // stays within the line.
    Place RowPlace(const RowsShape& s, int i) const {
        const bool toggle = _rows[static_cast<size_t>(i)].toggle;
        const int column = i % s.columns, line = i / s.columns;
        const float x = (static_cast<float>(column) - static_cast<float>(s.columns - 1) / 2) * 2 * s.columnX;
        const float middle = -static_cast<float>(line) * s.pitch - s.pitch / 2 - s.topPad;
        const float h = toggle ? s.toggleH : s.sliderH;
        const float top = toggle ? middle + h / 2 : middle - kSliderH / 2 + h;
        return Top({x, top}, {s.rowW, h});
    }

    const PanelKit& _kit;
    eng::Transform* _box = nullptr;
    eng::ui::ScrollView* _scroll = nullptr;
    GameObject* _list = nullptr;
    std::vector<Row_> _rows;
};

}  // namespace

OptionsPanelObjects BuildOptionsPanel(eng::Scene& scene, OptionValues& options, const std::function<void()>& click) {
    const PanelKit kit = PanelKit::OnCanvasOfItsOwn(scene, "OptionsCanvas", UiStyle::OPTIONS_ORDER);
    GameObject* root = kit.Backdrop("OptionsPanel");
    auto* panel = root->AddComponent<OptionsPanel>();
    panel->UseOptions(options);
    OptionRows rows(kit, root);
    eng::Transform* box = rows.Box();

    kit.Text(WidgetKit::Label(kit.Placed("OptionsTitle", box, Place::At({0.5f, 1}, {0, -12}, {500, 56}),
                                         Place::At({0.5f, 1}, {0, -8}, {260, 44})),
                              "OPTIONS", 40, TextAnchor::MiddleCenter),
             40, 30);

    // Wide: two columns, the two volumes side by side first; tall: one column.
    panel->VolumeSlider = rows.Slider("VolumeSlider", "SOUND VOLUME");
    panel->MusicVolumeSlider = rows.Slider("MusicVolumeSlider", "MUSIC VOLUME");
    panel->ZoomSlider = rows.Slider("ZoomSlider", "CAMERA ZOOM");
    panel->HudSlider = rows.Slider("HudSlider", "HUD SIZE");
    panel->InputSensitivitySlider = rows.Slider("InputSensitivitySlider", "JOYSTICK SENSITIVITY");
    panel->InputScaleSlider = rows.Slider("InputScaleSlider", "CONTROLS SIZE");
    panel->InputPositioningSlider = rows.Slider("InputPositioningSlider", "CONTROLS INSET");
    panel->InputLeftHandedToggle = rows.Toggle("InputLeftHandedToggle", "LEFT-HANDED");
    panel->ReduceBatteryUsageToggle = rows.Toggle("ReduceBatteryUsageToggle", "SAVE BATTERY");
    panel->ShowFpsToggle = rows.Toggle("ShowFpsToggle", "SHOW FPS");
    // A long caption takes a smaller size held upright, where its row is narrow.
    panel->KeepCaveInViewToggle = rows.Toggle("KeepCaveInViewToggle", "KEEP THE CAVE IN VIEW", 14);
    // The on-screen controls: three choices, the chosen one marked.
    const Choice controls[] = {
        {"OnScreenControlsAuto", "AUTO"}, {"OnScreenControlsAlways", "ALWAYS"}, {"OnScreenControlsNever", "NEVER"}};
    panel->OnScreenControlsButtons = rows.Choices("OnScreenControls", "ON-SCREEN CONTROLS", controls, click);
    const float modes[] = {GameOptions::ONSCREENCONTROLS_AUTO, GameOptions::ONSCREENCONTROLS_ALWAYS,
                           GameOptions::ONSCREENCONTROLS_NEVER};
    for (size_t i = 0; i < 3; ++i)
        panel->OnScreenControlsButtons[i]->onClick.AddListener(
            [panel, mode = modes[i]] { panel->OnOnScreenControls(mode); });
    rows.Arrange();

    OptionsPanelObjects out;
    out.panel = panel;
    out.defaultsButton = kit.Button("DefaultsButton", "DEFAULTS", box, Place::At({0.5f, 0}, {-140, 16}, {240, 64}),
                                    Place::At({0.5f, 0}, {-72, 12}, {130, 54}), click);
    out.okButton = kit.Button("OkButton", "OK", box, Place::At({0.5f, 0}, {140, 16}, {240, 64}),
                              Place::At({0.5f, 0}, {72, 12}, {130, 54}), click);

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
