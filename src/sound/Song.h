#pragma once
// Music as a recipe: instruments, patterns of notes on a grid of steps, sections that place
// patterns bar by bar, and the form that strings sections into the whole track. The parse
// turns it into one list of notes in seconds, which SongPlayer plays as it goes.
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "sound/Recipe.h"

namespace snd {

struct Instrument {
    std::string name;
    Wave wave = Wave::Square;
    double duty = 0.5;
    double attack = 0.005, decay = 0.1, sustain = 0.7, release = 0.1;  // s, s, level, s
    double volume = 1;
    double detune = 0;                             // cents of a second oscillator beside the first (0: none)
    double vibratoRate = 0, vibratoDepth = 0;      // Hz, semitones
    double pitchDrop = 0, pitchTime = 0.05;        // semitones above the note at its start, falling away
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;  // sine only; the index falls away over fmDecay s (0: stays)
    Filter filter = Filter::None;
    double cutoff = 2000, filterQ = 0.7071;
    double filterEnv = 0, filterDecay = 0.2;  // Hz added at the note's start, falling away
    double echo = 0, reverb = 0;              // how much of it goes to the echo and the reverb
    bool drum = false;                        // keeps its pitch when a section is transposed
    int note = 60;                            // the note an 'x' plays (MIDI number)
};

struct Note {
    double start = 0, length = 0;  // seconds
    int instrument = 0;
    double freq = 440, velocity = 1;
};

struct Song {
    std::string name;
    double loudness = -26;  // integrated LUFS over one round, checked by the build
    double gain = 1;        // of the whole mix
    bool loop = true;
    double seconds = 0;  // one round of the form
    double tempo = 120;  // beats a minute
    double echoBeats = 0.75, echoFeedback = 0.35;
    double reverbRoom = 0.7, reverbDamp = 0.4;
    std::vector<Instrument> instruments;
    std::vector<Note> notes;  // by start
    std::vector<std::string> form;
    std::vector<double> sectionStarts;  // seconds, one per entry of the form
};

struct SongBook {
    std::vector<Song> songs;
};

// Reads music.json; throws naming the song and what is wrong (an unknown instrument or
// pattern, a note that is no note, a pattern that does not fill whole bars, a part that
// overruns its section).
SongBook parseSongBook(const nlohmann::json& j);

// The frequency of a note name ("A4" 440 Hz, "C#3", "Bb2"); throws on anything else.
double noteFrequency(const std::string& name);

}  // namespace snd
