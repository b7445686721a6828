#pragma once
// Bombs and mines: exploding them is a full blast over the eight cells around them, which
// destroys what stands there, digs earth, breaks destructible walls, lights unlit bombs and
// sets off lit bombs and mines.
#include "inhabitants/Item.h"

namespace tg {

class ExplosiveItem : public Item {
public:
    // Once: removed with its own effect, then the blast, bottom row first and each row from
    // right to left. A nested blast runs to its end before this one goes on.
    void Explode(EntityDeath cause) override;
};

}  // namespace tg
