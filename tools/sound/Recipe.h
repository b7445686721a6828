#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace tg::sfx {

enum class Wave { Square, Triangle, Saw, Sine, Noise };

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
};

struct Clip {
    std::string name;
    double loudness = -18;  // LUFS of the loudest 100 ms of the finished clip
    bool loop = false;
    std::vector<Voice> voices;
};

struct SoundBook {
    int sampleRate = 44100;
    std::vector<Clip> clips;
};

// Reads the recipes and the table of loudness levels; throws with the clip name on a
// malformed entry, a clip missing from the table, or a table entry naming no clip.
SoundBook parseSoundBook(const nlohmann::json& j);

}  // namespace tg::sfx
