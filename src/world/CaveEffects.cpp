// Sounds of the cave and its explosion and dust effects.
#include "world/CaveEffects.h"

#include <algorithm>
#include <cmath>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "presentation/AnimationLibrary.h"
#include "presentation/PlayOneTimeSpriteAnim.h"
#include "presentation/SpriteAnimator.h"
#include "world/Cave.h"
#include "world/EffectTemplate.h"
#include "world/Entity.h"
#include "world/ExplosionFx.h"
#include "world/TilesAndEntities.h"

namespace tg {

void CaveEffects::PlaySfx(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation,
                          bool volumeDistanceToCamera, bool looping, float volume) {
    if (!source || !WouldPlay(clip)) return;
    float v = 1, distance = 0;
    if (const eng::Camera* cam = eng::Camera::Main()) {
        distance = (source->transform().Position().XY() - cam->transform().Position().XY()).Length();
        if (volumeDistanceToCamera) v = eng::Clamp(1.f - 0.05f * distance, 0.1f, 1.f);
    }
    v *= volume;
    const Entity* entity = source->gameObject().GetComponent<Entity>();
    const bool foreground = entity && (entity->Kind == EntityKind::HERO || entity->Kind == EntityKind::ITEM);
    source->priority = Priority(foreground, distance);
    // Cosmetic generator: the volume option must never change what the cave decides.
    // On a grid of 1/256 (under 7 cents, less than anyone hears between two random plays): a
    // pitch heard before is mixed from what the mixer kept of it.
    constexpr float kPitchGrid = 256;
    const float pitch =
        pitchVariation != 0
            ? 1.f + std::round(eng::Random::Cosmetic().Range(-pitchVariation, pitchVariation) * kPitchGrid) / kPitchGrid
            : 1.f;
    if (looping) {
        source->SetVolume(v);
        source->SetLoop(true);
        source->SetPitch(pitch);
        source->clip = clip;
        source->Play();
    } else {
        // Its own volume and pitch: a fuse burning on the same source keeps its loop and pitch.
        source->PlayOneShot(clip, v, pitch);
    }
    _lastSfxPlayed = clip;
    _soundedThisStep.push_back(clip.get());
}

bool CaveEffects::SoundedThisStep(const eng::AudioClip& clip) const {
    return std::find(_soundedThisStep.begin(), _soundedThisStep.end(), &clip) != _soundedThisStep.end();
}

float CaveEffects::Priority(bool foreground, float distanceToCamera) {
    // Below every sound outside the cave (the timer's alarm, the interface, the music); the
    // gap between the groups is wider than any cave.
    constexpr float kGroup = 1e6f;
    return (foreground ? -kGroup : -2 * kGroup) - distanceToCamera;
}

bool CaveEffects::IsNearCamera(eng::Vec3 world, float radius) const {
    const eng::Camera* cam = eng::Camera::Main();
    return cam && (world.XY() - cam->transform().Position().XY()).Length() <= radius;
}

void CaveEffects::PlaySfxNearCamera(eng::AudioSource* source, const eng::ClipPtr& clip, float pitchVariation,
                                    float radius, int64_t minGapSteps) {
    if (!source || !WouldPlay(clip) || !IsNearCamera(source->transform().Position(), radius)) return;
    const int64_t now = eng::Time::fixedStepCount;
    if (auto it = _lastNearStep.find(clip.get()); it != _lastNearStep.end() && now - it->second < minGapSteps) return;
    _lastNearStep[clip.get()] = now;
    PlaySfx(source, clip, pitchVariation, true, false);
}

namespace {

// A top-level object showing the effect's animation, with an audio source of its own when it
// sounds.
eng::GameObject* CreateEffectObject(eng::Scene& scene, AnimationLibrary* animations, const EffectTemplate& fx,
                                    eng::Vec3 world, bool sounds,
                                    const std::function<void(eng::GameObject&, SpriteAnimator&)>& addBehaviour) {
    eng::GameObject* obj = scene.Instantiate(fx.Name, [&](eng::GameObject& o) {
        o.transform().SetPosition(world);
        auto* sr = o.AddComponent<eng::SpriteRenderer>();
        sr->sortingOrder = fx.SortingOrder;
        if (sounds) o.AddComponent<eng::AudioSource>();
        auto* animator = o.AddComponent<SpriteAnimator>();
        if (auto anim = animations ? animations->Get(fx.Animation) : nullptr) {
            animator->Animations = {anim};
            if (!anim->Frames.empty()) sr->sprite = anim->Frames.front();
        }
        addBehaviour(o, *animator);
    });
    return obj;
}

}  // namespace

const EffectTemplate* CaveEffects::FindEffect(const std::string& effect) const {
    if (effect.empty()) return nullptr;
    const EffectTemplate* fx = _cave.Refs ? _cave.Refs->EffectByName(effect) : nullptr;
    // A missing catalogue ends up here too: any name that is not empty is then reported as
    // unknown.
    if (!fx) eng::Log::Error(_cave.LogName + ": unknown effect " + effect);
    return fx;
}

void CaveEffects::PlayExplosion(const std::string& effect, eng::Vec3 world, eng::Color tint) {
    const EffectTemplate* fx = FindEffect(effect);
    if (!fx || !_cave.GetScene()) return;
    CreateEffectObject(*_cave.GetScene(), _cave.Animations, *fx, world, true, [&](eng::GameObject& o, SpriteAnimator&) {
        auto* explosion = o.AddComponent<ExplosionFx>();
        explosion->Cave = &_cave;
        if (!fx->Sfx.empty()) explosion->Sfx = eng::AudioClips::Get(fx->Sfx);
        explosion->SetTint(tint);
    });
}

void CaveEffects::PlayExplosion(const std::string& effect, eng::Vec2i cell, eng::Color tint) {
    PlayExplosion(effect, _cave.CellToWorld(cell), tint);
}

void CaveEffects::PlayOneShotEffect(const std::string& effect, eng::Vec3 world) {
    const EffectTemplate* fx = FindEffect(effect);
    if (!fx || !_cave.GetScene()) return;
    // The dust of a dig makes no sound of its own.
    CreateEffectObject(*_cave.GetScene(), _cave.Animations, *fx, world, false,
                       [](eng::GameObject& o, SpriteAnimator& animator) {
                           o.AddComponent<PlayOneTimeSpriteAnim>()->UseAnimator(animator);
                       });
}

std::function<void(eng::Vec3)> CaveEffects::OneShotEffect(const std::string& effect) {
    // The name is copied but this is captured as a pointer, so the returned function must not be
    // called after these effects, and the cave they belong to, are gone.
    return [this, effect](eng::Vec3 world) { PlayOneShotEffect(effect, world); };
}

}  // namespace tg
