#pragma once

#include <cstdint>
#include <vector>

#include "Recipe.h"

namespace tg::sfx {

// Renders a clip to 16-bit mono samples at the loudness its recipe asks; throws when that
// level would take the clip's peak past -1 dBFS. Deterministic: noise comes from a
// generator seeded by the clip's name, so a clip sounds the same on every build.
std::vector<std::int16_t> render(const Clip& clip, int sampleRate);

}  // namespace tg::sfx
