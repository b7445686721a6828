/*
 * Destroys the whole object, not just this component, at the first LateUpdate that finds a
 * completed cycle on the watched animator.
 */
#include "presentation/PlayOneTimeSpriteAnim.h"

#include "engine/GameObject.h"
#include "presentation/SpriteAnimator.h"

namespace tg {

void PlayOneTimeSpriteAnim::Awake() {
    if (!_animator) _animator = gameObject().GetComponent<SpriteAnimator>();
}

void PlayOneTimeSpriteAnim::LateUpdate() {
    if (_animator && _animator->CurrentAnimCycles() > 0) eng::GameObject::Destroy(&gameObject());
}

}  // namespace tg
