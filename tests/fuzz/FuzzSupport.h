#pragma once
// What the fuzz entries run in: files kept in memory instead of on the disk, the authored
// assets of the source tree behind files a run replaces, and the shipped catalogue.
#include <map>
#include <memory>
#include <string>

#include "engine/Files.h"

namespace tg {
class TilesAndEntities;
}

namespace tgfuzz {

// A user folder in memory: saves replace whole files, as on the disk.
class MemoryFileSystem : public eng::FileSystem {
public:
    std::map<std::string, std::string> files;

    std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                        eng::FileTrouble* trouble = nullptr) override;
    bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                         eng::FileTrouble* trouble = nullptr) override;
    bool Exists(const std::string& path) override { return files.count(path) != 0; }
    bool Remove(const std::string& path) override { return files.erase(path) != 0; }
    bool Rename(const std::string& from, const std::string& to) override;
};

// The source tree's assets, with some files replaced by a run's bytes.
class LayeredAssets : public eng::AssetReader {
public:
    std::map<std::string, std::string> replaced;
    std::optional<std::string> Read(const std::string& relativePath) override;

private:
    eng::DirAssetReader _source{TG_SOURCE_DIR "/assets"};
};

// Sets up the process once: quiet log, the shipped catalogue.
const tg::TilesAndEntities& ShippedCatalogue();

// For the length of one run: a fresh user folder in memory and fresh assets, with the
// preferences closed again at the end.
class RunScope {
public:
    RunScope();
    ~RunScope();
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

    std::shared_ptr<MemoryFileSystem> disk = std::make_shared<MemoryFileSystem>();
    std::shared_ptr<LayeredAssets> assets = std::make_shared<LayeredAssets>();
};

std::string Text(const uint8_t* data, size_t size);

}  // namespace tgfuzz
