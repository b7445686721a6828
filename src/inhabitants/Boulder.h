#pragma once
// A boulder: crushes the hero, monsters and spawners it falls on, breaks destructible walls
// below it, and is never entered by the hero (only pushed).
#include "world/FallingEntity.h"

namespace tg {

class Boulder : public FallingEntity {
protected:
    bool CanCrush(const Entity& entityUnder) const override;
    bool CanCrush(const GameTile& tileUnder) const override;
    void OnCollisionButNotFallingOn(Entity& other) override;
};

}  // namespace tg
