#pragma once
// A particle emitter as a template's "Particles" setting describes it (the hero's sparkle,
// the open exit's glow), idle until its owner plays it.
namespace eng {
class GameObject;
class ParticleEmitter;
}  // namespace eng

namespace tg {

struct EntityTemplate;

// Adds the emitter to obj, not emitting; null when the template has no "Particles" setting.
// Keys left out keep the emitter's own defaults.
eng::ParticleEmitter* AddTemplateParticles(eng::GameObject& obj, const EntityTemplate& tmpl);

}  // namespace tg
