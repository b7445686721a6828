#pragma once
// A small particle emitter for sparkles and puffs: continuous rate and bursts, lifetime,
// speed, spread, colour and size over life. Cosmetic: draws from the cosmetic generator.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/EnabledList.h"
#include "engine/Math.h"

namespace eng {

class ParticleEmitter : public Component {
public:
    float rate = 10;  // particles per second while emitting
    int burst = 0;    // emitted at once when Play() is called
    float lifetime = 1;
    float speed = 1;
    float spreadDegrees = 360;  // around `direction`
    float direction = 90;       // degrees, 90 = up
    Color colorStart = Color::White();
    Color colorEnd{1, 1, 1, 0};
    float sizeStart = 0.2f, sizeEnd = 0.05f;  // world units
    float gravity = 0;
    int maxParticles = 200;
    bool emitting = true;
    bool worldSpace = true;
    int sortingOrder = 50;
    std::string sprite;  // empty: a plain square

    struct Particle {
        Vec3 position;
        Vec2 velocity;
        float age, life;
    };
    const std::vector<Particle>& Particles() const { return _particles; }
    Color ColorAt(const Particle& p) const;
    float SizeAt(const Particle& p) const;

    void Play();  // emitting on, plus a burst
    void Stop();  // no new particles; live ones finish
    void Emit(int count);
    void Clear() { _particles.clear(); }
    void Update() override;

    // Listed while enabled and active (EnabledList<ParticleEmitter>): what the renderer draws.
    void OnEnable() override { EnabledList<ParticleEmitter>::Add(this, _enabledSlot); }
    void OnDisable() override { EnabledList<ParticleEmitter>::Remove(_enabledSlot); }
    ~ParticleEmitter() override { EnabledList<ParticleEmitter>::Remove(_enabledSlot); }

private:
    friend class EnabledList<ParticleEmitter>;
    uint32_t _enabledSlot = UINT32_MAX;
    std::vector<Particle> _particles;
    float _carry = 0;
};

}  // namespace eng
