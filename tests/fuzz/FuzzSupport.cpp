/*
 * Runs each fuzz input against memory instead of the disk. While a RunScope lives, the engine's
 * file calls go to a map of whole files, and its asset reads try the run's replaced files before
 * the source tree. The catalogue is loaded once per process and outlasts the scopes. Preferences
 * are closed at both ends of a scope, so no run starts with those of the one before.
 */
#include "FuzzSupport.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/Prefs.h"
#include "engine/Random.h"
#include "world/TilesAndEntities.h"

namespace tgfuzz {

std::optional<std::string> MemoryFileSystem::ReadFile(const std::string& path, std::string* error,
                                                      eng::FileTrouble* trouble) {
    if (error) error->clear();
    auto it = files.find(path);
    // Set on both paths, so the caller never reads an old value. An empty file is not a missing
    // one: it comes back as an empty string with NONE.
    if (trouble) *trouble = it == files.end() ? eng::FileTrouble::MISSING : eng::FileTrouble::NONE;
    if (it == files.end()) return std::nullopt;
    return it->second;
}

bool MemoryFileSystem::WriteFileAtomic(const std::string& path, const std::string& data, std::string*,
                                       eng::FileTrouble* trouble) {
    if (trouble) *trouble = eng::FileTrouble::NONE;
    files[path] = data;
    return true;
}

bool MemoryFileSystem::Rename(const std::string& from, const std::string& to) {
    auto it = files.find(from);
    if (it == files.end()) return false;
    // Adding a key to a std::map leaves `it` valid, and a file already at the new path is
    // overwritten.
    files[to] = std::move(it->second);
    files.erase(from);
    return true;
}

std::optional<std::string> LayeredAssets::Read(const std::string& relativePath) {
    if (auto it = replaced.find(relativePath); it != replaced.end()) return it->second;
    return _source.Read(relativePath);
}

const tg::TilesAndEntities& ShippedCatalogue() {
    static const std::unique_ptr<tg::TilesAndEntities> catalogue = [] {
        std::string error;
        auto text = eng::DirAssetReader(TG_SOURCE_DIR "/assets").Read("catalogue.json");
        auto cat = text ? tg::TilesAndEntities::FromJson(*text, &error) : nullptr;
        if (!cat) {
            std::cerr << "fuzz: cannot read the shipped catalogue: " << error << "\n";
            std::abort();
        }
        return cat;
    }();
    return *catalogue;
}

RunScope::RunScope() {
    // Read straight from the source tree, so a run's replaced files cannot change it.
    ShippedCatalogue();
    eng::Files::SetFileSystem(disk);
    eng::Files::SetAssets(assets);
    // Exists already, so nothing is made on the disk; every file lives in memory.
    eng::Files::SetUserDir(std::filesystem::temp_directory_path().string());
    eng::Prefs::CloseForTests();
    // A fixed seed lets the same bytes draw the same random numbers again.
    eng::Random::Shared().InitState(1);
}

RunScope::~RunScope() {
    // Closed while the run's disk is still installed, so whatever closing may write stays in
    // memory.
    eng::Prefs::CloseForTests();
    eng::Files::SetFileSystem(nullptr);
    eng::Files::SetAssets(nullptr);
}

std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace tgfuzz
