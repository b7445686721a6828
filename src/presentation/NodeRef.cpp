/*
 * Tracks a node's life through a flag shared between a watcher component on its object and the
 * references to it. The first reference adds the watcher and later ones reuse it; the flag itself
 * outlives both.
 */
#include "presentation/NodeRef.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

namespace tg {

NodeLifeWatch::~NodeLifeWatch() { *_alive = false; }

void NodeLifeWatch::OnDestroy() { *_alive = false; }

NodeRef::NodeRef(eng::Transform* node) {
    if (!node || node->gameObject().IsDestroyed()) return;
    eng::GameObject& obj = node->gameObject();
    auto* watch = obj.GetComponent<NodeLifeWatch>();
    if (!watch) watch = obj.AddComponent<NodeLifeWatch>();
    _node = node;
    _alive = watch->Alive();
}

eng::Transform* NodeRef::Get() const {
    // The flag is read before _node is touched, because the pointer may dangle once the flag is
    // false.
    if (!_node || !_alive || !*_alive || _node->gameObject().IsDestroyed()) return nullptr;
    return _node;
}

void NodeRef::Reset() {
    _node = nullptr;
    _alive.reset();
}

}  // namespace tg
