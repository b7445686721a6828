#pragma once
// The picture and sound of an explosion. It sounds through its cave's once-per-step rule
// when it appears, is tinted, plays its animation once, then goes away as soon as its
// sound has ended too (destroying it earlier would cut the sound).
#include "engine/Audio.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class SpriteRenderer;
}

namespace tg {

class Cave;
class SpriteAnimator;

class ExplosionFx : public eng::Component {
public:
    eng::ClipPtr Sfx;  // may be absent
    // The cave that made it; both belong to the play screen and go with it. Null: silent.
    tg::Cave* Cave = nullptr;

    eng::Color Tint() const { return _tint; }
    void SetTint(eng::Color tint) { _tint = tint; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;

private:
    eng::Color _tint = eng::Color::White();
    eng::AudioSource* _audio = nullptr;
    eng::SpriteRenderer* _sr = nullptr;
    SpriteAnimator* _animator = nullptr;
};

}  // namespace tg
