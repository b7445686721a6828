#pragma once

#include <vector>

namespace tg::sfx {

// Loudness as a listener weighs it: the signal goes through the K filter of broadcast
// meters (a +4 dB shelf above 1.5 kHz, then a high-pass at 38 Hz), and the mean square of
// the loudest 100 ms window, stepped every 10 ms, is read in LUFS. A clip shorter than the
// window is measured as if followed by silence. Silence reads -200.
double loudestWindowLufs(const std::vector<double>& samples, int sampleRate);

}  // namespace tg::sfx
