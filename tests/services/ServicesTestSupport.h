/*
 * Gives each test an emptied directory named after its suite and case, points the engine's file
 * layer at the real disk, and offers byte-exact helpers to plant and inspect files there.
 */
#pragma once
// A scratch per-user folder for the local services' files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/Files.h"

namespace tgtest {

class ScratchUserDir {
public:
    ScratchUserDir() {
        // Only a running test has test info, so build this inside a test or its fixture, not as a
        // global.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::path(TG_BINARY_DIR) / "test_scratch" / "services" /
               (std::string(info->test_suite_name()) + "." + info->name());
        // Clears what an aborted earlier run left behind, since its destructor never ran.
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        eng::Files::SetFileSystem(std::make_shared<eng::DiskFileSystem>());
    }
    ~ScratchUserDir() { std::filesystem::remove_all(_dir); }
    std::string Path() const { return _dir.string(); }
    std::string File(const std::string& name) const { return (_dir / name).string(); }

private:
    std::filesystem::path _dir;
};

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

inline void AppendText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

}  // namespace tgtest
