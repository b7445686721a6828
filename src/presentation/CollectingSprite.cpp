/*
 * Flies a copied sprite to its collector: Init takes over look and position, then LateUpdate
 * moves, shrinks and fades it by one shared step per frame. The object is destroyed when its alpha
 * reaches 0, or earlier if the collector is gone. Init copies the look through the renderer that
 * Awake finds, so Awake has to come first.
 */
#include "presentation/CollectingSprite.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"

namespace tg {

namespace {

eng::Vec3 MoveTowards(eng::Vec3 from, eng::Vec3 to, float maxStep) {
    const eng::Vec3 d = to - from;
    const float length = d.Length();
    if (length <= maxStep || length == 0) return to;
    return from + d * (maxStep / length);
}

float MoveTowards(float from, float to, float maxStep) {
    // Landing exactly on the goal lets LateUpdate compare the alpha with 0.
    if (std::fabs(to - from) <= maxStep) return to;
    return from + (to > from ? maxStep : -maxStep);
}

}  // namespace

void CollectingSprite::Awake() { _sr = gameObject().GetComponent<eng::SpriteRenderer>(); }

void CollectingSprite::Init(eng::Transform* collector, const eng::SpriteRenderer* collected) {
    _collector = collector;
    if (!collected) return;
    if (_sr) {
        _sr->sprite = collected->sprite;
        _sr->color = collected->color;
    }
    transform().SetPosition(collected->transform().Position());
}

void CollectingSprite::LateUpdate() {
    eng::Transform* collector = _collector.Get();
    if (!collector) {
        eng::GameObject::Destroy(&gameObject());
        return;
    }
    // At the default 0.1 s, a 0.02 s frame gives 0.2: an opaque sprite fades in five frames while
    // moving up to 0.2 units in each.
    const float m = eng::Time::deltaTime / AnimTime;
    transform().SetPosition(MoveTowards(transform().Position(), collector->DrawnPosition(), m));
    transform().localScale = MoveTowards(transform().localScale, eng::Vec3{0, 0, 0}, m);
    if (!_sr) return;
    _sr->color.a = MoveTowards(_sr->color.a, 0.f, m);
    if (_sr->color.a == 0)
        eng::GameObject::Destroy(&gameObject());
    else
        eng::RequestFrame();  // it flies on
}

}  // namespace tg
