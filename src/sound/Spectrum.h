#pragma once
// What a sound is made of, for telling sounds apart: its average spectrum, the mean power of
// Hann-windowed frames of 2048 samples (half overlapping) over the whole sound, read in bands
// a sixth of an octave wide from 50 Hz to 16 kHz, and how closely two such spectra agree.
#include <vector>

namespace snd {

// Amplitude (the root of the mean power) in each band, lowest first.
std::vector<double> averageSpectrum(const std::vector<double>& samples, int sampleRate);

// Pearson's correlation of two spectra: 1 for the same shape at any level, 0 for unrelated.
double spectralCorrelation(const std::vector<double>& a, const std::vector<double>& b);

// Centre frequencies of the bands averageSpectrum reads.
std::vector<double> spectrumBands();

}  // namespace snd
