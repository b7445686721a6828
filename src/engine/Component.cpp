/*
 * Ties a component to its object and learns which frame calls its class uses: an empty base call
 * lands in DropCall, which records it per class for LearnCallsOfClass to clear from later
 * instances.
 */
#include "engine/Component.h"

#include <typeindex>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Transform& Component::transform() const { return _owner->transform(); }

const std::string& Component::name() const {
    // Static, so the returned reference outlives the call.
    static const std::string none;
    return _owner ? _owner->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_owner) _owner->RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _owner && _owner->ActiveInHierarchy(); }

namespace {

// The calls each class was found not to override: its later components never join those lists.
std::unordered_map<std::type_index, uint8_t>& DroppedByClass() {
    static std::unordered_map<std::type_index, uint8_t> dropped;
    return dropped;
}

}  // namespace

void Component::DropCall(uint8_t call) {
    if (!(_calls & call)) return;
    _calls = static_cast<uint8_t>(_calls & ~call);
    // Keyed by the dynamic class, so an override that calls the base version drops the call for
    // later instances too.
    DroppedByClass()[std::type_index(typeid(*this))] |= call;
    if (_owner) _owner->GetScene().OnCallDropped(call);
}

// Must run after construction, when typeid sees the derived class. Dropped bits 1 and 4 turn 7
// into 2, leaving Update.
void Component::LearnCallsOfClass() {
    const auto& dropped = DroppedByClass();
    if (auto it = dropped.find(std::type_index(typeid(*this))); it != dropped.end())
        _calls = static_cast<uint8_t>(_calls & ~it->second);
}

void Component::BindOwner(GameObject* owner, uint64_t creationIndex) {
    _owner = owner;
    _creationIndex = creationIndex;
}

}  // namespace eng
