#pragma once
// A mine: armed by the hero when placed, it never moves again and looks for monsters in the
// eight cells around it once per period; one found there sets it off. The hero never does.
#include <cstdint>

#include "engine/Audio.h"
#include "inhabitants/ExplosiveItem.h"

namespace tg {

class SpriteAnimator;

class Mine : public ExplosiveItem {
public:
    float TriggerCheckPeriod = 1;  // seconds between two looks
    eng::ClipPtr TriggerCheckSfx;  // played at each look

    bool IsArmed() const { return _isArmed; }
    // Arms it once: it never moves again and its picture stands upright.
    void Arm();
    void OnPlacedByHero() override { Arm(); }
    // A live monster is registered in one of the eight cells around it.
    bool CheckTriggering() const;

    void Awake() override;
    // Movement, then (armed) the periodic look and the "check" / "armed" animations.
    void UpdateEntity() override;
    // Reads TriggerCheckPeriod and the "TriggerCheckSfx" sound.
    void ApplyTemplate(const EntityTemplate& tmpl) override;

protected:
    // An armed mine looks around at every turn.
    bool TurnIsEmptyAsleep() const override { return !_isArmed; }

    bool _isArmed = false;
    int64_t _checkSteps = 0;      // steps since the last look (or the arming)
    int64_t _checkAnimSteps = 0;  // steps since the last look began showing "check"
    bool _showingCheck = false;   // a look has happened: "check" shows for a quarter period
    SpriteAnimator* _animator = nullptr;
};

}  // namespace tg
