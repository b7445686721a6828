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
    // The same, read from the copy the contact pass holds while the box rests, or while a
    // tracked one moves.
    Rect Bounds() const { return HoldsBounds() ? _heldRect : WorldBounds(); }

    // A box at rest: its owner promises that its size, offset, object and the object's parents
    // keep their place and scale until it calls SetResting(false) or Moved(). The contact pass
    // then reads its bounds once and tests it only against moving boxes that come near it, so
    // a box at rest costs nothing per step. Contacts are the same either way.
    void SetResting(bool resting);
    bool Resting() const { return _resting; }
    // The owner moved a box at rest to another place where it rests again, or moved a tracked
    // one (its bounds are read again now).
    void Moved();
    // The bounds the contact pass holds for it while it rests (checked against WorldBounds in
    // debug builds).
    const Rect& RestingBounds() const { return _heldRect; }
    // A tracked box's owner calls Moved() after every move of its object, at rest or not, and
    // the object's parents never move: while it moves, the contact pass reads the bounds it
    // holds instead of working them out through the parents every step, when the object is
    // long out of the cache (checked in debug builds).
    void SetTracked(bool tracked);
    bool HoldsBounds() const { return _place == Place::RESTING || (_place == Place::MOVING && _tracked); }
    // Its object's id, once it has started (the contact pass orders by it).
    uint64_t ObjectId() const { return _objectId; }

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
    Rect _heldRect;
    uint64_t _objectId = 0;
    int32_t _restX = 0, _restY = 0;
    uint32_t _movingSlot = 0;
    Place _place = Place::OUT;
    bool _resting = false;
    bool _tracked = false;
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
