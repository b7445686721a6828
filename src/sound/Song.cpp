/*
 * Turns the JSON description of music into songs whose notes carry a start, a length and a
 * frequency. parseSongBook hands each entry to parseSong, which reads the instruments first, then
 * the patterns that refer to them, then walks the form and lays out each section's parts on a
 * running clock in seconds. Patterns exist only during the parse; what remains is one flat list of
 * notes sorted by start. Errors are thrown as exceptions, and each level that catches one puts its
 * own name in front, so a message reads from the song down to the field.
 */
#include "sound/Song.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "sound/RecipeFields.h"

namespace snd {
namespace {

using namespace fields;

// Checked after each section is laid out, so a long form stops early instead of first filling
// memory with notes.
constexpr double kMaxSongSeconds = 600;  // so a slip in a recipe cannot ask for hours

// Gives the MIDI number of a name made of a capital letter, an optional '#' or 'b', and one octave
// digit from 0 to 8. "A4" gives 9 + 12 * 5 = 69, and "Cb4" gives -1 + 60 = 59, the B below. The
// lowest result is 11 ("Cb0"), so -1 stays free to mean the instrument's own note.
int noteNumber(const std::string& name) {
    // Semitones above C in the same octave. The table starts at A because it is indexed by letter,
    // but octaves turn over at C, which is why A and B hold the largest values.
    static const int semitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') throw std::runtime_error("'" + name + "' is no note");
    int n = semitones[name[0] - 'A'];
    std::size_t at = 1;
    if (name[at] == '#')
        ++n, ++at;
    else if (name[at] == 'b')
        --n, ++at;
    // Exactly one character must be left, the octave. The length is tested first, so for "A#",
    // where nothing follows the sharp, the digit is not looked at.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8')
        throw std::runtime_error("'" + name + "' is no note");
    return n + 12 * (name[at] - '0' + 1);
}

// Equal temperament around note 69 at 440 Hz: 12 semitones up doubles the frequency, and 60 gives
// about 261.6 Hz.
double frequencyOf(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Fields left out get the fallback given here or keep the defaults of Instrument. The ranges are
// also what the player leans on: it divides by filterDecay without a check of its own, so the
// lower limit of 0.001 must stay above zero.
Instrument parseInstrument(const std::string& name, const nlohmann::json& j) {
    Instrument in;
    in.name = name;
    if (!j.is_object() || !j.contains("wave") || !j["wave"].is_string())
        throw std::runtime_error("instrument '" + name + "' needs a 'wave'");
    // The message for a missing wave above already names the instrument. Errors from here on know
    // only their field, so the catch below adds the name.
    try {
        in.wave = wave(j["wave"].get<std::string>());
        in.duty = optional(j, "duty", 0.5, 0.01, 0.99);
        if (j.contains("env")) {
            const auto& e = j["env"];
            // All four must be given, in the order attack, decay, sustain, release. Sustain is a
            // level and so ends at 1, while the others are seconds up to 10.
            if (!e.is_array() || e.size() != 4) throw std::runtime_error("'env' must be four numbers");
            in.attack = number(e[0], "env", 0, 10);
            in.decay = number(e[1], "env", 0, 10);
            in.sustain = number(e[2], "env", 0, 1);
            in.release = number(e[3], "env", 0, 10);
        }
        in.volume = optional(j, "volume", 1, 0, 4);
        in.detune = optional(j, "detune", 0, 0, 100);
        // One range covers both numbers of the pair, so the rate in Hz and the depth in semitones
        // share the limit of 48. The same holds for the drop and time of 'pitch'.
        if (j.contains("vibrato")) std::tie(in.vibratoRate, in.vibratoDepth) = pair(j, "vibrato", 0, 48);
        if (j.contains("pitch")) std::tie(in.pitchDrop, in.pitchTime) = pair(j, "pitch", 0, 48);
        if (j.contains("fm")) {
            // Relies on the wave having been read already. The player applies the modulation only
            // in its sine branch, so on another wave these settings would have no effect.
            if (in.wave != Wave::Sine) throw std::runtime_error("'fm' bends a sine only");
            const auto& f = j["fm"];
            if (!f.is_array() || (f.size() != 2 && f.size() != 3))
                throw std::runtime_error("'fm' must be [ratio, index] or [ratio, index, decay]");
            in.fmRatio = number(f[0], "fm", 0, 64);
            in.fmIndex = number(f[1], "fm", 0, 64);
            // Zero is a real setting here, not a missing one: the player tests for it and holds
            // the index steady rather than dividing by it.
            in.fmDecay = f.size() == 3 ? number(f[2], "fm", 0, 10) : 0;
        }
        if (j.contains("filter")) {
            const auto& f = j["filter"];
            if (!f.is_object() || !f.contains("type") || !f["type"].is_string())
                throw std::runtime_error("'filter' needs a 'type': lowpass, highpass or bandpass");
            in.filter = filter(f["type"].get<std::string>());
            in.cutoff = optional(f, "cutoff", 2000, 10, 20000);
            in.filterQ = optional(f, "q", 0.7071, 0.3, 30);
            in.filterEnv = optional(f, "env", 0, 0, 20000);
            in.filterDecay = optional(f, "decay", 0.2, 0.001, 10);
        }
        in.echo = optional(j, "echo", 0, 0, 1);
        in.reverb = optional(j, "reverb", 0, 0, 1);
        in.drum = j.value("drum", false);
        if (j.contains("note")) {
            if (!j["note"].is_string()) throw std::runtime_error("'note' must be a note name");
            in.note = noteNumber(j["note"].get<std::string>());
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("instrument '" + name + "': " + e.what());
    }
    return in;
}

// One step of a pattern: the notes it starts (none for a rest or a hold).
struct Step {
    // A rest and a hold both have no notes; this flag alone tells them apart. A hold lengthens the
    // note before it, a rest ends it.
    bool hold = false;
    std::vector<int> notes;  // MIDI numbers, -1 for the instrument's own note
    double velocity = 0.8;
};

// The instrument is an index into the song's list, and the steps always fill a whole number of
// bars.
struct Pattern {
    int instrument = 0;
    std::vector<Step> steps;
};

// Reads one token of a pattern: "." rests, "-" holds, "x", "X" and "o" strike the instrument's own
// note at 0.8, 1.0 and 0.5, and the rest are note names joined by '+', with an optional velocity
// after a colon. "C4+E4:0.6" gives notes 60 and 64, both at 0.6.
Step parseStep(const std::string& token) {
    Step s;
    if (token == ".") return s;
    if (token == "-") return s.hold = true, s;
    if (token == "x" || token == "X" || token == "o") {
        s.notes.push_back(-1);
        s.velocity = token == "X" ? 1.0 : token == "x" ? 0.8 : 0.5;
        return s;
    }
    std::string names = token;
    if (const auto colon = token.find(':'); colon != std::string::npos) {
        names = token.substr(0, colon);
        char* end = nullptr;
        const std::string v = token.substr(colon + 1);
        s.velocity = std::strtod(v.c_str(), &end);
        // An empty text must be refused by itself, since strtod reads it as 0 and stops at its end
        // like a good number. The range is written as a negated test so that "nan", which strtod
        // accepts, fails too.
        if (v.empty() || *end != 0 || !(s.velocity >= 0 && s.velocity <= 1))
            throw std::runtime_error("'" + token + "': a velocity is a number from 0 to 1");
    }
    std::size_t from = 0;
    // The comparison lets the loop run once more when from equals the size. After "C4+" that pass
    // asks for the note "", which noteNumber refuses, so a trailing '+' is an error rather than
    // being dropped.
    while (from <= names.size()) {
        const std::size_t plus = names.find('+', from);
        s.notes.push_back(noteNumber(names.substr(from, plus == std::string::npos ? std::string::npos : plus - from)));
        if (plus == std::string::npos) break;
        from = plus + 1;
    }
    return s;
}

}  // namespace

double noteFrequency(const std::string& name) { return frequencyOf(noteNumber(name)); }

namespace {

// Builds one song in the order its parts depend on each other: timing, instruments, patterns, then
// the form. Anything wrong throws, so a half-read song is never returned.
Song parseSong(const nlohmann::json& j) {
    Song song;
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        throw std::runtime_error("a song needs a 'name'");
    song.name = j["name"].get<std::string>();
    if (song.name.empty() || song.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
        throw std::runtime_error("song '" + song.name + "': names are lower-case letters, digits and '_'");
    try {
        song.tempo = optional(j, "tempo", 120, 20, 400);
        // The cast drops a fraction, so 16.9 counts as 16 steps. The same goes for the bars and
        // transpositions below.
        const int stepsPerBar = static_cast<int>(optional(j, "stepsPerBar", 16, 1, 64));
        const double beatsPerBar = optional(j, "beatsPerBar", 4, 1, 16);
        const double swing = optional(j, "swing", 0, 0, 0.5);
        song.gain = optional(j, "gain", 1, 0, 8);
        song.loudness = optional(j, "loudness", -26, -70, 0);
        if (j.contains("loop") && !j["loop"].is_boolean()) throw std::runtime_error("'loop' must be true or false");
        song.loop = j.value("loop", true);
        if (j.contains("echo")) {
            song.echoBeats = optional(j["echo"], "beats", 0.75, 0.05, 4);
            song.echoFeedback = optional(j["echo"], "feedback", 0.35, 0, 0.9);
        }
        if (j.contains("reverb")) {
            song.reverbRoom = optional(j["reverb"], "room", 0.7, 0, 0.98);
            song.reverbDamp = optional(j["reverb"], "damp", 0.4, 0, 1);
        }
        // A bar's length comes from its beats, and the steps only divide it. At 120 beats a minute
        // with 4 beats and 16 steps, a bar lasts 2 s and a step 0.125 s.
        const double barSeconds = beatsPerBar * 60.0 / song.tempo, stepSeconds = barSeconds / stepsPerBar;

        std::map<std::string, int> instruments;
        if (!j.contains("instruments") || !j["instruments"].is_object())
            throw std::runtime_error("'instruments' must be an object of names");
        for (const auto& [name, def] : j["instruments"].items()) {
            // Entries whose name starts with '_' are passed over unread, so a pattern that refers
            // to one is told there is no such instrument.
            if (name.front() == '_') continue;
            // The index is taken before the push, while the size still equals the place the new
            // instrument will get.
            instruments[name] = static_cast<int>(song.instruments.size());
            song.instruments.push_back(parseInstrument(name, def));
        }

        std::map<std::string, Pattern> patterns;
        if (!j.contains("patterns") || !j["patterns"].is_object())
            throw std::runtime_error("'patterns' must be an object of names");
        for (const auto& [name, def] : j["patterns"].items()) {
            if (name.front() == '_') continue;
            try {
                if (!def.is_object() || !def.contains("instrument") || !def.contains("steps") ||
                    !def["steps"].is_string())
                    throw std::runtime_error("needs an 'instrument' and its 'steps'");
                const auto in = instruments.find(def["instrument"].get<std::string>());
                if (in == instruments.end())
                    throw std::runtime_error("no instrument '" + def["instrument"].get<std::string>() + "'");
                Pattern p;
                p.instrument = in->second;
                std::istringstream tokens(def["steps"].get<std::string>());
                // Tokens are split at white space, and a lone "|" is dropped. Bar lines are
                // therefore for the reader only: they are not counted and not checked against the
                // real bars.
                for (std::string t; tokens >> t;)
                    if (t != "|") p.steps.push_back(parseStep(t));
                // With 16 steps to a bar, 32 steps pass and 20 are refused. This also keeps the
                // pattern from being empty, which the modulo by its size further down needs.
                if (p.steps.empty() || p.steps.size() % static_cast<std::size_t>(stepsPerBar) != 0)
                    throw std::runtime_error("its " + std::to_string(p.steps.size()) + " steps are not whole bars of " +
                                             std::to_string(stepsPerBar));
                patterns[name] = std::move(p);
            } catch (const std::exception& e) {
                throw std::runtime_error("pattern '" + name + "': " + e.what());
            }
        }

        if (!j.contains("sections") || !j["sections"].is_object())
            throw std::runtime_error("'sections' must be an object of names");
        if (!j.contains("form") || !j["form"].is_array() || j["form"].empty())
            throw std::runtime_error("'form' must be a list of sections");
        // Start of the current section in seconds. It moves on by the section's bars, not by its
        // notes, so a section without parts is a silence of the right length.
        double at = 0;
        for (const auto& entry : j["form"]) {
            const std::string sectionName = entry.is_string() ? entry.get<std::string>() : "";
            if (!j["sections"].contains(sectionName)) throw std::runtime_error("no section '" + sectionName + "'");
            const nlohmann::json& section = j["sections"][sectionName];
            try {
                // A missing 'bars' is passed on as null, so that number refuses it by name.
                const int bars = static_cast<int>(number(section.value("bars", nlohmann::json()), "bars", 1, 256));
                const int transpose = static_cast<int>(optional(section, "transpose", 0, -24, 24));
                if (!section.contains("parts") || !section["parts"].is_array())
                    throw std::runtime_error("'parts' must be a list");
                for (const auto& part : section["parts"]) {
                    if (!part.is_object() || !part.contains("pattern") || !part["pattern"].is_string())
                        throw std::runtime_error("a part names its 'pattern'");
                    const std::string patternName = part["pattern"].get<std::string>();
                    const auto found = patterns.find(patternName);
                    if (found == patterns.end()) throw std::runtime_error("no pattern '" + patternName + "'");
                    const Pattern& p = found->second;
                    // A reference into the vector is sound here because no instrument is added
                    // once the form is being read.
                    const Instrument& in = song.instruments[static_cast<std::size_t>(p.instrument)];
                    // The part starts this many bars into the section. As it is at most bars - 1,
                    // the default length below is at least one bar.
                    const int from = static_cast<int>(optional(part, "from", 0, 0, bars - 1));
                    const int length = static_cast<int>(optional(part, "bars", bars - from, 1, 256));
                    if (from + length > bars)
                        throw std::runtime_error("'" + patternName + "' runs past the section's " +
                                                 std::to_string(bars) + " bars");
                    // A drum ignores the section's transposition but still follows the one written
                    // on its own part.
                    const int shift =
                        (in.drum ? 0 : transpose) + static_cast<int>(optional(part, "transpose", 0, -36, 36));
                    const double level = optional(part, "velocity", 1, 0, 2);
                    const std::size_t total = static_cast<std::size_t>(length * stepsPerBar);
                    for (std::size_t k = 0; k < total; ++k) {
                        // The pattern repeats until the part is full and is cut off if the part is
                        // shorter: 16 steps in a part of 3 bars of 16 play three times, while 32
                        // steps play one and a half times.
                        const Step& s = p.steps[k % p.steps.size()];
                        // Holds are skipped here as well, since the note they lengthen has already
                        // counted them. A hold with no note before it in its pass is silent.
                        if (s.notes.empty()) continue;
                        // The note lasts to the next step that is not a hold, inside this pass of the pattern.
                        std::size_t end = k + 1;
                        while (end < total && end % p.steps.size() != 0 && p.steps[end % p.steps.size()].hold) ++end;
                        // Counted from the start of the section, so it is the place in the
                        // section, not in the pattern, that decides whether a step swings.
                        const std::size_t first = static_cast<std::size_t>(from * stepsPerBar) + k;
                        // Every second step comes late. With steps of 0.125 s and a swing of 0.5,
                        // step 1 starts at 0.1875 s instead of 0.125 s.
                        const double swingDelay = (first % 2 == 1) ? swing * stepSeconds : 0;
                        for (int midi : s.notes) {
                            Note n;
                            n.start = at + static_cast<double>(first) * stepSeconds + swingDelay;
                            // Half the delay is taken off the length, so the note in that example
                            // lasts 0.09375 s. As swing is at most 0.5, at least three quarters of
                            // a step remain.
                            n.length = static_cast<double>(end - k) * stepSeconds - swingDelay * 0.5;
                            n.instrument = p.instrument;
                            n.freq = frequencyOf((midi < 0 ? in.note : midi) + shift);
                            // A part's level can reach 2, so the product is capped: 0.8 * 2 plays
                            // at 1.
                            n.velocity = std::min(1.0, s.velocity * level);
                            song.notes.push_back(n);
                        }
                    }
                }
                // form and sectionStarts grow together and must keep the same length. A section
                // used twice is listed twice, each time with its own start.
                song.form.push_back(sectionName);
                song.sectionStarts.push_back(at);
                at += bars * barSeconds;
            } catch (const std::exception& e) {
                throw std::runtime_error("section '" + sectionName + "': " + e.what());
            }
            if (at > kMaxSongSeconds)
                throw std::runtime_error("it runs over " + std::to_string(static_cast<int>(kMaxSongSeconds)) + " s");
        }
        song.seconds = at;
        // Notes were added part by part, so their starts jump back whenever a new part begins. The
        // player walks the list forward and searches it by halves, and both need this order. The
        // stable sort keeps notes with equal starts in the order of the recipe.
        std::stable_sort(song.notes.begin(), song.notes.end(),
                         [](const Note& a, const Note& b) { return a.start < b.start; });
    } catch (const std::exception& e) {
        throw std::runtime_error("song '" + song.name + "': " + e.what());
    }
    return song;
}

}  // namespace

// Each song is compared with those before it as soon as it is read, so names are unique in the
// book. An empty list gives an empty book.
SongBook parseSongBook(const nlohmann::json& j) {
    SongBook book;
    if (!j.is_object() || !j.contains("songs") || !j["songs"].is_array())
        throw std::runtime_error("the music is not an object with a list of 'songs'");
    for (const auto& s : j["songs"]) {
        book.songs.push_back(parseSong(s));
        for (std::size_t i = 0; i + 1 < book.songs.size(); ++i)
            if (book.songs[i].name == book.songs.back().name)
                throw std::runtime_error("song '" + book.songs.back().name + "' is defined twice");
    }
    return book;
}

}  // namespace snd
