/*
 * Burns the fuse of a lit bomb in whole simulation steps and derives its shake and sound pitch
 * from the share burnt. IgniteFuse starts the count, UpdateEntity advances it and ends in Explode,
 * and the template supplies the fuse length and the effect ranges.
 */
#include "inhabitants/Bomb.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "presentation/SpriteAnimator.h"
#include "world/EntityTemplate.h"
#include "world/StepTime.h"

namespace tg {
namespace {

float Lerp(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

// Compares step numbers, so it turns false once the step count moves on. ExplosiveItem::Explode
// relies on it to spare a bomb lit in the same step.
bool Bomb::HasJustBeenIgnitedThisFrame() const { return _isIgnited && _ignitedStep == eng::Time::fixedStepCount; }

double Bomb::Fuse() const { return _isIgnited ? FuseTimer - eng::Time::StepsToSeconds(_fuseSteps) : 0.0; }

void Bomb::IgniteFuse() {
    // A second call must not restart a burning fuse.
    if (_isIgnited) return;
    _isIgnited = true;
    Wake();
    _ignitedStep = eng::Time::fixedStepCount;
    _fuseSteps = 0;
    if (IsStickyBomb) SetIsSticky(true);
}

void Bomb::Awake() {
    ExplosiveItem::Awake();
    _animator = gameObject().GetComponentInChildren<SpriteAnimator>(true);
}

void Bomb::UpdateEntity() {
    ExplosiveItem::UpdateEntity();
    // Tested after the base update, which may have removed the bomb.
    if (_isRemoved || !_isIgnited) return;

    ++_fuseSteps;
    // The fuse is out once the burnt steps reach its length.
    if (StepsReach(_fuseSteps, FuseTimer)) {
        Explode(EntityDeath::EXPLOSION);
        return;
    }
    // Share of the fuse burnt, 0 to 1: with 1.5 of 3 seconds left it is 0.5, which gives the
    // default shake a speed of 12.5 and an amplitude of 0.175.
    const float p = FuseTimer > 0 ? eng::Clamp01(static_cast<float>(1.0 - Fuse() / FuseTimer)) : 1.f;

    if (UseShakeEffect && _sr) {
        ++_shakeSteps;
        const float speed = Lerp(ShakeMinSpeed, ShakeMaxSpeed, p);
        const float amplitude = Lerp(ShakeMinAmplitude, ShakeMaxAmplitude, p);
        const double t = eng::Time::StepsToSeconds(_shakeSteps);
        _sr->transform().localPosition = {amplitude * static_cast<float>(std::sin(speed * t)), 0, 0};
    }
    if (_animator) _animator->Play("fuse", 1);
    // Started only while no sound plays, so the loop is not restarted at every step.
    if (!IsPlayingSfx()) PlaySfxLoop(FuseSfx, 0.1f);
    if (_audio) _audio->SetPitch(1 + p * FuseMaxPitchModifer);
}

void Bomb::ApplyTemplate(const EntityTemplate& tmpl) {
    ExplosiveItem::ApplyTemplate(tmpl);
    FuseTimer = tmpl.Setting<float>("FuseTimer", FuseTimer);
    UseShakeEffect = tmpl.Setting<bool>("UseShakeEffect", UseShakeEffect);
    ShakeMinAmplitude = tmpl.Setting<float>("ShakeMinAmplitude", ShakeMinAmplitude);
    ShakeMaxAmplitude = tmpl.Setting<float>("ShakeMaxAmplitude", ShakeMaxAmplitude);
    ShakeMinSpeed = tmpl.Setting<float>("ShakeMinSpeed", ShakeMinSpeed);
    ShakeMaxSpeed = tmpl.Setting<float>("ShakeMaxSpeed", ShakeMaxSpeed);
    FuseMaxPitchModifer = tmpl.Setting<float>("FuseMaxPitchModifer", FuseMaxPitchModifer);
    IsStickyBomb = tmpl.Setting<bool>("IsStickyBomb", IsStickyBomb);
    if (auto it = tmpl.Sounds.find("FuseSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        FuseSfx = eng::AudioClips::Get(it->second);
}

}  // namespace tg
