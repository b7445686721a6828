/*
 * Measures how a sound's strength is spread over pitch and how alike two such measurements are.
 * averageSpectrum cuts the samples into overlapping windowed frames, averages their power and
 * gathers it into the bands that spectrumBands lists. spectralCorrelation compares two results
 * place by place, so both must use the same bands in the same order.
 */
#include "sound/Spectrum.h"

#include <cmath>
#include <complex>
#include <cstddef>

namespace snd {
namespace {

constexpr double kPi = 3.141592653589793;
// Must be a power of two, as fft halves its input down to pairs.
constexpr std::size_t kFrame = 2048;
constexpr double kLowestHz = 50, kHighestHz = 16000, kBandsPerOctave = 6;

// In-place radix-2 transform, without scaling by the length. It first puts the values in
// bit-reversed order, then joins blocks of 2, 4, 8 and so on.
void fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i is below j keeps a pair from being swapped back. With 8 values, 1
        // (001) and 4 (100) change places once.
        if (i < j) std::swap(a[i], a[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> w = std::polar(1.0, -2.0 * kPi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn = 1;
            for (std::size_t k = 0; k < len / 2; ++k, wn *= w) {
                // Both values are read before either place is overwritten.
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
}

}  // namespace

// Centres a sixth of an octave apart: 50 of them, from 50 Hz to about 14.4 kHz, as the next step
// would pass 16 kHz.
std::vector<double> spectrumBands() {
    std::vector<double> out;
    for (double f = kLowestHz; f <= kHighestHz; f *= std::pow(2.0, 1.0 / kBandsPerOctave)) out.push_back(f);
    return out;
}

std::vector<double> averageSpectrum(const std::vector<double>& samples, int sampleRate) {
    // Mean power per bin over every frame that holds some of the sound.
    std::vector<double> power(kFrame / 2 + 1, 0.0);
    std::vector<std::complex<double>> frame(kFrame);
    int frames = 0;
    // Frames overlap by half, so 3000 samples give three. The first always runs, which keeps
    // frames above zero even for empty input.
    for (std::size_t start = 0; start == 0 || start < samples.size(); start += kFrame / 2) {
        for (std::size_t i = 0; i < kFrame; ++i) {
            // A Hann window fades the frame's edges, so cutting the sound there does not smear
            // energy across the bins.
            const double w = 0.5 - 0.5 * std::cos(2.0 * kPi * static_cast<double>(i) / kFrame);
            frame[i] = start + i < samples.size() ? samples[start + i] * w : 0.0;
        }
        fft(frame);
        for (std::size_t k = 0; k < power.size(); ++k) power[k] += std::norm(frame[k]);
        ++frames;
    }
    // Each band: the mean over the bins within half a band of its centre (at least the nearest).
    const double binHz = static_cast<double>(sampleRate) / kFrame, half = std::pow(2.0, 0.5 / kBandsPerOctave);
    std::vector<double> out;
    for (double centre : spectrumBands()) {
        double sum = 0;
        int bins = 0;
        // Bin 0 is the constant offset, not a tone, and is left out.
        for (std::size_t k = 1; k < power.size(); ++k) {
            const double f = static_cast<double>(k) * binHz;
            if (f >= centre / half && f < centre * half) sum += power[k], ++bins;
        }
        // Low bands can be narrower than a bin. At 48000 Hz bins lie 23.4 Hz apart and none falls
        // between 47.2 and 53.0 Hz, so the 50 Hz band takes bin 2. A centre beyond the last bin
        // gives 0.
        if (bins == 0) {
            const auto k = static_cast<std::size_t>(std::lround(centre / binHz));
            sum = k < power.size() ? power[k] : 0.0;
            bins = 1;
        }
        out.push_back(std::sqrt(sum / bins / frames));
    }
    return out;
}

// Pearson correlation over the shorter length. Overall loudness does not matter: {1, 2, 3} and {2,
// 4, 6} give 1.
double spectralCorrelation(const std::vector<double>& a, const std::vector<double>& b) {
    const std::size_t n = std::min(a.size(), b.size());
    if (n == 0) return 0;
    double ma = 0, mb = 0;
    for (std::size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= static_cast<double>(n), mb /= static_cast<double>(n);
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < n; ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    // A flat list has no variation to compare, so the result is 0 instead of a division by zero.
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace snd
