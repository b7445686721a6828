/*
 * Drives an ant's turn as a chain of attempts in which the first to succeed ends the turn: walk
 * on, enter a spawner, strike an enemy, and otherwise turn on the spot and idle. The colony comes
 * from the template as text and decides who counts as an enemy. An ant template is read the same
 * way through ColonyOfTemplate, so a spawner can be judged by what it would release.
 */
#include "inhabitants/AntMonster.h"

#include "inhabitants/MonsterSpawner.h"
#include "world/Cave.h"
#include "world/EntityTemplate.h"

namespace tg {

std::string ToString(AntColony colony) {
    switch (colony) {
        case AntColony::ORANGE: return "ORANGE";
        case AntColony::GREEN: return "GREEN";
    }
    return std::to_string(static_cast<int32_t>(colony));
}

// Compares against ToString, so the names are spelled in one place. On unknown text out is left
// untouched, and both callers rely on that to keep a default.
bool AntColonyFromString(const std::string& text, AntColony& out) {
    for (AntColony c : {AntColony::ORANGE, AntColony::GREEN})
        if (ToString(c) == text) {
            out = c;
            return true;
        }
    return false;
}

bool AntMonster::ColonyOfTemplate(const EntityTemplate& tmpl, tg::AntColony& out) {
    if (tmpl.Class != "AntMonster") return false;
    tg::AntColony colony = tg::AntColony::ORANGE;
    // The colony is preset to ORANGE, so a missing setting and an unknown name both end as ORANGE.
    AntColonyFromString(tmpl.Setting<std::string>("AntColony", ToString(colony)), colony);
    out = colony;
    return true;
}

void AntMonster::ApplyTemplate(const EntityTemplate& tmpl) {
    Monster::ApplyTemplate(tmpl);
    AntColonyFromString(tmpl.Setting<std::string>("AntColony", ToString(AntColony)), AntColony);
}

void AntMonster::MonsterAct() {
    // Looked at before anything moves this turn.
    const bool leftSolid = IsSolid(MyLeftCell());
    if (CanMove(_direction)) {
        MoveForward("walk");
        return;
    }
    if (TryEnterSpawner(_direction)) return;
    if (TryKillEnemyAnt(_direction)) return;
    if (!leftSolid && CanMove(LeftOfDir(_direction)))
        TurnLeft();
    else
        TurnRight();
    Face();
    Idle(IdleDelay, "idle");
}

bool AntMonster::TryKillEnemyAnt(eng::Vec2i dir) {
    Cave* cave = this->cave();
    if (!cave) return false;
    // The probe also finds an ant still walking into or out of the cell ahead. Read first: a
    // dormant boulder or diamond is no victim, and need not be built to be asked.
    const Entity* seen = cave->ReadProbeEntity(this, _cell + dir);
    if (!seen || seen->IsRemoved() ||
        (!dynamic_cast<const AntMonster*>(seen) && !dynamic_cast<const MonsterSpawner*>(seen)))
        return false;
    Entity* e = cave->ProbeEntity(this, _cell + dir);  // the same, found before anything dormant
    if (!e || e->IsRemoved()) return false;
    Entity* victim = nullptr;
    if (auto* ant = dynamic_cast<AntMonster*>(e)) {
        if (ant->AntColony != AntColony) victim = ant;
    } else if (auto* spawner = dynamic_cast<MonsterSpawner*>(e)) {
        // Has no value until ColonyOfTemplate returns true, so that call must stay ahead of the
        // comparison in the condition below.
        tg::AntColony colony;
        if (const EntityTemplate* tmpl = spawner->MonsterTemplateRecord();
            tmpl && ColonyOfTemplate(*tmpl, colony) && colony != AntColony)
            victim = spawner;
    }
    if (!victim) return false;
    victim->Explode(EntityDeath::ENEMY);
    Idle(IdleDelay, "idle");
    return true;
}

}  // namespace tg
