// tg_sfxgen <authored assets folder> <report file>
//     Renders every sound of sounds.json and every track of music.json as the game will,
//     checks the mix (loudness table and spread, blast over fuses, phone speaker, distinct
//     sounds, seamless loops, music long, varied and under the effects) and writes the
//     figures to the report; exits 1 when a check fails. The build runs this; the game makes
//     the same sounds from the same recipes as it plays them, so no sound file ships.
// tg_sfxgen --measure <recording.wav>...
//     Reads recordings (of the game through the sound device) and prints what the checks
//     measure: loudness, peak, the share of silent 10 ms windows, the loss on a phone speaker.
// tg_sfxgen --export <authored assets folder> <output folder>
//     Writes each sound to <output>/sfx/<name>.wav and a round of each track and 3 s of the
//     next to <output>/music/<name>.wav, to listen to or to look at.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "../common/Files.h"
#include "Checks.h"
#include "Wav.h"
#include "sound/Loudness.h"
#include "sound/Synth.h"

namespace {

nlohmann::json readJson(const std::string& path) {
    std::ifstream f(path);
    if (!f) throw std::runtime_error("cannot read " + path);
    return nlohmann::json::parse(f);
}

snd::SoundBook readBook(const std::string& path, const nlohmann::json& j) {
    snd::SoundBook book = snd::parseSoundBook(j);
    std::set<std::string> seen;
    for (const auto& clip : book.clips)
        if (!seen.insert(clip.name).second)
            throw std::runtime_error("clip '" + clip.name + "' is defined twice in " + path);
    return book;
}

}  // namespace

// The figures of one recording, one line.
void measure(const std::string& path) {
    int rate = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<double> x = tg::sfx::decodeWav(bytes, rate);
    const snd::Loudness l = snd::measureLoudness(x, rate, false);
    double peak = 1e-12;
    for (double s : x) peak = std::max(peak, std::fabs(s));
    const std::size_t window = static_cast<std::size_t>(rate / 100);
    std::size_t windows = 0, silent = 0, quiet = 0;
    for (std::size_t at = 0; at + window <= x.size(); at += window, ++windows) {
        double sum = 0, top = 0;
        for (std::size_t i = at; i < at + window; ++i) sum += x[i] * x[i], top = std::max(top, std::fabs(x[i]));
        silent += top == 0;
        quiet += sum / static_cast<double>(window) < 1e-6;  // under -60 dBFS
    }
    std::printf(
        "%s: %.1f s, integrated %.1f LUFS, loudest 400 ms %.1f, loudest 3 s %.1f, peak %.1f dBFS, "
        "10 ms windows silent %.1f%% (under -60 dBFS %.1f%%), loss through 300 Hz high-pass %.1f LU\n",
        path.c_str(), static_cast<double>(x.size()) / rate, l.integrated, l.maxMomentary, l.maxShortTerm,
        20 * std::log10(peak), windows ? 100.0 * static_cast<double>(silent) / static_cast<double>(windows) : 0.0,
        windows ? 100.0 * static_cast<double>(quiet) / static_cast<double>(windows) : 0.0,
        snd::highPassLoss(x, rate, false));
}

int main(int argc, char** argv) {
    if (argc > 2 && std::string(argv[1]) == "--measure") {
        try {
            for (int i = 2; i < argc; ++i) measure(argv[i]);
            return 0;
        } catch (const std::exception& e) {
            std::cerr << "tg_sfxgen: error: " << e.what() << "\n";
            return 1;
        }
    }
    const bool exporting = argc > 1 && std::string(argv[1]) == "--export";
    const int first = exporting ? 2 : 1;
    if (argc < first + 2) {
        std::cerr << "usage: tg_sfxgen <assets folder> <report file>\n"
                     "       tg_sfxgen --export <assets folder> <output folder>\n"
                     "       tg_sfxgen --measure <recording.wav>...\n";
        return 2;
    }
    try {
        const std::string in = std::string(argv[first]) + "/sounds.json", out = argv[first + 1];
        const nlohmann::json j = readJson(in);
        const snd::SoundBook book = readBook(in, j);
        const std::string musicPath = std::string(argv[first]) + "/music.json";
        const std::vector<snd::Song> songs =
            std::ifstream(musicPath) ? snd::parseSongBook(readJson(musicPath)).songs : std::vector<snd::Song>{};
        if (exporting) {
            for (const snd::Song& song : songs) {
                std::vector<std::int16_t> pcm;
                for (double s : tg::sfx::renderSong(song, book.sampleRate, song.seconds + 3))
                    pcm.push_back(static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0, 1.0) * 32767.0)));
                tg::tools::writeFile(out + "/music/" + song.name + ".wav", tg::sfx::encodeWav(pcm, book.sampleRate));
            }
            for (const auto& clip : book.clips)
                tg::tools::writeFile(out + "/sfx/" + clip.name + ".wav",
                                     tg::sfx::encodeWav(snd::render(clip, book.sampleRate), book.sampleRate));
            std::cout << "tg_sfxgen: " << book.clips.size() << " clips and " << songs.size() << " tracks written\n";
            return 0;
        }
        const tg::sfx::CheckLimits limits = tg::sfx::parseCheckLimits(j);
        std::vector<tg::sfx::RenderedClip> clips;
        std::vector<std::string> unrendered;
        for (const auto& clip : book.clips) {
            std::vector<double> samples;
            try {
                for (std::int16_t s : snd::render(clip, book.sampleRate)) samples.push_back(s / 32768.0);
            } catch (const std::exception& e) {
                // Measured anyway, at its loudest clean level, so one report shows every fault.
                unrendered.push_back(e.what());
                samples = snd::synthesise(clip, book.sampleRate);
                double peak = 1e-9;
                for (double s : samples) peak = std::max(peak, std::fabs(s));
                for (double& s : samples) s *= 0.89 / peak;
            }
            clips.push_back({&clip, std::move(samples)});
        }
        tg::sfx::CheckResult result = tg::sfx::checkEffects(clips, book.sampleRate, limits);
        double quietest = 0;
        for (const auto& c : clips)
            if (c.recipe->bus == snd::Bus::Effects)
                quietest =
                    std::min(quietest, snd::measureLoudness(c.samples, book.sampleRate, c.recipe->loop).integrated);
        const tg::sfx::CheckResult music = tg::sfx::checkMusic(songs, book.sampleRate, limits, quietest);
        result.report += music.report;
        result.failures.insert(result.failures.end(), music.failures.begin(), music.failures.end());
        for (const std::string& u : unrendered) result.report += "  FAILED: " + u + "\n";
        result.failures.insert(result.failures.begin(), unrendered.begin(), unrendered.end());
        tg::tools::writeTextFile(out, result.report);
        if (!result.failures.empty()) {
            std::cerr << result.report;
            for (const std::string& f : result.failures) std::cerr << "tg_sfxgen: error: " << f << "\n";
            return 1;
        }
        std::cout << "tg_sfxgen: " << book.clips.size() << " clips and " << songs.size()
                  << " tracks checked (figures in " << out << ")\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tg_sfxgen: error: " << e.what() << "\n";
        return 1;
    }
}
