#pragma once
// The disk of a browser page: emscripten's in-memory files, where the page keeps the per-user
// folder on IndexedDB. Every change (a save, a removal, a rename) asks the page to copy the
// folder out to IndexedDB, so options, progress and user levels survive a reload. Elsewhere
// it is the plain disk.
#include <string>

#include "engine/Files.h"

namespace eng::sdl {

class BrowserFileSystem : public DiskFileSystem {
public:
    bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                         FileTrouble* trouble = nullptr) override;
    bool Remove(const std::string& path) override;
    bool Rename(const std::string& from, const std::string& to) override;

private:
    static bool Stored(bool changed);
};

}  // namespace eng::sdl
