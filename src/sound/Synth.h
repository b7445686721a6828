#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sound/Recipe.h"

namespace snd {

// The clip's voices mixed, band-limited and cleaned (no offset; a loop folded so that its
// end runs into its start), before its level is set.
std::vector<double> synthesise(const Clip& clip, int sampleRate);

// Renders a clip to 16-bit mono samples at the loudness its recipe asks; throws when that
// level would take the clip's peak past -1 dBFS. Deterministic: noise comes from a
// generator seeded by the clip's name, so a clip sounds the same on every build.
std::vector<std::int16_t> render(const Clip& clip, int sampleRate);

// How many samples render makes of the clip, found without rendering it.
std::size_t renderedLength(const Clip& clip, int sampleRate);

}  // namespace snd
