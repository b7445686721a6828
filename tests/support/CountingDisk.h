#pragma once
// The real disk, counting the files written whole: a test of "one save per event" counts here.
#include <string>

#include "engine/Files.h"

namespace tgtest {

class CountingDisk : public eng::DiskFileSystem {
public:
    int writes = 0;
    bool WriteFileAtomic(const std::string& path, const std::string& data, std::string* error,
                         eng::FileTrouble* trouble = nullptr) override {
        ++writes;
        return eng::DiskFileSystem::WriteFileAtomic(path, data, error, trouble);
    }
};

}  // namespace tgtest
