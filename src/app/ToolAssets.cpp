/*
 * Points the engine's file access at the folder that holds the packaged data, for tools that run
 * without a window. The reader is installed only after the folder has passed both checks, so a
 * failed call leaves any earlier reader in place.
 */
#include "app/ToolAssets.h"

#include <filesystem>
#include <memory>

#include "engine/Files.h"

namespace tg {

bool SetUpToolAssets(const std::string& assetsDir, std::string& error) {
    std::string dir = assetsDir;
    if (dir.empty()) {
        if (eng::Files::Assets()) return true;
        std::error_code ec;
        // The link names the running program wherever it was started from: /opt/game/tool looks in
        // /opt/game/assets. If it cannot be read, "assets" is taken from the working directory.
        const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        dir = ec ? std::string("assets") : (exe.parent_path() / "assets").string();
    }
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) {
        error = "assets folder '" + dir + "' not found";
        return false;
    }
    // An empty or wrong folder would fail on every level, as if each one were broken.
    if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / "catalogue.json", ec)) {
        error = "assets folder '" + dir + "' holds no game data (no catalogue.json)";
        return false;
    }
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(dir));
    return true;
}

}  // namespace tg
