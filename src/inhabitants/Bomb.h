#pragma once
// A bomb or sticky bomb: lit by the hero when placed (or by a blast), it burns its fuse while
// it falls and rolls (a sticky one hangs where it was lit) and then blasts.
#include <cstdint>

#include "engine/Audio.h"
#include "inhabitants/ExplosiveItem.h"

namespace tg {

class SpriteAnimator;

class Bomb : public ExplosiveItem {
public:
    float FuseTimer = 3;  // seconds
    bool UseShakeEffect = true;
    float ShakeMinAmplitude = 0.1f;   // world units, when just lit
    float ShakeMaxAmplitude = 0.25f;  // world units, at the end of the fuse
    float ShakeMinSpeed = 5;          // radians per second, when just lit
    float ShakeMaxSpeed = 20;         // radians per second, at the end of the fuse
    eng::ClipPtr FuseSfx;             // looping while the fuse burns
    float FuseMaxPitchModifer = 1;    // extra pitch of the fuse sound at the end
    bool IsStickyBomb = false;        // a lit sticky bomb stays where it is

    bool IsIgnited() const { return _isIgnited; }
    // Lit in the current simulation step (the window runs several steps per frame, the sim
    // tool one: both must agree on what a chain of bombs does).
    bool HasJustBeenIgnitedThisFrame() const;
    // Fuse time left, from the whole steps burnt.
    double Fuse() const;
    int64_t IgnitedStep() const { return _ignitedStep; }

    // Lights the fuse once; a sticky bomb freezes in place.
    void IgniteFuse();
    void OnPlacedByHero() override { IgniteFuse(); }

    void Awake() override;
    // Falls and rolls, then burns the fuse: shake, "fuse" animation, rising fuse sound, blast.
    void UpdateEntity() override;
    // Reads the fuse and shake settings and the "FuseSfx" sound.
    void ApplyTemplate(const EntityTemplate& tmpl) override;

protected:
    // A lit fuse burns at every turn.
    bool TurnIsEmptyAsleep() const override { return !_isIgnited; }

    bool _isIgnited = false;
    int64_t _ignitedStep = 0;  // simulation step in which it was lit
    int64_t _fuseSteps = 0;    // steps burnt since it was lit
    int64_t _shakeSteps = 0;   // steps since the shaking began
    SpriteAnimator* _animator = nullptr;
};

}  // namespace tg
