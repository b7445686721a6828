#pragma once
// Reads a clip between its samples for a voice whose rate differs from the output's: a
// Kaiser-windowed sinc kernel instead of a straight line between neighbours, so the clip's
// spectrum is not mirrored above its own Nyquist frequency. A voice played faster than the
// output can carry gets a kernel widened by that ratio, which filters out what would fold
// back down as aliases (a fuse at pitch 2, a pitch-varied hiss).
#include <cstddef>

namespace eng {

class Resampler {
public:
    static constexpr int kHalfWidth = 16;    // kernel zero crossings either side at normal speed
    static constexpr double kCutoff = 0.43;  // pass band, as a fraction of the clip's rate

    // The clip's value at fractional position pos, for a voice moving `step` clip samples per
    // output sample. Samples before or after the clip are read round the loop, or as silence.
    static float At(const float* samples, size_t count, double pos, double step, bool loop);
};

}  // namespace eng
