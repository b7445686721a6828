#pragma once
// Where the play screen takes the seed of the cave's random numbers each time it is created:
// a fixed seed (--seed, and the sim tool), or a seed drawn at launch from the system's
// entropy and advanced by one for every later level start. The context holds one.
#include <cstdint>

namespace tg {

class PlaySeed {
public:
    void UseFixed(uint32_t seed);
    void UseLaunchSeed(uint32_t drawnAtLaunch);
    // The seed of this level start: seeds eng::Random::Shared() and logs "random seed <n>".
    uint32_t SeedLevelStart();
    uint32_t LastSeed() const { return _last; }

private:
    bool _fixed = true;
    uint32_t _next = 1;
    uint32_t _last = 1;
};

}  // namespace tg
