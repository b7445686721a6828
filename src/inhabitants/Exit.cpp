/*
 * Keeps an exit shut until Open is called, then admits the hero and reports the contact to him.
 * The open flag links the two halves: Open sets it, and CanHeroMoveIn answers with it when the
 * hero asks to step in. The hero runs the exit sequence himself.
 */
#include "inhabitants/Exit.h"

#include "engine/BoxTrigger.h"
#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "inhabitants/Hero.h"
#include "presentation/SpriteAnimator.h"
#include "world/EntityTemplate.h"
#include "world/TemplateAnimations.h"
#include "world/TemplateParticles.h"

namespace tg {

void Exit::Start() {
    Entity::Start();
    Sleep();
}

void Exit::Awake() {
    Entity::Awake();
    _particles = gameObject().GetComponentInChildren<eng::ParticleEmitter>(true);
    _animator = gameObject().GetComponentInChildren<SpriteAnimator>(true);
}

void Exit::ApplyTemplate(const EntityTemplate& tmpl) {
    Entity::ApplyTemplate(tmpl);
    if (auto it = tmpl.Sounds.find("OpenSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        OpenSfx = eng::AudioClips::Get(it->second);
}

void Exit::Open() {
    // A repeated call must not replay the sound, animation and particles.
    if (_isOpen) return;
    _isOpen = true;
    PlaySfx(OpenSfx, 0.1f);
    if (_animator) _animator->Play("open", 1);
    if (_particles) _particles->Play();
}

bool Exit::CanHeroMoveIn(Hero& /*hero*/) { return _isOpen; }

void Exit::OnTriggerContact(eng::BoxTrigger& /*mine*/, eng::BoxTrigger& other, bool /*entered*/) {
    if (_isRemoved) return;
    // Another object may carry no Entity; the cast below then gives null and the contact is
    // ignored.
    auto* entity = other.gameObject().GetComponent<Entity>();
    // The hero reaches the cell only through CanHeroMoveIn, that is once the exit is open.
    if (auto* hero = dynamic_cast<Hero*>(entity)) hero->OnOpenExitCollided(*this);
}

Entity* Exit::Build(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations) {
    // The animator and particles are added before the Exit component because Exit::Awake looks
    // them up among the object and its children.
    AddTemplateAnimator(obj, tmpl, "closed", animations);
    AddTemplateParticles(obj, tmpl);
    return obj.AddComponent<Exit>();
}

}  // namespace tg
