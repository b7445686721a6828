#pragma once
// An explosion that lives on the grid for as long as its animation: it sounds when it
// starts and removes itself once the animation has played through.
#include "engine/Audio.h"
#include "world/Entity.h"

namespace tg {

class SpriteAnimator;

class Explosion : public Entity {
public:
    eng::ClipPtr ExplosionSfx;

    void Awake() override;
    void Start() override;
    void UpdateEntity() override;
    // Reads the "ExplosionSfx" sound of the template.
    void ApplyTemplate(const EntityTemplate& tmpl) override;

private:
    SpriteAnimator* _animator = nullptr;
};

}  // namespace tg
