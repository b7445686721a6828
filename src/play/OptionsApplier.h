#pragma once
// The player's options as the play screen shows them: control size and corners, zoom, HUD
// size, battery saving and the frame-rate line. The options panel's events call the one that
// changed; the screen applies them all once before its first frame.
#include <cstdint>
#include <vector>

#include "engine/Event.h"

namespace tg {

class FPSMonitor;
class OrthoCameraScaler;
struct OptionEvents;
struct OptionValues;
struct PlayHudWidgets;

class OptionsApplier {
public:
    // Reads the program's options until told another record.
    explicit OptionsApplier(const PlayHudWidgets& widgets);
    void SetOptions(const OptionValues& options) { _options = &options; }

    int32_t ReduceBatteryUsageFps = 30;  // frame-rate cap while saving battery
    OrthoCameraScaler* CameraScaler = nullptr;
    FPSMonitor* FpsMonitor = nullptr;
    OptionEvents* PanelEvents = nullptr;  // the screen's options panel (none: nothing to hear)

    // Listens to the panel's seven events (the screen's first activation); the listeners end
    // with Unsubscribe or with this applier.
    void SubscribeToPanel();
    void Unsubscribe() { _subscriptions.clear(); }

    void ApplyInputScaleOption();
    void ApplyInputLeftHandedAndPositioningOption();
    void ApplyZoomOption();
    void ApplyHudScaleOption();
    void ApplyReduceBatteryUsageOption();
    void ApplyShowFPSOption();
    // In this order: input scale, left-handed and positioning, zoom, HUD scale, battery, FPS,
    // then the sound and music volumes.
    void ApplyAllOptions();
    // The sizes are kept to the screen: the HUD no smaller than leaves its buttons a
    // fingertip wide, the on-screen controls no larger than lets them stand side by side.
    // Applies both sizes again when the canvas has changed (each frame).
    void KeepToTheScreen();
    float FittedHudScale() const;
    float FittedInputScale() const;

private:
    const OptionValues& Options() const { return *_options; }

    const PlayHudWidgets& _widgets;
    const OptionValues* _options;
    float _canvasW = -1, _canvasScale = -1;  // the canvas the sizes were last fitted to
    std::vector<eng::Subscription> _subscriptions;
};

}  // namespace tg
