#pragma once
// A miner bot: walks at most TravelCells cells in a row, then rests LongIdleDelay seconds;
// pushes falling things sideways and digs earth in its way; turns aside when stuck.
#include <cstdint>

#include "engine/Audio.h"
#include "inhabitants/Monster.h"

namespace tg {

class Cave;

class MinerBotMonster : public Monster {
public:
    int32_t TravelCells = 5;
    int32_t LongIdleDelay = 5;  // whole seconds
    eng::ClipPtr DigSfx;
    eng::ClipPtr PushSfx;

    int32_t TravelCounter() const { return _travelCounter; }

    // Reads TravelCells, LongIdleDelay and the "DigSfx" and "PushSfx" sounds.
    void ApplyTemplate(const EntityTemplate& tmpl) override;
    void MonsterAct() override;

protected:
    // Turns towards a free-or-diggable side, at random when both or neither are.
    void TakeTurn();

    int32_t _travelCounter = 0;  // cells walked since the last rest or turn
};

// The side turn of miner bots and moles: a free-or-diggable side wins; both or neither are
// drawn at random (right on a draw <= 0.5 when both, left when neither).
eng::Vec2i SideTurnDirection(const Cave* cave, eng::Vec2i cell, eng::Vec2i dir);

}  // namespace tg
