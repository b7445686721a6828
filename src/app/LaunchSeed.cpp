/*
 * Seeds the play screen's seeds and the shared generator. A fixed seed goes to both; otherwise
 * entropy is called twice, so each gets its own draw.
 */
#include "app/LaunchSeed.h"

#include "engine/Random.h"
#include "play/PlaySeed.h"

namespace tg {

void SeedLaunch(const std::optional<uint32_t>& fixedSeed, PlaySeed& seeds, const std::function<uint32_t()>& entropy) {
    if (fixedSeed) {
        seeds.UseFixed(*fixedSeed);
        eng::Random::Shared().InitState(*fixedSeed);
        return;
    }
    seeds.UseLaunchSeed(entropy());
    eng::Random::Shared().InitState(entropy());
}

}  // namespace tg
