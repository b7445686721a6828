#pragma once
// Loudness as a listener weighs it, read the way broadcast meters read it: the signal goes
// through the K filter (a +4 dB shelf above 1.5 kHz, then a high-pass at 38 Hz) and its mean
// square over a window is read in LUFS. Momentary loudness takes 400 ms windows, short-term
// 3 s, both stepped every 100 ms; integrated loudness is the mean of the momentary windows
// above the gates (-70 LUFS, then 10 LU under the mean of those), so the pauses of a sound do
// not pull it down.
//
// A sound is measured as it is heard: a one-shot once, followed by silence, and never over
// less than a whole window; a loop round and round, each window wrapping from its end into
// its start, so a loop is judged over its whole length. Silence reads -200.
#include <vector>

namespace snd {

constexpr double kSilentLufs = -200;

struct Loudness {
    double integrated = kSilentLufs;
    double maxMomentary = kSilentLufs;
    double maxShortTerm = kSilentLufs;
};

Loudness measureLoudness(const std::vector<double>& samples, int sampleRate, bool loop);

// The K-weighted mean square of each window of `seconds`, stepped every 100 ms (the windows
// of a loop wrap round; those of a one-shot end with it, padded with silence to one window).
std::vector<double> windowPowers(const std::vector<double>& samples, int sampleRate, bool loop, double seconds);

double powerToLufs(double meanSquare);

// The same signal through the steep high-pass that stands in for a phone's speaker: a
// fourth-order Butterworth at `hz` (24 dB an octave below it).
std::vector<double> highPassed(const std::vector<double>& samples, int sampleRate, double hz, bool loop);

// How much integrated loudness the sound loses on a speaker that plays nothing under hz.
double highPassLoss(const std::vector<double>& samples, int sampleRate, bool loop, double hz = 300);

}  // namespace snd
