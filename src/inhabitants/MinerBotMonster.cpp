/*
 * Drives a monster that walks straight on, clears its way and rests between stretches. Each
 * decision tries walking, then pushing, then digging, and turns aside only when all three fail.
 * The side choice is a free function because moles share it.
 */
#include "inhabitants/MinerBotMonster.h"

#include "engine/Random.h"
#include "world/Cave.h"
#include "world/Direction.h"
#include "world/EntityTemplate.h"

namespace tg {

eng::Vec2i SideTurnDirection(const Cave* cave, eng::Vec2i cell, eng::Vec2i dir) {
    const eng::Vec2i left = LeftOfDir(dir), right = RightOfDir(dir);
    // Without a cave neither side counts as open, and the draw decides.
    const bool lOk = cave && cave->IsCellFreeOrDiggable(cell + left);
    const bool rOk = cave && cave->IsCellFreeOrDiggable(cell + right);
    if (lOk && rOk) return eng::Random::Shared().Value() <= 0.5f ? right : left;
    if (lOk) return left;
    if (rOk) return right;
    // Turns even when both sides are blocked, so the next decision tests another direction.
    return eng::Random::Shared().Value() <= 0.5f ? left : right;
}

void MinerBotMonster::ApplyTemplate(const EntityTemplate& tmpl) {
    Monster::ApplyTemplate(tmpl);
    TravelCells = tmpl.Setting<int32_t>("TravelCells", TravelCells);
    LongIdleDelay = tmpl.Setting<int32_t>("LongIdleDelay", LongIdleDelay);
    if (auto it = tmpl.Sounds.find("DigSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        DigSfx = eng::AudioClips::Get(it->second);
    if (auto it = tmpl.Sounds.find("PushSfx"); it != tmpl.Sounds.end() && !it->second.empty())
        PushSfx = eng::AudioClips::Get(it->second);
}

void MinerBotMonster::TakeTurn() {
    TurnTo(SideTurnDirection(cave(), _cell, _direction));
    Face();
}

void MinerBotMonster::MonsterAct() {
    // With TravelCells 5, five walked cells bring the counter to 5 and the sixth decision rests.
    // Pushing and digging neither raise nor reset it.
    if (_travelCounter >= TravelCells) {
        // A rest after a stretch; it walks on the same way afterwards.
        _travelCounter = 0;
        Idle(static_cast<double>(LongIdleDelay), "idle");
        return;
    }
    if (CanMove(_direction)) {
        ++_travelCounter;
        MoveForward("walk");
    } else if (CanPush(_direction)) {
        // The bot stays in its cell and waits; the next decision tests the way ahead afresh.
        Push(_direction, PushSfx, "push");
        Idle(IdleDelay, "push");
    } else if (CanDig(_direction)) {
        // Digging only opens the cell. Walking in is left to a later decision, unlike the mole's.
        Dig(_direction, DigSfx, "dig");
        Idle(IdleDelay, "dig");
    } else {
        _travelCounter = 0;
        TakeTurn();
        Idle(static_cast<double>(LongIdleDelay), "idle");
    }
}

}  // namespace tg
