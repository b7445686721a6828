#include "levels/FileHelper.h"

#include "engine/Files.h"

namespace tg {

std::string FileHelper::JoinPath(const std::string& dir, const std::string& filename) {
    if (dir.empty()) return filename;
    if (dir.back() == '/') return dir + filename;
    return dir + "/" + filename;
}

std::optional<std::vector<std::string>> FileHelper::ReadAllLines(const std::string& dir, const std::string& filename) {
    auto text = eng::Files::ReadAsset(JoinPath(dir, filename));
    if (!text) return std::nullopt;
    return eng::Files::SplitLines(*text);
}

}  // namespace tg
