#include "engine/Component.h"

#include <typeindex>
#include <typeinfo>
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

void Component::RestLateUpdate() {
    if (_resting || !(_calls & kLateUpdateCall)) return;
    _resting = true;
    _calls = static_cast<uint8_t>(_calls & ~kLateUpdateCall);
    if (_owner) _owner->GetScene().OnCallDropped(kLateUpdateCall);
}

void Component::ResumeLateUpdate() {
    if (!_resting) return;
    _resting = false;
    _calls = static_cast<uint8_t>(_calls | kLateUpdateCall);
    if (_owner) _owner->GetScene().RejoinLateUpdate(this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _owner && _owner->ActiveInHierarchy(); }

namespace {

// The calls each class was found not to override: its later components never join those lists.
struct ClassCalls {
    std::unordered_map<std::type_index, uint8_t> dropped;
    // The same by the address of the class's type information, filled as classes are looked
    // up, so that a new component costs no hashing of its class's name.
    std::unordered_map<const std::type_info*, uint8_t> byAddress;
};

ClassCalls& DroppedByClass() {
    static ClassCalls calls;
    return calls;
}

}  // namespace

void Component::DropCall(uint8_t call) {
    if (!(_calls & call)) return;
    _calls = static_cast<uint8_t>(_calls & ~call);
    ClassCalls& calls = DroppedByClass();
    uint8_t& dropped = calls.dropped[std::type_index(typeid(*this))];
    dropped = static_cast<uint8_t>(dropped | call);
    calls.byAddress[&typeid(*this)] = dropped;
    if (_owner) _owner->GetScene().OnCallDropped(call);
}

void Component::LearnCallsOfClass() {
    if (_calls == 0) return;  // a passive component takes none of them
    ClassCalls& calls = DroppedByClass();
    const std::type_info* type = &typeid(*this);
    auto it = calls.byAddress.find(type);
    if (it == calls.byAddress.end()) {
        const auto known = calls.dropped.find(std::type_index(*type));
        it = calls.byAddress.emplace(type, known == calls.dropped.end() ? uint8_t{0} : known->second).first;
    }
    _calls = static_cast<uint8_t>(_calls & ~it->second);
}

void Component::BindOwner(GameObject* owner, uint64_t creationIndex) {
    _owner = owner;
    _creationIndex = creationIndex;
}

}  // namespace eng
