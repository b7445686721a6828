#pragma once
// Where the play screen takes the seed of the cave's random numbers each time it is created:
// a fixed seed (--seed, and the sim tool), or a seed drawn at launch from the system's
// entropy and advanced by one for every later level start.
#include <cstdint>

namespace tg {

class PlaySeed {
public:
    static void UseFixed(uint32_t seed);
    static void UseLaunchSeed(uint32_t drawnAtLaunch);
    // The seed of this level start: seeds eng::Random::Shared() and logs "random seed <n>".
    static uint32_t SeedLevelStart();
    static uint32_t LastSeed() { return _last; }

private:
    static inline bool _fixed = true;
    static inline uint32_t _next = 1;
    static inline uint32_t _last = 1;
};

}  // namespace tg
