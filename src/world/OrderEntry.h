#pragma once
// One place of a cave's step order: an entity, or a dormant one. A dormant entity is no object
// at all, only this entry and its grid slot: the entry keeps its cell (from the grid's corner)
// and the object id kept for it at the load (as an offset from the load's first one); the low
// bit, never set in an entity's address, tells which.
#include <cstdint>

#include "engine/Math.h"

namespace tg {

class Entity;

class OrderEntry {
public:
    // Levels are at most 1024 cells a side; the offsets leave room to spare.
    static constexpr int32_t kMaxCellOffset = 0xFFFF;
    static constexpr uint64_t kMaxIdOffset = 0x7FFFFFFF;

    OrderEntry() = default;
    explicit OrderEntry(Entity* entity) : _v(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(entity))) {}
    // cellOffset within [0, kMaxCellOffset] on both axes, idOffset at most kMaxIdOffset.
    static OrderEntry Dormant(eng::Vec2i cellOffset, uint64_t idOffset) {
        OrderEntry entry;
        entry._v =
            1 | (idOffset << 1) | static_cast<uint64_t>(cellOffset.x) << 32 | static_cast<uint64_t>(cellOffset.y) << 48;
        return entry;
    }

    bool IsEmpty() const { return _v == 0; }
    bool IsDormant() const { return (_v & 1) != 0; }
    // The entity; null for a dormant or an empty entry.
    Entity* entity() const { return IsDormant() ? nullptr : reinterpret_cast<Entity*>(static_cast<uintptr_t>(_v)); }
    eng::Vec2i CellOffset() const {
        return {static_cast<int32_t>((_v >> 32) & 0xFFFF), static_cast<int32_t>((_v >> 48) & 0xFFFF)};
    }
    uint64_t IdOffset() const { return (_v >> 1) & kMaxIdOffset; }
    bool operator==(const OrderEntry&) const = default;

private:
    uint64_t _v = 0;
};

}  // namespace tg
