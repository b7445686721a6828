/*
 * Builds a SoundBook from JSON and throws at the first entry it cannot accept. Levels stand in a
 * table apart from the clips, and the two must agree both ways: each clip needs a level, and each
 * level needs a clip unless its key starts with an underscore. parseVoice fills in optional
 * fields, and parseSoundBook puts the clip's name before any error raised inside a clip.
 */
#include "Recipe.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace tg::sfx {
namespace {

Wave parseWave(const std::string& s) {
    if (s == "square") return Wave::Square;
    if (s == "triangle") return Wave::Triangle;
    if (s == "saw") return Wave::Saw;
    if (s == "sine") return Wave::Sine;
    if (s == "noise") return Wave::Noise;
    throw std::runtime_error("unknown wave '" + s + "'");
}

Voice parseVoice(const nlohmann::json& j) {
    Voice v;
    v.wave = parseWave(j.at("wave").get<std::string>());
    v.start = j.value("start", 0.0);
    v.duration = j.at("duration").get<double>();
    const auto& f = j.at("freq");
    // A pair is needed even for a steady tone, which gives the same frequency twice.
    v.freqFrom = f.at(0).get<double>();
    v.freqTo = f.at(1).get<double>();
    // Any word other than "exp" means a linear sweep; a misspelt one raises no error.
    v.expSweep = j.value("sweep", std::string("linear")) == "exp";
    v.duty = j.value("duty", 0.5);
    if (j.contains("vibrato")) {
        v.vibratoRate = j["vibrato"].at(0).get<double>();
        v.vibratoDepth = j["vibrato"].at(1).get<double>();
    }
    // All four values are needed once "env" is there; without it the Voice keeps its own defaults.
    if (j.contains("env")) {
        const auto& e = j["env"];
        v.attack = e.at(0).get<double>(), v.decay = e.at(1).get<double>();
        v.sustain = e.at(2).get<double>(), v.release = e.at(3).get<double>();
    }
    v.volume = j.value("volume", 1.0);
    if (v.duration <= 0 || v.freqFrom <= 0 || v.freqTo <= 0)
        throw std::runtime_error("duration and frequencies must be positive");
    return v;
}

}  // namespace

SoundBook parseSoundBook(const nlohmann::json& j) {
    SoundBook book;
    book.sampleRate = j.value("sampleRate", 44100);
    const nlohmann::json& levels = j.at("loudness");
    for (const auto& c : j.at("clips")) {
        Clip clip;
        clip.name = c.at("name").get<std::string>();
        try {
            if (!levels.contains(clip.name)) throw std::runtime_error("no level in the loudness table");
            clip.loudness = levels.at(clip.name).get<double>();
            clip.loop = c.value("loop", false);
            for (const auto& v : c.at("voices")) clip.voices.push_back(parseVoice(v));
            if (clip.voices.empty()) throw std::runtime_error("no voices");
        } catch (const std::exception& e) {
            // Turns "unknown wave 'x'" into "clip 'dig': unknown wave 'x'", so the message tells
            // where to look.
            throw std::runtime_error("clip '" + clip.name + "': " + e.what());
        }
        book.clips.push_back(std::move(clip));
    }
    // Runs after all clips are read, as a level may belong to any of them. It catches levels left
    // behind when a clip is renamed or removed.
    for (const auto& [name, level] : levels.items()) {
        if (name.front() == '_') continue;  // a note to the reader
        bool named = false;
        for (const Clip& clip : book.clips) named = named || clip.name == name;
        if (!named) throw std::runtime_error("the loudness table names '" + name + "', which is no clip");
    }
    return book;
}

}  // namespace tg::sfx
