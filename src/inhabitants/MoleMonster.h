#pragma once
// A mole: walks its tunnels, digs into earth and enters the dug cell in the same decision,
// now and then turns into a one-sided opening, and goes home into its spawner.
#include "engine/Audio.h"
#include "inhabitants/Monster.h"

namespace tg {

class MoleMonster : public Monster {
public:
    eng::ClipPtr DigSfx;
    float IntersectionProb = 0.5f;  // chance of turning into a side passage

    // Reads IntersectionProb and the "DigSfx" sound.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    void MonsterAct() override;

protected:
    void TakeTurn();
    // In a tunnel (solid behind-left and behind-right, open behind) with exactly one free
    // side and the other solid: turns to it, when the draw allows.
    bool CheckTurnAtIntersection();
};

}  // namespace tg
