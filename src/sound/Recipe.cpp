/*
 * Turns the recipe JSON into a SoundBook, or throws at the first entry it cannot accept.
 * parseSoundBook reads the sample rate and the loudness table, then builds each clip, with
 * parseVoice filling in its voices over the defaults of Voice. Numbers in a voice go through the
 * range checks in fields, whose errors name the field, and the clip loop puts the clip's name in
 * front. A last pass compares the table with the finished list of clips.
 */
#include "sound/Recipe.h"

#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "sound/RecipeFields.h"

namespace snd {
namespace fields {

Wave wave(const std::string& s) {
    if (s == "square") return Wave::Square;
    if (s == "triangle") return Wave::Triangle;
    if (s == "saw") return Wave::Saw;
    if (s == "sine") return Wave::Sine;
    if (s == "noise") return Wave::Noise;
    throw std::runtime_error("unknown wave '" + s + "'");
}

// There is no word for Filter::None: a voice without a filter leaves the key out.
Filter filter(const std::string& s) {
    if (s == "lowpass") return Filter::LowPass;
    if (s == "highpass") return Filter::HighPass;
    if (s == "bandpass") return Filter::BandPass;
    throw std::runtime_error("unknown filter '" + s + "'");
}

double number(const nlohmann::json& v, const std::string& field, double min, double max) {
    // Both ends of the range are allowed. The test is written as "not inside" so that a NaN, which
    // fails every comparison, is refused too.
    if (!v.is_number() || !(v.get<double>() >= min && v.get<double>() <= max)) {
        std::ostringstream what;
        what << "'" << field << "' must be a number from " << min << " to " << max;
        throw std::runtime_error(what.str());
    }
    return v.get<double>();
}

// The fallback stands in for a missing key only; a key that is present with null, text or a number
// out of range throws.
double optional(const nlohmann::json& j, const char* key, double fallback, double min, double max) {
    return j.contains(key) ? number(j[key], key, min, max) : fallback;
}

std::pair<double, double> pair(const nlohmann::json& j, const char* key, double min, double max) {
    // The key is required: at() throws when it is missing, and the clip loop adds the clip's name
    // to that error as well.
    const auto& p = j.at(key);
    if (!p.is_array() || p.size() != 2) throw std::runtime_error(std::string("'") + key + "' must be two numbers");
    return {number(p[0], key, min, max), number(p[1], key, min, max)};
}

}  // namespace fields

namespace {

using namespace fields;

// No clip is longer than this, so a slip in the recipe cannot ask for hours of samples.
constexpr double kMaxSeconds = 60;

Voice parseVoice(const nlohmann::json& j) {
    Voice v;
    if (!j.is_object() || !j.contains("wave") || !j["wave"].is_string())
        throw std::runtime_error("a voice needs a 'wave' name");
    v.wave = wave(j["wave"].get<std::string>());
    v.start = optional(j, "start", 0.0, 0, kMaxSeconds);
    if (!j.contains("duration")) throw std::runtime_error("'duration' is missing");
    v.duration = number(j["duration"], "duration", 0, kMaxSeconds);
    std::tie(v.freqFrom, v.freqTo) = pair(j, "freq", 0, 100000);
    if (j.contains("sweep") && !j["sweep"].is_string()) throw std::runtime_error("'sweep' must be linear or exp");
    v.expSweep = j.value("sweep", std::string("linear")) == "exp";
    v.duty = optional(j, "duty", 0.5, 0, 1);
    if (j.contains("vibrato")) {
        const auto [rate, depth] = pair(j, "vibrato", 0, 1000);
        v.vibratoRate = rate;
        // pair holds both numbers to one range, so the depth needs its own tighter limit: [6, 50]
        // passes the line above and is refused here.
        v.vibratoDepth = number(depth, "vibrato", 0, 48);
    }
    // All four numbers or none: without the key the defaults of Voice stand. The third is a level
    // up to 1, the others are seconds.
    if (j.contains("env")) {
        const auto& e = j["env"];
        if (!e.is_array() || e.size() != 4) throw std::runtime_error("'env' must be four numbers");
        v.attack = number(e[0], "env", 0, kMaxSeconds);
        v.decay = number(e[1], "env", 0, kMaxSeconds);
        v.sustain = number(e[2], "env", 0, 1);
        v.release = number(e[3], "env", 0, kMaxSeconds);
    }
    v.volume = optional(j, "volume", 1.0, 0, 4);
    if (j.contains("filter")) {
        const auto& f = j["filter"];
        if (!f.is_object() || !f.contains("type") || !f["type"].is_string())
            throw std::runtime_error("'filter' needs a 'type': lowpass, highpass or bandpass");
        v.filter = filter(f["type"].get<std::string>());
        // Once a filter is given its frequencies are required, while q may be left out.
        std::tie(v.filterFrom, v.filterTo) = pair(f, "freq", 10, 40000);
        v.filterQ = optional(f, "q", 0.7071, 0.3, 30);
    }
    if (j.contains("fm")) {
        // Relies on the wave having been read above; on another wave the key is an error, not
        // silently ignored.
        if (v.wave != Wave::Sine) throw std::runtime_error("'fm' bends a sine only");
        std::tie(v.fmRatio, v.fmIndex) = pair(j, "fm", 0, 64);
    }
    if (j.contains("repeat")) {
        const auto& r = j["repeat"];
        if (!r.is_object()) throw std::runtime_error("'repeat' must be an object");
        // The default is passed as JSON, not as an int, so a count of the wrong type reaches
        // number and gets its message. The minimum of 1 keeps the repeats - 1 in voiceEnd from
        // going negative.
        v.repeats = static_cast<int>(number(r.value("count", nlohmann::json(1)), "count", 1, 64));
        // With a 'repeat' object the gap defaults to 0.1 s; without one it stays at the 0 of
        // Voice, where a single copy makes it irrelevant.
        v.repeatEvery = optional(r, "every", 0.1, 0, 10);
        v.repeatJitter = optional(r, "jitter", 0.0, 0, 1);
        v.repeatDecay = optional(r, "decay", 1.0, 0, 1);
    }
    // The ranges above let 0 through, so "freq": [440, 0] is caught here.
    if (v.duration <= 0 || v.freqFrom <= 0 || v.freqTo <= 0)
        throw std::runtime_error("duration and frequencies must be positive");
    return v;
}

}  // namespace

// Counts the jitter at its fullest on every gap, so this is a latest end. Start 0.5, 3 repeats
// every 0.2 s with jitter 0.5 and duration 0.1 give 0.5 + 2 * 0.2 * 1.5 + 0.1 = 1.2 s. A single
// copy ends at start + duration.
double voiceEnd(const Voice& v) {
    return v.start + static_cast<double>(v.repeats - 1) * v.repeatEvery * (1.0 + v.repeatJitter) + v.duration;
}

SoundBook parseSoundBook(const nlohmann::json& j) {
    SoundBook book;
    if (!j.is_object()) throw std::runtime_error("the recipes are not a JSON object");
    book.sampleRate = static_cast<int>(optional(j, "sampleRate", 44100, 8000, 96000));
    // Checked before the clips because each of them looks up its level in this table.
    if (!j.contains("loudness") || !j["loudness"].is_object())
        throw std::runtime_error("'loudness' must be a table of clip names and levels");
    const nlohmann::json& levels = j["loudness"];
    if (!j.contains("clips") || !j["clips"].is_array()) throw std::runtime_error("'clips' must be a list");
    for (const auto& c : j["clips"]) {
        Clip clip;
        if (!c.is_object() || !c.contains("name") || !c["name"].is_string())
            throw std::runtime_error("a clip needs a 'name'");
        clip.name = c["name"].get<std::string>();
        // The name becomes the file sfx/<name>.wav.
        if (clip.name.empty() ||
            clip.name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") != std::string::npos)
            throw std::runtime_error("clip '" + clip.name + "': names are lower-case letters, digits and '_'");
        try {
            if (!levels.contains(clip.name)) throw std::runtime_error("no level in the loudness table");
            if (!levels[clip.name].is_number()) throw std::runtime_error("its loudness must be a number");
            clip.loudness = levels[clip.name].get<double>();
            if (!(clip.loudness >= -70 && clip.loudness <= 0))
                throw std::runtime_error("its loudness must be from -70 to 0 LUFS");
            if (c.contains("loop") && !c["loop"].is_boolean()) throw std::runtime_error("'loop' must be true or false");
            clip.loop = c.value("loop", false);
            clip.drive = optional(c, "drive", 0.0, 0, 20);
            // Without the key the clip stays on the effects bus. A value that is not a string
            // equals neither name and so throws.
            if (c.contains("bus")) {
                if (c["bus"] == "effects")
                    clip.bus = Bus::Effects;
                else if (c["bus"] == "music")
                    clip.bus = Bus::Music;
                else
                    throw std::runtime_error("'bus' must be effects or music");
            }
            if (!c.contains("voices") || !c["voices"].is_array()) throw std::runtime_error("'voices' must be a list");
            for (const auto& v : c["voices"]) clip.voices.push_back(parseVoice(v));
            // An empty list passes the array check above, so it is refused separately.
            if (clip.voices.empty()) throw std::runtime_error("no voices");
        } catch (const std::exception& e) {
            // Caught as std::exception because the JSON library's own errors do not derive from
            // runtime_error. A bad duty in a clip named blast reads "clip 'blast': 'duty' must be
            // a number from 0 to 1".
            throw std::runtime_error("clip '" + clip.name + "': " + e.what());
        }
        book.clips.push_back(std::move(clip));
    }
    // Needs the full list of clips, so it runs after the loop; it catches a level left behind when
    // a clip is renamed or removed.
    for (const auto& [name, level] : levels.items()) {
        if (name.front() == '_') continue;  // a note to the reader
        bool named = false;
        for (const Clip& clip : book.clips) named = named || clip.name == name;
        if (!named) throw std::runtime_error("the loudness table names '" + name + "', which is no clip");
    }
    return book;
}

}  // namespace snd
