/*
 * Pushes the option values into the widgets, the camera scaler, the frame-rate monitor and the
 * engine. Apply methods read the current option record on every call, whether they come from
 * ApplyAllOptions, a panel event or KeepToTheScreen. The two sizes first pass through the Fitted
 * methods, which depend on the canvas, so they are applied again when it changes. Widgets and
 * helpers that are null are skipped.
 */
#include "play/OptionsApplier.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "levels/GameOptions.h"
#include "play/OptionEvents.h"
#include "play/PlayHud.h"
#include "play/PlayHudLayout.h"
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

// Holds references, not copies: the widgets struct must outlive this applier, and a widget set in
// it later is picked up by the next Apply call.
OptionsApplier::OptionsApplier(const PlayHudWidgets& widgets) : _widgets(widgets), _options(&GameOptions::Current) {}

// Between the stick and the buttons when the screen is too narrow for their own sizes.
constexpr float kControlsGap = 12;

void OptionsApplier::ApplyInputScaleOption() {
    const float s = FittedInputScale();
    ScaleUniform(_widgets.InputJoystick, s);
    ScaleUniform(_widgets.InputButtonsGroup, s);
}

// The asked scale is an upper wish. With a canvas 800 wide, an inset of 20 and the gap of 12, room
// is 748; a stick of 400 and buttons of 480 want 880, so the result is 0.85 when 1 is asked, while
// 0.5 stays 0.5.
float OptionsApplier::FittedInputScale() const {
    const float asked = Options().InputScale;
    const eng::ui::RectTransform* stick = RectOf(_widgets.InputJoystick);
    const eng::ui::RectTransform* buttons = _widgets.InputButtonsGroup;
    if (!_widgets.Canvas || !stick || !buttons) return asked;
    const float room = _widgets.Canvas->CanvasSize().x - 2 * Options().InputPositioning - kControlsGap;
    const float wanted = stick->sizeDelta.x + buttons->sizeDelta.x;
    // Zero wanted width would divide by zero, and a room of zero or less would give a zero or
    // negative scale, so both fall back to the asked value.
    return wanted > 0 && room > 0 ? std::min(asked, room / wanted) : asked;
}

float OptionsApplier::FittedHudScale() const {
    const float asked = Options().HudScale;
    if (!_widgets.Canvas || _widgets.FingertipDp <= 0) return asked;
    // A lower bound this time: if a fingertip comes to 60 units and the button to 48, an asked 1
    // becomes 1.25 and an asked 1.5 stays.
    return std::max(asked, _widgets.Canvas->DpToUnits(_widgets.FingertipDp) / PlayHudLayout::ICON_BUTTON);
}

void OptionsApplier::KeepToTheScreen() {
    if (!_widgets.Canvas) return;
    const float w = _widgets.Canvas->CanvasSize().x, k = _widgets.Canvas->ScaleFactor();
    // Both values start at -1, so the first call with a real canvas applies the sizes; after that
    // an unchanged canvas costs only this comparison.
    if (w == _canvasW && k == _canvasScale) return;
    _canvasW = w;
    _canvasScale = k;
    ApplyInputScaleOption();
    ApplyHudScaleOption();
}

void OptionsApplier::ApplyInputLeftHandedAndPositioningOption() {
    const float p = Options().InputPositioning;
    const eng::Vec2 left{0, 0}, right{1, 0};
    // The inset points inward from either corner: with p at 20 the right corner needs x at -20,
    // the left one +20, and y is +20 for both.
    const eng::Vec2 atLeft{p, p}, atRight{-p, p};
    const bool swap = Options().InputLeftHanded;
    PlaceAtCorner(RectOf(_widgets.InputJoystick), swap ? right : left, swap ? atRight : atLeft);
    PlaceAtCorner(_widgets.InputButtonsGroup, swap ? left : right, swap ? atLeft : atRight);
}

void OptionsApplier::ApplyZoomOption() {
    if (CameraScaler) CameraScaler->SetZoom(Options().Zoom);
}

void OptionsApplier::ApplyHudScaleOption() {
    if (_widgets.HudGroup) _widgets.HudGroup->transform().localScale = {FittedHudScale(), FittedHudScale(), 1};
}

void OptionsApplier::ApplyReduceBatteryUsageOption() {
    if (!eng::Engine::Exists()) return;
    eng::Engine& engine = eng::Engine::It();
    // Both branches write both settings, so turning the option off undoes what turning it on had
    // set.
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
    // Dropping the old listeners first keeps a second call from running each handler twice. The
    // handlers capture this, so the applier must stay at the same address while subscribed.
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
    // The volumes have no handler in SubscribeToPanel, so within this class they are applied only
    // here.
    GameOptions::ApplySoundVolumes(Options());
}

}  // namespace tg
