#include "sound/Loudness.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace snd {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kHopSeconds = 0.1;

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
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad meterHighPass(int sampleRate) {
    const double f0 = 38.13547087602444, q = 0.5003270373238773;
    const double k = std::tan(kPi * f0 / sampleRate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

// A second-order high-pass of quality q at hz (the audio cookbook's form).
Biquad highPassStage(int sampleRate, double hz, double q) {
    const double w = 2.0 * kPi * hz / sampleRate, alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
    const double a0 = 1.0 + alpha;
    return {(1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0};
}

// Runs the filters over the sound as it is heard: a loop once to settle them, then once more
// for the output; a one-shot followed by silence up to `minLength` samples.
template <typename Filter>
std::vector<double> filtered(const std::vector<double>& samples, bool loop, std::size_t minLength, Filter&& f) {
    if (loop && !samples.empty()) {
        for (double s : samples) f(s);
        std::vector<double> out(samples.size());
        for (std::size_t i = 0; i < samples.size(); ++i) out[i] = f(samples[i]);
        return out;
    }
    std::vector<double> out(std::max(samples.size(), minLength));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = f(i < samples.size() ? samples[i] : 0.0);
    return out;
}

std::vector<double> kWeighted(const std::vector<double>& samples, int sampleRate, bool loop, std::size_t minLength) {
    Biquad pre = shelf(sampleRate), rlb = meterHighPass(sampleRate);
    return filtered(samples, loop, minLength, [&](double x) { return rlb(pre(x)); });
}

// Mean squares of the windows of `window` samples every `hop` samples over the weighted signal.
std::vector<double> powers(const std::vector<double>& y, bool loop, std::size_t window, std::size_t hop) {
    std::vector<double> out;
    const std::size_t n = y.size();
    if (n == 0 || window == 0) return out;
    std::vector<double> sum(n + 1, 0.0);
    for (std::size_t i = 0; i < n; ++i) sum[i + 1] = sum[i] + y[i] * y[i];
    if (!loop) {
        for (std::size_t start = 0; start + window <= n; start += hop)
            out.push_back((sum[start + window] - sum[start]) / static_cast<double>(window));
        return out;
    }
    // A window longer than the loop takes it whole as many times as it fits, then a part.
    auto part = [&](std::size_t at, std::size_t length) {
        return at + length <= n ? sum[at + length] - sum[at] : (sum[n] - sum[at]) + sum[at + length - n];
    };
    for (std::size_t start = 0; start < n; start += hop)
        out.push_back((static_cast<double>(window / n) * sum[n] + part(start, window % n)) /
                      static_cast<double>(window));
    return out;
}

double gatedMean(const std::vector<double>& blocks) {
    // The absolute gate, then the relative one 10 LU under the mean of what passed it.
    double sum = 0;
    int count = 0;
    for (double z : blocks)
        if (powerToLufs(z) > -70) sum += z, ++count;
    if (count == 0) return 0;
    const double relative = powerToLufs(sum / count) - 10;
    sum = 0, count = 0;
    for (double z : blocks)
        if (powerToLufs(z) > -70 && powerToLufs(z) > relative) sum += z, ++count;
    return count ? sum / count : 0;
}

}  // namespace

double powerToLufs(double meanSquare) { return meanSquare > 0 ? -0.691 + 10.0 * std::log10(meanSquare) : kSilentLufs; }

std::vector<double> windowPowers(const std::vector<double>& samples, int sampleRate, bool loop, double seconds) {
    const auto window = static_cast<std::size_t>(std::lround(seconds * sampleRate));
    const auto hop = static_cast<std::size_t>(std::lround(kHopSeconds * sampleRate));
    return powers(kWeighted(samples, sampleRate, loop, window), loop, window, std::max<std::size_t>(hop, 1));
}

Loudness measureLoudness(const std::vector<double>& samples, int sampleRate, bool loop) {
    Loudness l;
    const std::vector<double> momentary = windowPowers(samples, sampleRate, loop, 0.4);
    const std::vector<double> shortTerm = windowPowers(samples, sampleRate, loop, 3.0);
    l.integrated = powerToLufs(gatedMean(momentary));
    for (double z : momentary) l.maxMomentary = std::max(l.maxMomentary, powerToLufs(z));
    for (double z : shortTerm) l.maxShortTerm = std::max(l.maxShortTerm, powerToLufs(z));
    return l;
}

std::vector<double> highPassed(const std::vector<double>& samples, int sampleRate, double hz, bool loop) {
    Biquad a = highPassStage(sampleRate, hz, 0.5411961001461971), b = highPassStage(sampleRate, hz, 1.3065629648763766);
    return filtered(samples, loop, samples.size(), [&](double x) { return b(a(x)); });
}

double highPassLoss(const std::vector<double>& samples, int sampleRate, bool loop, double hz) {
    return measureLoudness(samples, sampleRate, loop).integrated -
           measureLoudness(highPassed(samples, sampleRate, hz, loop), sampleRate, loop).integrated;
}

}  // namespace snd
