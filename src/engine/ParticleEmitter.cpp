/*
 * Simulates short-lived particles in one array that Emit fills and Update moves and thins. Update
 * ages and drops old particles before it spawns new ones, so a newborn leaves its first Update at
 * age zero.
 */
#include "engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace eng {

// A life of zero counts as over: it gives the end colour and avoids dividing by zero.
Color ParticleEmitter::ColorAt(const Particle& p) const {
    return Color::Lerp(colorStart, colorEnd, p.life > 0 ? Clamp01(p.age / p.life) : 1.f);
}

float ParticleEmitter::SizeAt(const Particle& p) const {
    return Lerp(sizeStart, sizeEnd, p.life > 0 ? Clamp01(p.age / p.life) : 1.f);
}

void ParticleEmitter::Play() {
    emitting = true;
    Emit(burst);
}

void ParticleEmitter::Stop() { emitting = false; }

void ParticleEmitter::Emit(int count) {
    Random& rnd = Random::Cosmetic();
    const Vec3 origin = worldSpace && HasOwner() ? transform().Position() : Vec3{};
    // At the cap the rest of the batch is dropped, not owed to a later frame.
    for (int i = 0; i < count && static_cast<int>(_particles.size()) < maxParticles; ++i) {
        const float angle = (direction + rnd.Range(-spreadDegrees / 2, spreadDegrees / 2)) * kDegToRad;
        _particles.push_back({origin, Vec2{std::cos(angle), std::sin(angle)} * speed, 0.f, std::max(0.f, lifetime)});
    }
}

void ParticleEmitter::Update() {
    const float dt = Time::deltaTime;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + Vec3(p.velocity * dt);
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.life; });
    if (emitting && rate > 0) {
        // At rate 10 and 0.03 s a frame, 0.3 a frame reaches 1.2 on the fourth: one is emitted and
        // 0.2 kept.
        _carry += rate * dt;
        const int n = static_cast<int>(_carry);
        _carry -= static_cast<float>(n);
        Emit(n);
    }
    if (!_particles.empty() || (emitting && rate > 0)) RequestFrame();  // what flies shows each frame
}

}  // namespace eng
