#include "engine/Resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace eng {

namespace {

constexpr int kTaps = 2 * Resampler::kHalfWidth;
constexpr int kPhases = 256;   // rows of the ready-made kernel, per clip sample
constexpr int kSteps = 512;    // entries of the widened kernel's table, per clip sample of distance
constexpr double kBeta = 7.0;  // window shape: side lobes near -70 dB
constexpr double kPi = 3.141592653589793;

double BesselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// The kernel at a distance of t clip samples, at normal speed.
double KernelAt(double t) {
    const double r = t / Resampler::kHalfWidth;
    if (r <= -1 || r >= 1) return 0;
    const double x = 2.0 * kPi * Resampler::kCutoff * t;
    const double sinc = x == 0 ? 1.0 : std::sin(x) / x;
    return sinc * BesselI0(kBeta * std::sqrt(1.0 - r * r)) / BesselI0(kBeta);
}

struct Tables {
    // At normal speed and slower: the kTaps weights for each of kPhases + 1 fractions, and
    // their sums, read with a straight line between neighbouring rows.
    std::vector<float> phases, sums;
    // Widened for faster voices: one half of the kernel by distance.
    std::vector<float> half;

    Tables()
        : phases(static_cast<size_t>((kPhases + 1) * kTaps)),
          sums(kPhases + 1),
          half(Resampler::kHalfWidth * kSteps + 2, 0.f) {
        for (int p = 0; p <= kPhases; ++p) {
            const double frac = static_cast<double>(p) / kPhases;
            double sum = 0;
            for (int j = 0; j < kTaps; ++j) {
                const double w = KernelAt(j - Resampler::kHalfWidth + 1 - frac);
                phases[static_cast<size_t>(p * kTaps + j)] = static_cast<float>(w);
                sum += w;
            }
            sums[static_cast<size_t>(p)] = static_cast<float>(sum);
        }
        for (int i = 0; i < Resampler::kHalfWidth * kSteps; ++i)
            half[static_cast<size_t>(i)] = static_cast<float>(KernelAt(static_cast<double>(i) / kSteps));
    }
};

const Tables& Kernel() {
    static const Tables tables;
    return tables;
}

float Sample(const float* samples, long n, long at, bool loop) {
    if (at >= 0 && at < n) return samples[at];
    return loop ? samples[((at % n) + n) % n] : 0.f;
}

}  // namespace

float Resampler::At(const float* samples, size_t count, double pos, double step, bool loop) {
    if (count == 0) return 0;
    const long n = static_cast<long>(count);
    const double whole = std::floor(pos);
    const double frac = pos - whole;
    // A voice at the output's own rate, on a sample, is that sample: no filtering at all.
    if (step == 1.0 && frac == 0 && pos < static_cast<double>(count)) return samples[static_cast<size_t>(pos)];
    const Tables& k = Kernel();
    float acc = 0, norm = 0;

    if (step <= 1) {
        const double row = frac * kPhases;
        const int p = static_cast<int>(row);
        const float a = static_cast<float>(row - p);
        const float* w0 = &k.phases[static_cast<size_t>(p * kTaps)];
        const float* w1 = w0 + kTaps;
        const long first = static_cast<long>(whole) - kHalfWidth + 1;
        if (first >= 0 && first + kTaps <= n) {
            // Four running sums, so the compiler can keep them in one vector register.
            const float* s = samples + first;
            float sum[4] = {0, 0, 0, 0};
            for (int j = 0; j < kTaps; j += 4)
                for (int l = 0; l < 4; ++l) sum[l] += (w0[j + l] + (w1[j + l] - w0[j + l]) * a) * s[j + l];
            acc = (sum[0] + sum[1]) + (sum[2] + sum[3]);
        } else {
            for (int j = 0; j < kTaps; ++j) acc += (w0[j] + (w1[j] - w0[j]) * a) * Sample(samples, n, first + j, loop);
        }
        norm =
            k.sums[static_cast<size_t>(p)] + (k.sums[static_cast<size_t>(p) + 1] - k.sums[static_cast<size_t>(p)]) * a;
    } else {
        // Faster than the output can carry: the kernel stretched by the step, so its cut-off
        // falls at the output's Nyquist frequency.
        const double scale = 1.0 / step;
        const double reach = kHalfWidth / scale;
        const long first = static_cast<long>(std::floor(pos - reach)) + 1;
        const long last = static_cast<long>(std::floor(pos + reach));
        const float stride = static_cast<float>(scale * kSteps);
        const float end = static_cast<float>(kHalfWidth * kSteps);
        const float* h = k.half.data();
        const bool inside = first >= 0 && last < n;
        float u = static_cast<float>((static_cast<double>(first) - pos) * scale * kSteps);
        for (long at = first; at <= last; ++at, u += stride) {
            const float d = std::min(std::fabs(u), end);
            const int i = static_cast<int>(d);
            const float w = h[i] + (h[i + 1] - h[i]) * (d - static_cast<float>(i));
            norm += w;
            acc += w * (inside ? samples[at] : Sample(samples, n, at, loop));
        }
    }
    // Dividing by the weights keeps a steady level exactly steady whatever the fraction.
    return norm > 0 ? acc / norm : 0;
}

}  // namespace eng
