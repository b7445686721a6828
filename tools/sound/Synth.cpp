/*
 * Builds a clip by adding its voices one at a time into a shared buffer of doubles, then turns
 * that buffer into 16-bit samples. Each voice runs its own oscillator, shaped by an envelope, and
 * the buffer grows to fit the latest end. A looping clip is folded before the peak is measured,
 * because folding changes both the values and the length.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace tg::sfx {
namespace {
constexpr double kTwoPi = 6.283185307179586;

// Zero attack or decay fails its comparison, so neither is ever a divisor. Release scales whatever
// level was reached: with the default voice at 0.075 s, 0.7 * 0.025 / 0.05 gives 0.35.
double envelope(const Voice& v, double t) {
    double level;
    if (t < v.attack)
        level = t / v.attack;
    else if (t < v.attack + v.decay)
        level = 1.0 - (1.0 - v.sustain) * (t - v.attack) / v.decay;
    else
        level = v.sustain;
    const double untilEnd = v.duration - t;
    if (v.release > 0 && untilEnd < v.release) level *= std::max(0.0, untilEnd / v.release);
    return level;
}

// The voice index as salt gives noise voices of one clip different sequences. Zero is replaced
// because the xorshift below would stay at zero forever.
std::uint32_t hashName(const std::string& s, std::uint32_t salt) {
    std::uint32_t h = 2166136261u ^ salt;
    for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
    return h ? h : 1u;
}

void addVoice(std::vector<double>& mix, const Voice& v, int sr, std::uint32_t seed) {
    const std::size_t first = static_cast<std::size_t>(std::lround(v.start * sr));
    const std::size_t count = static_cast<std::size_t>(std::lround(v.duration * sr));
    if (mix.size() < first + count) mix.resize(first + count, 0.0);
    double phase = 0, held = 0;
    std::uint32_t rng = seed;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sr, u = t / v.duration;
        // Halfway from 440 to 880 Hz the exponential sweep is at about 622 Hz, the linear one at
        // 660. The ratio needs a non-zero freqFrom.
        double f =
            v.expSweep ? v.freqFrom * std::pow(v.freqTo / v.freqFrom, u) : v.freqFrom + (v.freqTo - v.freqFrom) * u;
        if (v.vibratoDepth != 0) f *= std::pow(2.0, v.vibratoDepth / 12.0 * std::sin(kTwoPi * v.vibratoRate * t));
        // Accumulating phase keeps the wave continuous while the frequency moves.
        phase += f / sr;
        // Must be read before the next line drops the whole cycles.
        const bool wrapped = phase >= 1.0;
        phase -= std::floor(phase);
        double s = 0;
        switch (v.wave) {
            case Wave::Square: s = phase < v.duty ? 1.0 : -1.0; break;
            case Wave::Triangle: s = 4.0 * std::fabs(phase - 0.5) - 1.0; break;
            case Wave::Saw: s = 2.0 * phase - 1.0; break;
            case Wave::Sine: s = std::sin(kTwoPi * phase); break;
            case Wave::Noise:
                // Sample-and-hold noise: a new random level each period, so 'freq' sets its colour.
                if (wrapped || i == 0) {
                    rng ^= rng << 13, rng ^= rng >> 17, rng ^= rng << 5;
                    // The top 24 bits over 2^23 give a level from -1 up to just below 1.
                    held = static_cast<double>(rng >> 8) / 8388608.0 - 1.0;
                }
                s = held;
                break;
        }
        mix[first + i] += s * envelope(v, t) * v.volume;
    }
}

}  // namespace

std::vector<std::int16_t> render(const Clip& clip, int sampleRate) {
    std::vector<double> mix;
    for (std::size_t k = 0; k < clip.voices.size(); ++k)
        addVoice(mix, clip.voices[k], sampleRate, hashName(clip.name, static_cast<std::uint32_t>(k)));

    // The first output sample becomes mix[body], the natural successor of mix[body - 1], which
    // ends the shortened loop. One second at 44100 Hz fades over 2205 samples and keeps 41895.
    if (clip.loop && mix.size() > 8) {
        // Fold the tail over the head with a cross-fade so the loop point has no click.
        const std::size_t fade = std::min<std::size_t>(static_cast<std::size_t>(sampleRate / 20), mix.size() / 4);
        const std::size_t body = mix.size() - fade;
        for (std::size_t i = 0; i < fade; ++i) {
            const double w = static_cast<double>(i) / static_cast<double>(fade);
            mix[i] = mix[i] * w + mix[body + i] * (1.0 - w);
        }
        mix.resize(body);
    }

    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    // A silent or empty mix gets zero gain instead of a division by zero.
    const double gain = peak > 0 ? clip.volume / peak : 0.0;
    std::vector<std::int16_t> out(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767.0));
    return out;
}

}  // namespace tg::sfx
