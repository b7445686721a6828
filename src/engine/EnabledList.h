#pragma once
// The components of one kind between their OnEnable and OnDisable, across every scene: what
// the renderer and the UI read each frame instead of walking the whole scene. Each component
// keeps its slot, so joining and leaving cost the same however many there are; the order is
// not kept (readers that need one sort what they take).
#include <cstdint>
#include <vector>

namespace eng {

template <class T>
class EnabledList {
public:
    static const std::vector<T*>& All() { return List(); }
    // slot: the component's own, UINT32_MAX while it is not listed.
    static void Add(T* c, uint32_t& slot) {
        if (slot != UINT32_MAX) return;
        slot = static_cast<uint32_t>(List().size());
        List().push_back(c);
    }
    static void Remove(uint32_t& slot) {
        if (slot == UINT32_MAX) return;
        std::vector<T*>& list = List();
        T* last = list.back();
        list[slot] = last;
        last->_enabledSlot = slot;
        list.pop_back();
        slot = UINT32_MAX;
    }

private:
    static std::vector<T*>& List() {
        static std::vector<T*> list;
        return list;
    }
};

}  // namespace eng
