#pragma once
// The random numbers of a launch: the play screen's seeds (fixed by --seed, else drawn at
// launch and advanced for each level start) and the shared generator itself, seeded before
// the first screen, so that the main menu's first adventure seed differs from launch to
// launch unless --seed fixes it.
#include <cstdint>
#include <functional>
#include <optional>

namespace tg {

class PlaySeed;

// entropy is asked only when there is no fixed seed.
void SeedLaunch(const std::optional<uint32_t>& fixedSeed, PlaySeed& seeds, const std::function<uint32_t()>& entropy);

}  // namespace tg
