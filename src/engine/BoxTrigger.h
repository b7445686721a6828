#pragma once
// Axis-aligned trigger box. After every fixed step each pair of enabled boxes of active
// objects that overlap (touching edges included) is reported to the components of both.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {

class TriggerIndex;

class BoxTrigger : public PassiveComponent {
public:
    Vec2 size{0.8f, 0.8f};
    Vec2 offset{0, 0};

    ~BoxTrigger() override;

    // World bounds from the object's position and lossy scale (rotation ignored).
    Rect WorldBounds() const;
    // The same, read from the contact pass's copy while the box lies at rest there.
    Rect Bounds() const { return _place == Place::RESTING ? _restRect : WorldBounds(); }

    // A box at rest: its owner promises that its size, offset, object and the object's parents
    // keep their place and scale until it calls SetResting(false) or Moved(). The contact pass
    // then reads its bounds once and tests it only against moving boxes that come near it, so
    // a box at rest costs nothing per step. Contacts are the same either way.
    void SetResting(bool resting);
    bool Resting() const { return _resting; }
    // The owner moved a box at rest to another place where it rests again (its bounds are
    // read again now).
    void Moved();
    // The bounds the contact pass holds for it while it rests (checked against WorldBounds in
    // debug builds).
    const Rect& RestingBounds() const { return _restRect; }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class TriggerIndex;
    enum class Place : uint8_t { OUT, MOVING, RESTING };
    void RefreshPlace();

    TriggerIndex* _index = nullptr;  // the index that lists it, if any
    BoxTrigger* _nextAtCell = nullptr;
    Rect _restRect;
    int32_t _restX = 0, _restY = 0;
    uint32_t _movingSlot = 0;
    Place _place = Place::OUT;
    bool _resting = false;
};

// The contact pass: collect overlapping pairs with a grid-bucketed test, sort them by the
// objects' creation order, deliver (lower object first). Removed or disabled boxes get no
// further contact in that step. Keeps last step's pairs to tell "entered" from "stay".
class TriggerSystem {
public:
    void RunContacts(class Scene& scene);
    struct Impl;
    TriggerSystem();
    ~TriggerSystem();

private:
    Impl* _impl;
};

}  // namespace eng
