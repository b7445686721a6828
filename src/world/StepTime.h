#pragma once
// Durations measured in whole simulation steps. Comparing in integer microseconds keeps
// "more than 0.7 s" exact for any authored value: in double, 35 * 0.02 already exceeds 0.7.
#include <cmath>
#include <cstdint>

#include "engine/Time.h"

namespace tg {

inline int64_t SecondsToMicros(double seconds) { return std::llround(seconds * 1e6); }

// True once `steps` fixed steps last strictly longer than `seconds`.
inline bool StepsExceed(int64_t steps, double seconds) {
    return steps * eng::Time::kFixedStepMicros > SecondsToMicros(seconds);
}

// True once `steps` fixed steps last at least `seconds`.
inline bool StepsReach(int64_t steps, double seconds) {
    return steps * eng::Time::kFixedStepMicros >= SecondsToMicros(seconds);
}

}  // namespace tg
