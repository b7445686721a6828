#pragma once
// How the cave names an entity it keeps past a step: a slot of the registry's table and the
// generation of that slot. The slot is freed when the entity's object is destroyed, so a kept
// handle then resolves to null instead of to freed memory; resolving is one table lookup.
#include <cstdint>
#include <memory>
#include <vector>

namespace tg {

class Entity;

struct EntityHandle {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0: the null handle

    bool IsNull() const { return generation == 0; }
    bool operator==(const EntityHandle&) const = default;
};

class EntitySlots;

// A handle that knows the class it names (the hero, an exit).
template <class T>
class Handle {
public:
    Handle() = default;
    explicit Handle(EntityHandle id) : _id(id) {}
    EntityHandle Id() const { return _id; }
    bool IsNull() const { return _id.IsNull(); }
    // Null once the entity is freed.
    T* Get(const EntitySlots& slots) const;

private:
    EntityHandle _id;
};

// The table grows by whole chunks that never move: a growing array would free its old
// storage among the entities being built and scatter the next ones over the holes, and the
// step walks the entities in order.
class EntitySlots {
public:
    // A fresh slot for the entity.
    EntityHandle Add(Entity* entity) {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            index = _count++;
            if ((index >> kChunkBits) >= _chunks.size()) _chunks.push_back(std::make_unique<Slot[]>(kChunk));
        }
        Slot& slot = At(index);
        slot.entity = entity;
        return {index, slot.generation};
    }
    // Every handle of that slot resolves to null from now on; a stale handle frees nothing.
    void Free(EntityHandle h) {
        if (Get(h) == nullptr) return;
        Slot& slot = At(h.index);
        slot.entity = nullptr;
        if (++slot.generation == 0) slot.generation = 1;
        _free.push_back(h.index);
    }
    Entity* Get(EntityHandle h) const {
        if (h.index >= _count) return nullptr;
        const Slot& slot = At(h.index);
        return slot.generation == h.generation ? slot.entity : nullptr;
    }
    // Every entity holding a slot, in slot order.
    template <class F>
    void ForEach(F&& f) const {
        for (uint32_t i = 0; i < _count; ++i)
            if (Entity* e = At(i).entity) f(*e);
    }
    size_t Live() const { return _count - _free.size(); }

private:
    static constexpr uint32_t kChunkBits = 10;
    static constexpr uint32_t kChunk = 1u << kChunkBits;
    struct Slot {
        Entity* entity = nullptr;
        uint32_t generation = 1;
    };
    Slot& At(uint32_t index) const { return _chunks[index >> kChunkBits][index & (kChunk - 1)]; }

    std::vector<std::unique_ptr<Slot[]>> _chunks;
    uint32_t _count = 0;
    std::vector<uint32_t> _free;
};

template <class T>
T* Handle<T>::Get(const EntitySlots& slots) const {
    return static_cast<T*>(slots.Get(_id));
}

}  // namespace tg
