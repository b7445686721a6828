/*
 * Turns a clip's samples into one loudness figure. Each sample runs through the shelf and then the
 * high-pass, and its square joins a running sum. The power of a window is then the difference of
 * two sums, so no window is added up sample by sample.
 */
#include "Loudness.h"

#include <algorithm>
#include <cmath>

namespace tg::sfx {
namespace {

constexpr double kPi = 3.141592653589793;

// Each filter carries its last two inputs and outputs, so one object serves one signal, fed in
// order.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double operator()(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        return y;
    }
};

// The meters' two analogue stages, mapped to this sample rate by the bilinear transform.
Biquad shelf(int sampleRate) {
    const double f0 = 1681.974450955533, gainDb = 3.999843853973347, q = 0.7071752369554196;
    const double k = std::tan(kPi * f0 / sampleRate);
    const double vh = std::pow(10.0, gainDb / 20.0), vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    // Dividing by a0 here lets Biquad do without that coefficient.
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad highPass(int sampleRate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

}  // namespace

double loudestWindowLufs(const std::vector<double>& samples, int sampleRate) {
    const std::size_t window = static_cast<std::size_t>(sampleRate / 10),
                      hop = static_cast<std::size_t>(sampleRate / 100);
    Biquad pre = shelf(sampleRate), rlb = highPass(sampleRate);
    // Running sums of the weighted power; the filters ring on into the silence after the clip.
    std::vector<double> sum(samples.size() + window + 1, 0.0);
    for (std::size_t i = 0; i + 1 < sum.size(); ++i) {
        const double y = rlb(pre(i < samples.size() ? samples[i] : 0.0));
        sum[i + 1] = sum[i] + y * y;
    }
    double loudest = 0;
    // A 1000-sample clip at 44100 Hz has window 4410 and hop 441, so the starts are 0, 441 and
    // 882, and the first covers the whole clip.
    for (std::size_t start = 0; start + window < sum.size(); start += hop)
        loudest = std::max(loudest, (sum[start + window] - sum[start]) / static_cast<double>(window));
    // Silence leaves loudest at 0, whose logarithm would be minus infinity.
    return loudest > 0 ? -0.691 + 10.0 * std::log10(loudest) : -200.0;
}

}  // namespace tg::sfx
