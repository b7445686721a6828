#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

Transform& Component::transform() const { return _owner->transform(); }

const std::string& Component::name() const {
    static const std::string none;
    return _owner ? _owner->Name() : none;
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_owner) _owner->RefreshComponent(this);
}

bool Component::IsActiveAndEnabled() const { return _enabled && !_destroyed && _owner && _owner->ActiveInHierarchy(); }

void Component::DropCall(uint8_t call) {
    if (!(_calls & call)) return;
    _calls = static_cast<uint8_t>(_calls & ~call);
    if (_owner) _owner->GetScene().OnCallDropped(call);
}

void Component::BindOwner(GameObject* owner, uint64_t creationIndex) {
    _owner = owner;
    _creationIndex = creationIndex;
}

}  // namespace eng
