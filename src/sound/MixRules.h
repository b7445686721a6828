#pragma once
// How the game's mixer stacks voices, shared with the sound tool so that its checks hear the
// mix the game plays.
#include <cmath>

namespace snd {

// Looping voices of one clip share its loudness: each of n plays at this gain, so four fuses
// burning together sound about 2 LU louder than one instead of 6, and a blast stays on top.
inline double sharedLoopGain(int voices) { return voices <= 1 ? 1.0 : std::pow(static_cast<double>(voices), -0.35); }

}  // namespace snd
