#pragma once
// An on-screen button that is held while any pointer that went down on it stays down
// (sliding off does not let go); writes the virtual button the game names.
#include <set>
#include <string>

#include "engine/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace eng::ui {

class HeldButton : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    std::string buttonName;  // empty: not written

    bool IsHeld() const { return !_pointers.empty(); }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    std::set<int> _pointers;
};

}  // namespace eng::ui
