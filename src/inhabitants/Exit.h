#pragma once
// An exit: it stands closed until the level run opens every exit at once (enough diamonds),
// then lets the hero in; the hero's contact with it starts the hero's exit sequence.
#include "engine/Audio.h"
#include "world/Entity.h"

namespace eng {
class GameObject;
class ParticleEmitter;
}  // namespace eng

namespace tg {

class AnimationLibrary;

class SpriteAnimator;

class Exit : public Entity {
public:
    eng::ClipPtr OpenSfx;

    bool IsOpen() const { return _isOpen; }
    // Once: opens with its sound, the "open" animation and its particles.
    void Open();

    // The base set-up, then the particles and the animator among its children.
    void Awake() override;
    // Registers, then sleeps for good: an exit never acts.
    void Start() override;
    void UpdateEntity() override {}
    bool CanHeroMoveIn(Hero& hero) override;
    // Reads the "OpenSfx" sound of the template.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    void OnTriggerContact(eng::BoxTrigger& mine, eng::BoxTrigger& other, bool entered) override;

    // The factory's builder: the animator (closed look first) and idle particles, then the exit.
    static Entity* Build(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations);

private:
    bool _isOpen = false;
    eng::ParticleEmitter* _particles = nullptr;
    SpriteAnimator* _animator = nullptr;
};

}  // namespace tg
