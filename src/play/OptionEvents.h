#pragma once
// The options panel's change events: each raised after its option changed in memory, so a
// screen that shows the option applies it at once (the play screen while the player drags a
// slider). The sound volume and the joystick sensitivity have none: they are read each time
// they are used.
#include "engine/Event.h"

namespace tg {

using OptionChangedHandler = eng::Event<>;

struct OptionEvents {
    OptionChangedHandler OnZoomChanged;
    OptionChangedHandler OnHudScaleChanged;
    OptionChangedHandler OnInputScaleChanged;
    OptionChangedHandler OnInputPositioningChanged;
    OptionChangedHandler OnInputLeftHandedChanged;
    OptionChangedHandler OnReduceBatteryUsageChanged;
    OptionChangedHandler OnShowFpsChanged;
};

}  // namespace tg
