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
    double volume = 0.7;  // peak level of the finished clip
    bool loop = false;
    std::vector<Voice> voices;
};

struct SoundBook {
    int sampleRate = 22050;
    std::vector<Clip> clips;
};

// Reads the recipes; throws with the clip name on a malformed entry.
SoundBook parseSoundBook(const nlohmann::json& j);

}  // namespace tg::sfx
