#pragma once
// Turns an animated object into a one-shot effect: the object goes away once its animator's
// first animation has played through (the dig dust, explosions).
#include "engine/Component.h"

namespace tg {

class SpriteAnimator;

class PlayOneTimeSpriteAnim : public eng::Component {
public:
    // The animator to watch, given by whoever builds the object (else found when it wakes).
    void UseAnimator(SpriteAnimator& animator) { _animator = &animator; }
    void Awake() override;
    void LateUpdate() override;

private:
    SpriteAnimator* _animator = nullptr;
};

}  // namespace tg
