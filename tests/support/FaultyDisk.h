#pragma once
// The real disk with one fault put in: writes refused with an errno (a full or read-only disk),
// one file that is there but cannot be read, renames refused. Root, who runs the tests, reads
// and writes past any permission, so these stand for what a player's own account meets.
#include <cerrno>
#include <set>
#include <string>

#include "engine/Files.h"

namespace tgtest {

class FaultyDisk : public eng::DiskFileSystem {
public:
    int refuseWritesWith = 0;          // an errno: ENOSPC, EROFS, EIO; 0 writes
    std::set<std::string> unreadable;  // paths that exist but give no bytes
    bool refuseRenames = false;

    std::optional<std::string> ReadFile(const std::string& path, std::string* error = nullptr,
                                        eng::FileTrouble* trouble = nullptr) override {
        if (!unreadable.count(path) || !Exists(path)) return DiskFileSystem::ReadFile(path, error, trouble);
        if (error) *error = "cannot open " + path + ": Permission denied";
        if (trouble) *trouble = eng::FileTrouble::UNREADABLE;
        return std::nullopt;
    }
    bool Rename(const std::string& from, const std::string& to) override {
        return !refuseRenames && DiskFileSystem::Rename(from, to);
    }

protected:
    bool WriteChunk(int fd, const char* data, size_t size) override {
        if (refuseWritesWith == 0) return DiskFileSystem::WriteChunk(fd, data, size);
        errno = refuseWritesWith;
        return false;
    }
};

}  // namespace tgtest
