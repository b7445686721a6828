#pragma once
// One entry of a generator's pattern list: the pattern and how often it comes up.
#include <cstdint>
#include <memory>

#include "levels/LevelPattern.h"

namespace tg {

struct LevelPatternChoice {
    int32_t Weight = 1;  // relative frequency; 0 never drawn
    std::shared_ptr<const LevelPattern> Pattern;
};

}  // namespace tg
