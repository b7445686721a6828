/*
 * Also holds helpers that write and read whole files in binary mode, so tests can compare contents
 * byte for byte.
 */
#pragma once
// A fresh folder per test, removed afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace engtest {

class TempDir {
public:
    TempDir() {
        // Null outside a running test, so a TempDir can only be made inside one, as a local or a
        // fixture member.
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _path = std::filesystem::temp_directory_path() /
                ("tg_engine_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        // A process id can come round again, so leftovers of a run that died are cleared first.
        std::filesystem::remove_all(_path);
        std::filesystem::create_directories(_path);
    }
    ~TempDir() { std::filesystem::remove_all(_path); }
    std::string Path(const std::string& name = "") const {
        return name.empty() ? _path.string() : (_path / name).string();
    }

private:
    std::filesystem::path _path;
};

inline void WriteText(const std::string& path, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is readable on return.
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engtest
