#include "play/OptionsApplier.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "levels/GameOptions.h"
#include "play/OptionEvents.h"
#include "play/PlayHud.h"
#include "presentation/FPSMonitor.h"
#include "presentation/OrthoCameraScaler.h"

namespace tg {

namespace {

eng::ui::RectTransform* RectOf(const eng::Component* c) {
    return c ? eng::ui::RectTransform::Of(c->gameObject()) : nullptr;
}

void ScaleUniform(eng::Component* c, float s) {
    if (c) c->transform().localScale = {s, s, 1};
}

// Pivot and both anchors at a bottom corner, inset by position from its two edges.
void PlaceAtCorner(eng::ui::RectTransform* rt, eng::Vec2 corner, eng::Vec2 position) {
    if (!rt) return;
    rt->SetAnchorsAndPivot(corner);
    rt->anchoredPosition = position;
}

}  // namespace

OptionsApplier::OptionsApplier(const PlayHudWidgets& widgets) : _widgets(widgets), _options(&GameOptions::Current) {}

void OptionsApplier::ApplyInputScaleOption() {
    ScaleUniform(_widgets.InputJoystick, Options().InputScale);
    ScaleUniform(_widgets.InputButtonsGroup, Options().InputScale);
}

void OptionsApplier::ApplyInputLeftHandedAndPositioningOption() {
    const float p = Options().InputPositioning;
    const eng::Vec2 left{0, 0}, right{1, 0};
    const eng::Vec2 atLeft{p, p}, atRight{-p, p};
    const bool swap = Options().InputLeftHanded;
    PlaceAtCorner(RectOf(_widgets.InputJoystick), swap ? right : left, swap ? atRight : atLeft);
    PlaceAtCorner(_widgets.InputButtonsGroup, swap ? left : right, swap ? atLeft : atRight);
}

void OptionsApplier::ApplyZoomOption() {
    if (CameraScaler) CameraScaler->SetZoom(Options().Zoom);
}

void OptionsApplier::ApplyHudScaleOption() { ScaleUniform(_widgets.HudGroup, Options().HudScale); }

void OptionsApplier::ApplyReduceBatteryUsageOption() {
    if (!eng::Engine::Exists()) return;
    eng::Engine& engine = eng::Engine::It();
    if (Options().ReduceBateryUsage) {
        engine.SetVSync(false);
        engine.SetTargetFrameRate(ReduceBatteryUsageFps);
    } else {
        engine.SetVSync(true);
        engine.SetTargetFrameRate(-1);  // the platform's own pace
    }
}

void OptionsApplier::ApplyShowFPSOption() {
    if (FpsMonitor) FpsMonitor->SetEnabled(Options().ShowFPS);
}

void OptionsApplier::SubscribeToPanel() {
    Unsubscribe();
    if (!PanelEvents) return;
    OptionEvents& e = *PanelEvents;
    _subscriptions.push_back(e.OnZoomChanged.Subscribe([this] { ApplyZoomOption(); }));
    _subscriptions.push_back(e.OnHudScaleChanged.Subscribe([this] { ApplyHudScaleOption(); }));
    _subscriptions.push_back(e.OnInputScaleChanged.Subscribe([this] { ApplyInputScaleOption(); }));
    _subscriptions.push_back(
        e.OnInputPositioningChanged.Subscribe([this] { ApplyInputLeftHandedAndPositioningOption(); }));
    _subscriptions.push_back(
        e.OnInputLeftHandedChanged.Subscribe([this] { ApplyInputLeftHandedAndPositioningOption(); }));
    _subscriptions.push_back(e.OnReduceBatteryUsageChanged.Subscribe([this] { ApplyReduceBatteryUsageOption(); }));
    _subscriptions.push_back(e.OnShowFpsChanged.Subscribe([this] { ApplyShowFPSOption(); }));
}

void OptionsApplier::ApplyAllOptions() {
    ApplyInputScaleOption();
    ApplyInputLeftHandedAndPositioningOption();
    ApplyZoomOption();
    ApplyHudScaleOption();
    ApplyReduceBatteryUsageOption();
    ApplyShowFPSOption();
    GameOptions::ApplySoundVolumes(Options());
}

}  // namespace tg
