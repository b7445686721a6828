// tg_sfxgen <authored assets folder> <output folder>
// Synthesises every clip of sounds.json into <output>/sfx/<name>.wav.
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <set>

#include "../common/Files.h"
#include "Synth.h"
#include "Wav.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tg_sfxgen <assets folder> <output folder>\n";
        return 2;
    }
    try {
        const std::string in = std::string(argv[1]) + "/sounds.json";
        std::ifstream f(in);
        if (!f) throw std::runtime_error("cannot read " + in);
        // The whole book is parsed and checked before the first render, so a malformed recipe
        // stops the run before a clip is written.
        const tg::sfx::SoundBook book = tg::sfx::parseSoundBook(nlohmann::json::parse(f));
        std::set<std::string> seen;
        for (const auto& clip : book.clips) {
            // insert reports false for a name already seen; a second clip of that name would go to
            // the same path as the first.
            if (!seen.insert(clip.name).second)
                throw std::runtime_error("clip '" + clip.name + "' is defined twice in " + in);
            // render can still throw here for a clip that would peak too high, after earlier clips
            // have been written.
            tg::tools::writeFile(std::string(argv[2]) + "/sfx/" + clip.name + ".wav",
                                 tg::sfx::encodeWav(tg::sfx::render(clip, book.sampleRate), book.sampleRate));
        }
        std::cout << "tg_sfxgen: " << book.clips.size() << " clips\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tg_sfxgen: error: " << e.what() << "\n";
        return 1;
    }
}
