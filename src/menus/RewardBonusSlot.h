#pragma once
// One slot of the bonus roulette a rewarded video spins on the main menu.
#include <cstdint>

#include "levels/PlayState.h"

namespace tg {

struct RewardBonusSlot {
    int32_t Weight = 0;  // relative chance; a slot of weight 0 is never drawn
    RewardBonusType Type = RewardBonusType::NONE;
    int32_t Amount = 0;  // seconds, lives, items or diamonds, as the level start applies it
};

}  // namespace tg
