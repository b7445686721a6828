#pragma once
// A copy of a collected diamond, bonus or item that flies into the collector while it
// shrinks and fades, then removes itself.
#include "engine/Component.h"
#include "presentation/NodeRef.h"

namespace eng {
class SpriteRenderer;
class Transform;
}  // namespace eng

namespace tg {

class CollectingSprite : public eng::Component {
public:
    float AnimTime = 0.1f;  // seconds from opaque to invisible; also sets the flying speed

    // Takes the look of collected and starts where it stands.
    void Init(eng::Transform* collector, const eng::SpriteRenderer* collected);

    void Awake() override;
    void LateUpdate() override;

private:
    NodeRef _collector;
    eng::SpriteRenderer* _sr = nullptr;
};

}  // namespace tg
