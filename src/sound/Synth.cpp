#include "sound/Synth.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

#include "sound/Loudness.h"
#include "sound/Oscillators.h"

namespace snd {
namespace {
// Voices run at four times the clip's rate and are filtered down to it, so the edges of
// pulses and the corners of triangles leave no aliases in the band a player hears.
constexpr int kOversample = 4;
constexpr int kDecimatorTaps = 64 * kOversample + 1;
constexpr double kEdgeSeconds = 0.001;  // shortest attack and release: no voice starts or stops on a step
constexpr double kMaxPeak = 0.89;       // -1 dBFS: what a level in the table may not push a clip past

double envelope(const Voice& v, double t) {
    const double attack = std::max(v.attack, kEdgeSeconds), release = std::max(v.release, kEdgeSeconds);
    double level;
    if (t < attack)
        level = t / attack;
    else if (t < attack + v.decay)
        level = 1.0 - (1.0 - v.sustain) * (t - attack) / v.decay;
    else
        level = v.sustain;
    const double untilEnd = v.duration - t;
    if (untilEnd < release) level *= std::max(0.0, untilEnd / release);
    return level;
}

std::uint32_t hashName(const std::string& s, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ salt;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h ? h : 1u;
}

// The first sample of the voice and how many it lasts, at the rate sr.
std::size_t voiceFirst(const Voice& v, int sr) { return static_cast<std::size_t>(std::lround(v.start * sr)); }
std::size_t voiceCount(const Voice& v, int sr) { return static_cast<std::size_t>(std::lround(v.duration * sr)); }

// Adds the voice into mix, and its envelope times its volume into weight.
void addVoice(std::vector<double>& mix, std::vector<double>& weight, const Voice& v, int sr, std::uint32_t seed) {
    const std::size_t first = voiceFirst(v, sr);
    const std::size_t count = voiceCount(v, sr);
    if (mix.size() < first + count) {
        mix.resize(first + count, 0.0);
        weight.resize(first + count, 0.0);
    }
    double phase = 0, modPhase = 0, held = 0, vibrato = 1;
    // An exponential sweep is a fixed ratio a sample; the vibrato and the filter move slowly
    // enough to be worked out every eighth sample.
    const double sweepStep = std::pow(v.freqTo / v.freqFrom, 1.0 / std::max(1.0, v.duration * sr));
    double sweep = 1;
    std::uint32_t rng = seed;
    StateVariable filter;
    for (std::size_t i = 0; i < count; ++i, sweep *= sweepStep) {
        const double t = static_cast<double>(i) / sr, u = t / v.duration;
        double f = v.expSweep ? v.freqFrom * sweep : v.freqFrom + (v.freqTo - v.freqFrom) * u;
        if (v.vibratoDepth != 0) {
            if (i % 8 == 0) vibrato = std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoRate * t));
            f *= vibrato;
        }
        const double dt = f / sr;
        phase += dt;
        const bool wrapped = phase >= 1.0;
        if (wrapped) phase -= std::floor(phase);
        double s = 0;
        switch (v.wave) {
            case Wave::Square: s = pulse(phase, dt, v.duty); break;
            case Wave::Triangle: s = triangle(phase); break;
            case Wave::Saw: s = saw(phase, dt); break;
            case Wave::Sine:
                if (v.fmIndex != 0) {
                    modPhase += dt * v.fmRatio;
                    if (modPhase >= 1.0) modPhase -= std::floor(modPhase);
                    s = std::sin(kTwoPi * phase + v.fmIndex * std::sin(kTwoPi * modPhase));
                } else {
                    s = std::sin(kTwoPi * phase);
                }
                break;
            case Wave::Noise:
                // Sample-and-hold noise: a new random level each period, so 'freq' sets its colour.
                if (wrapped || i == 0) {
                    rng ^= rng << 13, rng ^= rng >> 17, rng ^= rng << 5;
                    held = static_cast<double>(rng >> 8) / 8388608.0 - 1.0;
                }
                s = held;
                break;
        }
        if (v.filter != Filter::None) {
            if (i % 8 == 0) filter.Tune(v.filterFrom * std::pow(v.filterTo / v.filterFrom, u), v.filterQ, sr);
            s = filter(s, v.filter);
        }
        const double level = envelope(v, t) * v.volume;
        mix[first + i] += s * level;
        weight[first + i] += std::fabs(level);
    }
}

double besselI0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

// Low-pass for the way down to the clip's rate: passes to 20 kHz of 44.1, -85 dB beyond
// its Nyquist frequency (Kaiser-windowed sinc).
std::vector<double> decimatorKernel() {
    const double fc = 0.4535 / kOversample, beta = 8.6;
    const int half = kDecimatorTaps / 2;
    std::vector<double> h(kDecimatorTaps);
    for (int k = 0; k < kDecimatorTaps; ++k) {
        const double n = k - half, r = n / half;
        const double sinc = n == 0 ? 2.0 * fc : std::sin(kTwoPi * fc * n) / (kPi * n);
        h[static_cast<std::size_t>(k)] = sinc * besselI0(beta * std::sqrt(1.0 - r * r)) / besselI0(beta);
    }
    const double sum = std::accumulate(h.begin(), h.end(), 0.0);
    for (double& c : h) c /= sum;
    return h;
}

// How many samples decimate makes of that many fast ones.
std::size_t decimatedLength(std::size_t fast) { return (fast + kDecimatorTaps / 2) / kOversample + 1; }

// Every kOversample-th sample of the filtered signal, delay taken out, the filter's ring included.
std::vector<double> decimate(const std::vector<double>& fast) {
    static const std::vector<double> h = decimatorKernel();
    const long half = kDecimatorTaps / 2, n = static_cast<long>(fast.size());
    std::vector<double> out(decimatedLength(fast.size()), 0.0);
    for (std::size_t j = 0; j < out.size(); ++j) {
        const long centre = static_cast<long>(j) * kOversample, first = centre - half;
        double acc = 0;
        if (first >= 0 && first + kDecimatorTaps <= n) {
            // Inside the clip: the kernel is symmetric, so each pair of taps costs one product.
            const double* x = fast.data() + first;
            acc = h[static_cast<std::size_t>(half)] * x[half];
            for (long k = 0; k < half; ++k) acc += h[static_cast<std::size_t>(k)] * (x[k] + x[kDecimatorTaps - 1 - k]);
        } else {
            for (long k = std::max(0L, half - centre); k < kDecimatorTaps && centre + k - half < n; ++k)
                acc += h[static_cast<std::size_t>(k)] * fast[static_cast<std::size_t>(centre + k - half)];
        }
        out[j] = acc;
    }
    return out;
}

// Takes the clip's leftover mean out in proportion to how loud it is at each moment (noise
// draws and part cycles under an envelope leave some), so the ends stay at zero.
void removeOffset(std::vector<double>& mix, const std::vector<double>& weight) {
    const double total = std::accumulate(mix.begin(), mix.end(), 0.0);
    const double weights = std::accumulate(weight.begin(), weight.end(), 0.0);
    if (weights <= 0) return;
    for (std::size_t i = 0; i < mix.size(); ++i) mix[i] -= total * weight[i] / weights;
}

void removeMean(std::vector<double>& mix) {
    const double mean = std::accumulate(mix.begin(), mix.end(), 0.0) / static_cast<double>(mix.size());
    for (double& s : mix) s -= mean;
}

// Folds the tail over the head with an equal-power cross-fade (the two stretches of noise
// are unrelated, so their powers add), then starts the loop at its quietest zero crossing:
// it begins and ends near zero, and its end still runs into its start.
std::size_t loopFade(std::size_t length, int sampleRate) {
    return std::min<std::size_t>(static_cast<std::size_t>(sampleRate / 20), length / 4);
}

void makeLoop(std::vector<double>& mix, int sampleRate) {
    const std::size_t fade = loopFade(mix.size(), sampleRate);
    const std::size_t body = mix.size() - fade;
    for (std::size_t i = 0; i < fade; ++i) {
        const double a = kPi / 2.0 * static_cast<double>(i) / static_cast<double>(fade);
        mix[i] = mix[i] * std::sin(a) + mix[body + i] * std::cos(a);
    }
    mix.resize(body);
    removeMean(mix);
    std::size_t best = 0;
    double quietest = 1e9;
    for (std::size_t i = 0; i < body; ++i) {
        const double before = mix[(i + body - 1) % body], at = mix[i];
        if (before * at > 0) continue;
        const double level = std::max(std::fabs(before), std::fabs(at));
        if (level < quietest) quietest = level, best = i;
    }
    std::rotate(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(best), mix.end());
}

// Calls f(copy, seed) for every copy of every voice as it sounds (its start moved by its
// repeat and its jitter, its volume by its decay), with the seed of its noise.
template <class F>
void forEachCopy(const Clip& clip, F&& f) {
    for (std::size_t k = 0; k < clip.voices.size(); ++k) {
        Voice copy = clip.voices[k];
        std::uint32_t jitter = hashName(clip.name, 0x9e3779b9u + static_cast<std::uint32_t>(k));
        for (int r = 0; r < clip.voices[k].repeats; ++r) {
            jitter ^= jitter << 13, jitter ^= jitter >> 17, jitter ^= jitter << 5;
            const double shift = copy.repeatJitter * copy.repeatEvery * (static_cast<double>(jitter >> 8) / 16777216.0);
            copy.start = clip.voices[k].start + r * copy.repeatEvery + shift;
            f(copy, hashName(clip.name, static_cast<std::uint32_t>(k * 64 + static_cast<std::size_t>(r))));
            copy.volume *= copy.repeatDecay;
        }
    }
}

// A loop has no ring after its end.
bool endsAsLoop(const Clip& clip, std::size_t decimated) { return clip.loop && decimated > 8; }

}  // namespace

std::vector<double> synthesise(const Clip& clip, int sampleRate) {
    std::vector<double> fast, fastWeight;
    forEachCopy(clip, [&](const Voice& copy, std::uint32_t seed) {
        addVoice(fast, fastWeight, copy, sampleRate * kOversample, seed);
    });

    std::vector<double> mix = decimate(fast);
    if (endsAsLoop(clip, mix.size())) {
        mix.resize(fast.size() / kOversample);
        makeLoop(mix, sampleRate);
    } else {
        std::vector<double> weight(mix.size(), 0.0);
        for (std::size_t j = 0; j < weight.size() && j * kOversample < fastWeight.size(); ++j)
            weight[j] = fastWeight[j * kOversample];
        removeOffset(mix, weight);
    }
    if (clip.drive > 0) {
        double peak = 0;
        for (double x : mix) peak = std::max(peak, std::fabs(x));
        const double norm = std::tanh(clip.drive);
        if (peak > 0)
            for (double& x : mix) x = std::tanh(clip.drive * x / peak) / norm;
    }
    return mix;
}

std::vector<std::int16_t> render(const Clip& clip, int sampleRate) {
    const std::vector<double> mix = synthesise(clip, sampleRate);
    // The level comes from the loudness table, not from the peak: a player hears loudness.
    const double measured = measureLoudness(mix, sampleRate, clip.loop).integrated;
    const double gain = measured > kSilentLufs ? std::pow(10.0, (clip.loudness - measured) / 20.0) : 0.0;
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s * gain));
    if (peak > kMaxPeak)
        throw std::runtime_error("clip '" + clip.name + "': at " + std::to_string(clip.loudness) +
                                 " LUFS it would peak at " + std::to_string(peak) + "; lower its level");
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
    return out;
}

std::size_t renderedLength(const Clip& clip, int sampleRate) {
    std::size_t fast = 0;
    forEachCopy(clip, [&](const Voice& copy, std::uint32_t) {
        const int sr = sampleRate * kOversample;
        fast = std::max(fast, voiceFirst(copy, sr) + voiceCount(copy, sr));
    });
    const std::size_t decimated = decimatedLength(fast);
    if (!endsAsLoop(clip, decimated)) return decimated;
    const std::size_t length = fast / kOversample;
    return length - loopFade(length, sampleRate);
}

}  // namespace snd
