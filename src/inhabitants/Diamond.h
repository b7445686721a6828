#pragma once
// A diamond: falls and crushes like a boulder but never breaks tiles; the hero collects it
// by walking into it, and may step into its cell while it is not moving.
#include <cstdint>

#include "world/FallingEntity.h"

namespace tg {

class Diamond : public FallingEntity {
public:
    bool IsRequiredToWinLevel = true;  // counts towards the diamonds that open the exits
    int32_t DiamondCollectValue = 1;   // diamonds that collecting it is worth

    bool CanHeroMoveIn(Hero& hero) override;
    void ApplyTemplate(const EntityTemplate& tmpl) override;

protected:
    using FallingEntity::CanCrush;
    bool CanCrush(const Entity& entityUnder) const override;
    void OnCollisionButNotFallingOn(Entity& other) override;
};

}  // namespace tg
