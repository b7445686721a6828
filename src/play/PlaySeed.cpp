/*
 * Reseeds the shared random generator per level start, repeating a fixed seed or counting up from
 * the launch seed.
 */
#include "play/PlaySeed.h"

#include <string>

#include "engine/Log.h"
#include "engine/Random.h"

namespace tg {

void PlaySeed::UseFixed(uint32_t seed) {
    _fixed = true;
    _next = seed;
}

void PlaySeed::UseLaunchSeed(uint32_t drawnAtLaunch) {
    _fixed = false;
    _next = drawnAtLaunch;
}

uint32_t PlaySeed::SeedLevelStart() {
    // Launch seed 7 yields 7, then 8; fixed 7 yields 7 again.
    _last = _next;
    if (!_fixed) ++_next;  // wraps at 2^32, still a seed
    eng::Random::Shared().InitState(_last);
    // Passing this number to UseFixed brings the same generator state back.
    eng::Log::Info("random seed " + std::to_string(_last));
    return _last;
}

}  // namespace tg
