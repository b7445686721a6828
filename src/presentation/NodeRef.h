#pragma once
// A reference to a scene node that turns null once the node's object is destroyed, so a
// camera, an arrow or a flying sprite can outlive what it follows (the hero dies, the level
// is rebuilt). It tags the node's object with a small watcher component.
#include <memory>

#include "engine/Component.h"

namespace eng {
class Transform;
}

namespace tg {

class NodeLifeWatch : public eng::Component {
public:
    ~NodeLifeWatch() override;
    void OnDestroy() override;
    std::shared_ptr<const bool> Alive() const { return _alive; }

private:
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

class NodeRef {
public:
    NodeRef() = default;
    NodeRef(eng::Transform* node);  // NOLINT: implicit, a node is assigned like a pointer

    eng::Transform* Get() const;  // null once destroyed
    explicit operator bool() const { return Get() != nullptr; }
    eng::Transform* operator->() const { return Get(); }
    void Reset();

private:
    eng::Transform* _node = nullptr;
    std::shared_ptr<const bool> _alive;
};

}  // namespace tg
