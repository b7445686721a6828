// tg_assetcheck <authored assets folder> <packaged asset folder> <source folder> <stamp file>
// Fails the build when a sprite, animation or sound that the data or the code names was not
// produced by the art generator or has no recipe for the game to make it from.
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>

#include "../common/Files.h"
#include "AssetCheck.h"

namespace fs = std::filesystem;
using namespace tg::check;

namespace {

// A parse error is thrown on to main's catch, which ends the run with 1.
nlohmann::json readJson(const fs::path& p) { return nlohmann::json::parse(tg::tools::readTextFile(p.string())); }

// main reads these four by their own structure, so the general key search must pass them over.
bool isOwnData(const std::string& file) {
    return file == "animations.json" || file == "sprites.json" || file == "sounds.json" || file == "music.json";
}

}  // namespace

// Gathers the produced names and the uses, then compares them. Returns 2 for too few arguments, 1
// for a missing name or any standard exception, and 0 when each use is met.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: tg_assetcheck <assets folder> <packaged asset folder> <source folder> <stamp file>\n";
        return 2;
    }
    try {
        const fs::path assets = argv[1], packaged = argv[2], src = argv[3];
        Produced made;
        const auto index = readJson(packaged / "gfx/sprites_index.json");
        // The keys of the index are the sprite names; the values are not needed here.
        for (const auto& [name, rect] : index.at("sprites").items()) made.sprites.insert(name);
        std::vector<Use> uses;
        const auto anims = readJson(assets / "animations.json");
        // An animation counts on both sides: its name is produced, while its frames are uses that
        // must be found among the packaged sprites.
        for (const auto& a : anims.at("animations")) {
            const std::string name = a.at("name").get<std::string>();
            made.anims.insert(name);
            for (const auto& f : a.at("Frames"))
                uses.push_back({Kind::Sprite, f.get<std::string>(), "animations.json: frame of " + name});
        }
        const auto sprites = readJson(assets / "sprites.json");
        // Authored sprites are uses, not products: listing one here does not help unless the
        // packaged index has it too.
        for (const auto& s : sprites.at("sprites"))
            uses.push_back({Kind::Sprite, s.at("name").get<std::string>(), "sprites.json"});
        const auto sounds = readJson(assets / "sounds.json");
        for (const auto& c : sounds.at("clips")) made.clips.insert(c.at("name").get<std::string>());
        // Music is named as sounds are: both are made from recipes.
        if (fs::exists(assets / "music.json")) {
            // Songs join the clips because collectSourceUses files MusicRef under that kind.
            // Without a music.json, a MusicRef can only be met by a clip of the same name.
            const auto music = readJson(assets / "music.json");
            for (const auto& s : music.at("songs")) made.clips.insert(s.at("name").get<std::string>());
        }

        // Every other data file at the top of the assets folder (the catalogue, templates, scenes).
        std::vector<fs::path> dataFiles;
        for (const auto& e : fs::directory_iterator(assets))
            if (e.is_regular_file() && e.path().extension() == ".json" && !isOwnData(e.path().filename().string()))
                dataFiles.push_back(e.path());
        // Directory iteration has no promised order; sorting keeps the messages in the same order
        // from run to run.
        std::sort(dataFiles.begin(), dataFiles.end());
        for (const auto& p : dataFiles) collectJsonUses(readJson(p), p.filename().string(), uses);

        std::vector<fs::path> sources;
        if (fs::exists(src))
            for (const auto& e : fs::recursive_directory_iterator(src)) {
                const auto ext = e.path().extension();
                if (e.is_regular_file() && (ext == ".cpp" || ext == ".h")) sources.push_back(e.path());
            }
        std::sort(sources.begin(), sources.end());
        // Paths are taken from the parent of the source folder, so with "game/src" a use reads
        // like "src/a.cpp:12".
        for (const auto& p : sources)
            collectSourceUses(tg::tools::readTextFile(p.string()), fs::relative(p, src.parent_path()).string(), uses);

        int missing = 0;
        // Counts uses, not distinct names: one missing sprite named in three places gives three
        // errors and a count of 3.
        for (const Use& u : uses)
            if (!made.has(u.kind, u.name)) {
                std::cerr << "tg_assetcheck: error: " << kindName(u.kind) << " '" << u.name << "' used in " << u.where
                          << " is neither painted nor given a recipe\n";
                ++missing;
            }
        if (missing) {
            std::cerr << "tg_assetcheck: " << missing << " missing name(s); add them to assets/sprites.json, "
                      << "assets/animations.json or assets/sounds.json (and paint them in tools/art)\n";
            return 1;
        }
        // Reached only when nothing is missing, so a run that finds missing names leaves the stamp
        // file as it was.
        tg::tools::writeTextFile(argv[4], "checked " + std::to_string(uses.size()) + " names\n");
        std::cout << "tg_assetcheck: " << uses.size() << " names checked, all produced\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "tg_assetcheck: error: " << e.what() << "\n";
        return 1;
    }
}
