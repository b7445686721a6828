#pragma once
// Boulders, diamonds, bonuses and items: things that fall and roll. They sleep while nothing
// around them can change, and the grid wakes them when a neighbouring cell empties.
#include "world/Entity.h"

namespace tg {

class FallingEntity : public Entity {
public:
    bool IsAsleep() const { return _isAsleep; }
    // Makes it look at its surroundings again on its next turn.
    void WakeUp() { _isAsleep = false; }

protected:
    bool _isAsleep = false;
};

}  // namespace tg
