/*
 * Joins asset paths, checks names taken from data, and reads packaged text files as lines.
 */
#include "levels/FileHelper.h"

#include "engine/Files.h"

namespace tg {

std::string FileHelper::JoinPath(const std::string& dir, const std::string& filename) {
    if (dir.empty()) return filename;
    if (dir.back() == '/') return dir + filename;
    return dir + "/" + filename;
}

bool FileHelper::IsPlainName(const std::string& name) {
    // The length 3 keeps the NUL in the search set; without it the string would end before the
    // NUL.
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

bool FileHelper::IsPlainRelativePath(const std::string& path) {
    size_t start = 0;
    for (;;) {
        const size_t slash = path.find('/', start);
        // Empty pieces fail too, so "", "/a", "a//b" and "a/" are all refused.
        if (!IsPlainName(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start)))
            return false;
        if (slash == std::string::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::vector<std::string>> FileHelper::ReadAllLines(const std::string& dir, const std::string& filename) {
    auto text = eng::Files::ReadAsset(JoinPath(dir, filename));
    if (!text) return std::nullopt;
    return eng::Files::SplitLines(*text);
}

}  // namespace tg
