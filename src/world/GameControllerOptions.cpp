// The player's options as the play screen shows them: control size and corners, zoom, HUD
// size, battery saving and the frame-rate line.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "levels/GameOptions.h"
#include "presentation/FPSMonitor.h"
#include "presentation/OrthoCameraScaler.h"
#include "world/GameController.h"

namespace tg {

namespace {

eng::ui::RectTransform* RectOf(const eng::Component* c) {
    return c ? eng::ui::RectTransform::Of(c->gameObject()) : nullptr;
}

void ScaleUniform(eng::Component* c, float s) {
    // Depth stays at 1, as only width and height are meant to change.
    if (c) c->transform().localScale = {s, s, 1};
}

// Pivot and both anchors at a bottom corner, inset by position from its two edges.
void PlaceAtCorner(eng::ui::RectTransform* rt, eng::Vec2 corner, eng::Vec2 position) {
    if (!rt) return;
    // With anchors and pivot on the same corner, the position is the offset from that corner to
    // the element's own corner, whatever the screen size.
    rt->SetAnchorsAndPivot(corner);
    rt->anchoredPosition = position;
}

}  // namespace

void GameController::ApplyInputScaleOption() {
    ScaleUniform(InputJoystick, GameOptions::InputScale);
    ScaleUniform(InputButtonsGroup, GameOptions::InputScale);
}

// With a positioning of 40 the joystick sits at (40,40) from the left corner and the buttons at
// (-40,40) from the right one. Left-handed play exchanges the two. The right inset is negative
// because x grows to the right.
void GameController::ApplyInputLeftHandedAndPositioningOption() {
    const float p = GameOptions::InputPositioning;
    const eng::Vec2 left{0, 0}, right{1, 0};
    const eng::Vec2 atLeft{p, p}, atRight{-p, p};
    const bool swap = GameOptions::InputLeftHanded;
    PlaceAtCorner(RectOf(InputJoystick), swap ? right : left, swap ? atRight : atLeft);
    PlaceAtCorner(InputButtonsGroup, swap ? left : right, swap ? atLeft : atRight);
}

void GameController::ApplyZoomOption() {
    if (_camScaler) _camScaler->SetZoom(GameOptions::Zoom);
}

void GameController::ApplyHudScaleOption() { ScaleUniform(HudGroup, GameOptions::HudScale); }

// Both branches set both values, so switching the option either way leaves nothing behind from the
// other mode.
void GameController::ApplyReduceBatteryUsageOption() {
    if (!eng::Engine::Exists()) return;
    eng::Engine& engine = eng::Engine::It();
    if (GameOptions::ReduceBateryUsage) {
        // Sync is turned off so that the display's rate does not set the pace in place of the
        // target.
        engine.SetVSync(false);
        engine.SetTargetFrameRate(ReduceBatteryUsageFps);
    } else {
        engine.SetVSync(true);
        engine.SetTargetFrameRate(-1);  // the platform's own pace
    }
}

void GameController::ApplyShowFPSOption() {
    if (_fpsMonitor) _fpsMonitor->SetEnabled(GameOptions::ShowFPS);
}

// Each call sets absolute values from GameOptions, so repeating it does not add up.
void GameController::ApplyAllOptions() {
    ApplyInputScaleOption();
    ApplyInputLeftHandedAndPositioningOption();
    ApplyZoomOption();
    ApplyHudScaleOption();
    ApplyReduceBatteryUsageOption();
    ApplyShowFPSOption();
}

}  // namespace tg
