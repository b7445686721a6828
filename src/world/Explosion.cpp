/*
 * Caches the child animator in Awake, then polls its cycle count on each entity turn, so removal
 * happens within the simulation step.
 */
#include "world/Explosion.h"

#include "engine/GameObject.h"
#include "presentation/SpriteAnimator.h"
#include "world/EntityTemplate.h"

namespace tg {

void Explosion::Awake() {
    Entity::Awake();
    _animator = gameObject().GetComponentInChildren<SpriteAnimator>(true);
}

void Explosion::Start() {
    Entity::Start();
    PlaySfx(ExplosionSfx, 0.1f);
}

void Explosion::UpdateEntity() {
    if (_animator && _animator->CurrentAnimCycles() > 0) Remove();
}

void Explosion::ApplyTemplate(const EntityTemplate& tmpl) {
    Entity::ApplyTemplate(tmpl);
    // An absent or empty entry leaves the clip already set.
    if (auto it = tmpl.Sounds.find("ExplosionSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        ExplosionSfx = eng::AudioClips::Get(it->second);
}

}  // namespace tg
