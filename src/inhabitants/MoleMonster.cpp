/*
 * Drives a monster that follows tunnels and extends them. Each decision walks on or turns into a
 * side opening, else digs ahead, else tries to enter a spawner, and only then turns aside.
 */
#include "inhabitants/MoleMonster.h"

#include "engine/Random.h"
#include "inhabitants/MinerBotMonster.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"

namespace tg {

void MoleMonster::ApplyTemplate(const EntityTemplate& tmpl) {
    Monster::ApplyTemplate(tmpl);
    IntersectionProb = tmpl.Setting<float>("IntersectionProb", IntersectionProb);
    if (auto it = tmpl.Sounds.find("DigSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        DigSfx = eng::AudioClips::Get(it->second);
}

void MoleMonster::TakeTurn() {
    TurnTo(SideTurnDirection(cave(), _cell, _direction));
    Face();
}

bool MoleMonster::CheckTurnAtIntersection() {
    // The draw comes first, so each call uses up one random number even outside a tunnel. At 0.5,
    // a draw of 0.7 keeps the mole straight.
    if (eng::Random::Shared().Value() > IntersectionProb) return false;
    // In a tunnel: open behind, closed behind on both sides.
    if (IsSolid(MyBackCell()) || !IsSolid(MyBackLeftCell()) || !IsSolid(MyBackRightCell())) return false;
    const eng::Vec2i left = LeftOfDir(_direction), right = RightOfDir(_direction);
    // Heading up with the left cell free and the right one solid, it turns left; with both free it
    // goes straight on.
    if (IsFree(MyLeftCell()) && IsSolid(MyRightCell())) {
        _direction = left;
        return true;
    }
    if (IsFree(MyRightCell()) && IsSolid(MyLeftCell())) {
        _direction = right;
        return true;
    }
    return false;
}

void MoleMonster::MonsterAct() {
    if (CanMove(_direction)) {
        if (CheckTurnAtIntersection()) {
            Face();
            // The turn takes this decision; walking the new way waits for IdleDelay.
            Idle(IdleDelay, "idle");
        } else {
            MoveForward("walk");
        }
        return;
    }
    if (CanDig(_direction)) {
        // A mole digs and enters the cell in the same decision.
        Dig(_direction, DigSfx, "dig");
        MoveForward("dig");
        return;
    }
    // On success the spawner has taken charge of the mole, so nothing more may be done with it
    // here.
    if (TryEnterSpawner(_direction)) return;
    TakeTurn();
    Idle(IdleDelay, "idle");
}

}  // namespace tg
