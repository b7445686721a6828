#pragma once
// What one cell of the cave's entity grid holds, in 8 bytes: nobody, an entity (its handle), or
// a dormant entity (see Cave). A dormant one is no object and has no handle: the slot keeps
// what the cave needs of it instead.
#include <cstdint>

#include "world/EntityHandle.h"

namespace tg {

// A dormant boulder or diamond as its grid slot keeps it.
struct DormantSlot {
    uint32_t kind = 0;  // the registry's number for its kind; below 2^31
};

class GridSlot {
public:
    GridSlot() = default;
    explicit GridSlot(EntityHandle h) : _a(h.index), _b(h.generation) {}
    static GridSlot Dormant(DormantSlot d) {
        GridSlot s;
        s._b = kDormant | d.kind;
        return s;
    }

    bool IsEmpty() const { return _b == 0; }
    bool IsDormant() const { return (_b & kDormant) != 0; }
    // The entity's handle; the null handle for an empty or dormant slot.
    EntityHandle Handle() const { return IsDormant() ? EntityHandle{} : EntityHandle{_a, _b}; }
    // Only for a dormant slot.
    DormantSlot DormantState() const { return {_b & ~kDormant}; }
    bool operator==(const GridSlot&) const = default;

private:
    // Set in the second word only for a dormant entity: handle generations stay below it.
    static constexpr uint32_t kDormant = 0x80000000u;
    static_assert(EntitySlots::kMaxGeneration < kDormant);

    uint32_t _a = 0;  // handle: slot index
    uint32_t _b = 0;  // handle: generation (0: empty); dormant: the mark and the kind
};

}  // namespace tg
