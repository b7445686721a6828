/*
 * Adds a particle emitter to an object and fills its fields from the template's JSON settings.
 * Each field is read with its own present value as the fallback.
 */
#include "world/TemplateParticles.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ParticleEmitter.h"
#include "world/EntityTemplate.h"

namespace tg {

namespace {

template <class T>
T Read(const nlohmann::json& o, const char* key, T fallback) {
    return EntityTemplate::Value(o, key, fallback);
}

eng::Color ReadColor(const nlohmann::json& o, const char* key, eng::Color fallback) {
    // A missing key gives an empty list, which fails the size test, so the fallback colour stands;
    // three numbers end the same way.
    const auto v = Read<std::vector<float>>(o, key, {});
    return v.size() == 4 ? eng::Color{v[0], v[1], v[2], v[3]} : fallback;
}

}  // namespace

eng::ParticleEmitter* AddTemplateParticles(eng::GameObject& obj, const EntityTemplate& tmpl) {
    const auto it = tmpl.Settings.find("Particles");
    // A setting that is not an object counts as missing, and no component is added.
    if (it == tmpl.Settings.end() || !it->is_object()) return nullptr;
    const nlohmann::json& p = *it;
    auto* e = obj.AddComponent<eng::ParticleEmitter>();
    e->emitting = false;
    e->rate = Read(p, "rate", e->rate);
    e->burst = Read(p, "burst", e->burst);
    e->lifetime = Read(p, "lifetime", e->lifetime);
    e->speed = Read(p, "speed", e->speed);
    e->colorStart = ReadColor(p, "colorStart", e->colorStart);
    e->colorEnd = ReadColor(p, "colorEnd", e->colorEnd);
    e->sizeStart = Read(p, "sizeStart", e->sizeStart);
    e->sizeEnd = Read(p, "sizeEnd", e->sizeEnd);
    return e;
}

}  // namespace tg
