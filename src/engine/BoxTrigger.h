#pragma once
// Axis-aligned trigger box. After every fixed step each pair of enabled boxes of active
// objects that overlap (touching edges included) is reported to the components of both.
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class BoxTrigger : public Component {
public:
    Vec2 size{0.8f, 0.8f};
    Vec2 offset{0, 0};

    // World bounds from the object's position and lossy scale (rotation ignored).
    Rect WorldBounds() const;
};

// The contact pass: collect overlapping pairs with a grid-bucketed test, sort them by the
// objects' creation order, deliver (lower object first). Removed or disabled boxes get no
// further contact in that step. Keeps last step's pairs to tell "entered" from "stay".
class TriggerSystem {
public:
    void RunContacts(class Scene& scene);
    void Clear();
    struct Impl;
    TriggerSystem();
    ~TriggerSystem();

private:
    Impl* _impl;
};

}  // namespace eng
