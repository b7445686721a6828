#pragma once
// What one cell of the cave's entity grid holds, in 8 bytes: nobody, an entity (its handle), or
// a dormant entity (see Cave). A dormant one is no object and has no handle: the slot keeps
// what the cave needs of it instead.
#include <cstdint>
#include <cstring>

#include "world/EntityHandle.h"

namespace tg {

// A dormant boulder or diamond as its grid slot keeps it.
struct DormantSlot {
    uint32_t kind = 0;       // the registry's number for its kind; below 2^16
    bool awake = false;      // woken since its last turn: it takes the next one
    bool listed = false;     // its row of the step order lists it awake
    bool turnsRight = true;  // the way its picture spins when it next falls
    float pictureTurn = 0;   // its picture's turn, degrees (one that moved and lay down again)
};

class GridSlot {
public:
    GridSlot() = default;
    explicit GridSlot(EntityHandle h) : _a(h.index), _b(h.generation) {}
    static GridSlot Dormant(DormantSlot d) {
        GridSlot s;
        std::memcpy(&s._a, &d.pictureTurn, sizeof s._a);
        s._b = kDormant | (d.kind & kKind) | (d.awake ? kAwake : 0) | (d.listed ? kListed : 0) |
               (d.turnsRight ? 0 : kTurnsLeft);
        return s;
    }

    bool IsEmpty() const { return _b == 0; }
    bool IsDormant() const { return (_b & kDormant) != 0; }
    // The entity's handle; the null handle for an empty or dormant slot.
    EntityHandle Handle() const { return IsDormant() ? EntityHandle{} : EntityHandle{_a, _b}; }
    // Only for a dormant slot.
    DormantSlot DormantState() const {
        float turn;
        std::memcpy(&turn, &_a, sizeof turn);
        return {_b & kKind, (_b & kAwake) != 0, (_b & kListed) != 0, (_b & kTurnsLeft) == 0, turn};
    }
    bool operator==(const GridSlot&) const = default;

private:
    // Set in the second word only for a dormant entity: handle generations stay below it.
    static constexpr uint32_t kDormant = 0x80000000u;
    static constexpr uint32_t kKind = 0xFFFFu, kAwake = 1u << 16, kListed = 1u << 17, kTurnsLeft = 1u << 18;
    static_assert(EntitySlots::kMaxGeneration < kDormant);

    uint32_t _a = 0;  // handle: slot index; dormant: its picture's turn
    uint32_t _b = 0;  // handle: generation (0: empty); dormant: the mark, the kind and the flags
};

}  // namespace tg
