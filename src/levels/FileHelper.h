#pragma once
// Reads text files shipped with the game (level pack files, the debug level). Packaged assets
// may live inside a phone's package, so everything goes through the engine's asset reader.
#include <optional>
#include <string>
#include <vector>

namespace tg {

class FileHelper {
public:
    // dir and filename are relative to the packaged asset folder ("LevelsPacks/first steps",
    // "level01.txt"). Lines are split at LF, CR or CRLF, empty lines kept. A missing or
    // unreadable file gives nothing: the caller decides what that means for it.
    static std::optional<std::vector<std::string>> ReadAllLines(const std::string& dir, const std::string& filename);
    static std::string JoinPath(const std::string& dir, const std::string& filename);

    // A name that stays in the folder it is joined to: not empty, not "." or "..", without a
    // separator or a NUL. Names from data (level files, pack folders) must be such names.
    static bool IsPlainName(const std::string& name);
    // A relative path of plain names joined by "/" ("adventure/patterns.json").
    static bool IsPlainRelativePath(const std::string& path);
};

}  // namespace tg
