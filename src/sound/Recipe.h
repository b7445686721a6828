#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace snd {

enum class Wave { Square, Triangle, Saw, Sine, Noise };
enum class Filter { None, LowPass, HighPass, BandPass };

// One oscillator with its own pitch sweep and envelope, placed in time within a clip.
struct Voice {
    Wave wave = Wave::Square;
    double start = 0, duration = 0.1;
    double freqFrom = 440, freqTo = 440;
    bool expSweep = false;
    double duty = 0.5;
    double vibratoRate = 0, vibratoDepth = 0;                            // Hz, semitones
    double attack = 0.005, decay = 0.05, sustain = 0.7, release = 0.05;  // s, s, level, s
    double volume = 1;
    // A resonant filter on the wave, its frequency swept exponentially over the voice.
    Filter filter = Filter::None;
    double filterFrom = 1000, filterTo = 1000, filterQ = 0.7071;
    // Sine only: its phase bent by a sine at fmRatio times its frequency, fmIndex radians deep
    // (bells, metal, wood).
    double fmRatio = 0, fmIndex = 0;
    // The voice sounded `repeats` times, `repeatEvery` seconds apart, each start moved by up to
    // repeatJitter of that gap and each copy repeatDecay times as loud as the one before.
    int repeats = 1;
    double repeatEvery = 0, repeatJitter = 0, repeatDecay = 1;
};

// Which volume option a sound follows.
enum class Bus { Effects, Music };

// When the voice's last copy ends, in seconds from the clip's start.
double voiceEnd(const Voice& v);

struct Clip {
    std::string name;
    double loudness = -18;  // integrated LUFS of the finished clip as it is heard (a loop round and round)
    bool loop = false;
    Bus bus = Bus::Effects;
    // Saturation of the finished mix, 0 for none: a dense blast is louder at the same peak.
    double drive = 0;
    std::vector<Voice> voices;
};

struct SoundBook {
    int sampleRate = 44100;
    std::vector<Clip> clips;
};

// Reads the recipes and the table of loudness levels; throws with the clip name on a
// malformed entry, a clip missing from the table, or a table entry naming no clip.
SoundBook parseSoundBook(const nlohmann::json& j);

}  // namespace snd
