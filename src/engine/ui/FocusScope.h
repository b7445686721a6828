#pragma once
// A layer over the screen that takes the keyboard and pad focus while it is shown (a panel on
// its backdrop, a dialog, a service's view): nothing drawn under it can have the focus, and
// the back key is its own when it says what back means there.
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "engine/EnabledList.h"

namespace eng::ui {

class Selectable;

class FocusScope : public Component {
public:
    // The back key while this is the top layer (a dialog's "stay", a view's close); empty:
    // the screen's own back decides (FocusNavigator::onBack).
    std::function<void()> onBack;
    // Where the focus goes when the layer opens; empty or null: its first widget in reading
    // order.
    std::function<Selectable*()> preferredFocus;

    void OnEnable() override { EnabledList<FocusScope>::Add(this, _enabledSlot); }
    void OnDisable() override { EnabledList<FocusScope>::Remove(_enabledSlot); }
    ~FocusScope() override { EnabledList<FocusScope>::Remove(_enabledSlot); }

private:
    friend class EnabledList<FocusScope>;
    uint32_t _enabledSlot = UINT32_MAX;
};

}  // namespace eng::ui
