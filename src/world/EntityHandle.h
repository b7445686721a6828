#pragma once
// How the cave names an entity it keeps past a step: a slot of the registry's table and the
// generation of that slot. The slot is freed when the entity's object is destroyed, so a kept
// handle then resolves to null instead of to freed memory; resolving is one table lookup.
#include <cstdint>
#include <memory>
#include <utility>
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

// The table is one array, so a lookup is one index. When it grows, the old storage is kept
// (it goes with the table): freed among the entities being built, it would scatter the next
// ones over the hole, and the step walks the entities in order.
class EntitySlots {
public:
    // Generations wrap past this, back to 1 (31 bits: a grid slot keeps the last for its own mark).
    static constexpr uint32_t kMaxGeneration = 0x7FFFFFFFu;

    EntitySlots() = default;
    EntitySlots(const EntitySlots&) = delete;
    EntitySlots& operator=(const EntitySlots&) = delete;

    // A fresh slot for the entity.
    EntityHandle Add(Entity* entity) {
        uint32_t index;
        if (!_free.empty()) {
            index = _free.back();
            _free.pop_back();
        } else {
            if (_count == _capacity) Grow();
            index = _count++;
        }
        Slot& slot = _slots[index];
        slot.entity = entity;
        return {index, slot.generation};
    }
    // Every handle of that slot resolves to null from now on; a stale handle frees nothing.
    void Free(EntityHandle h) {
        if (Get(h) == nullptr) return;
        Slot& slot = _slots[h.index];
        slot.entity = nullptr;
        if (++slot.generation > kMaxGeneration) slot.generation = 1;
        _free.push_back(h.index);
    }
    Entity* Get(EntityHandle h) const {
        // Most cells of a cave hold nobody: the null handle needs no look at the table.
        if (h.generation == 0 || h.index >= _count) return nullptr;
        const Slot& slot = _slots[h.index];
        return slot.generation == h.generation ? slot.entity : nullptr;
    }
    // Every entity holding a slot, in slot order.
    template <class F>
    void ForEach(F&& f) const {
        for (uint32_t i = 0; i < _count; ++i)
            if (Entity* e = _slots[i].entity) f(*e);
    }
    size_t Live() const { return _count - _free.size(); }
    // One past the highest slot index ever handed out.
    size_t Capacity() const { return _count; }

private:
    struct Slot {
        Entity* entity = nullptr;
        uint32_t generation = 1;
    };
    void Grow() {
        const uint32_t capacity = _capacity ? _capacity * 2 : 1024;
        auto block = std::make_unique<Slot[]>(capacity);
        for (uint32_t i = 0; i < _count; ++i) block[i] = _slots[i];
        _slots = block.get();
        _capacity = capacity;
        _blocks.push_back(std::move(block));
    }

    Slot* _slots = nullptr;
    uint32_t _count = 0, _capacity = 0;
    std::vector<std::unique_ptr<Slot[]>> _blocks;  // the last one is _slots
    std::vector<uint32_t> _free;
};

template <class T>
T* Handle<T>::Get(const EntitySlots& slots) const {
    return static_cast<T*>(slots.Get(_id));
}

}  // namespace tg
