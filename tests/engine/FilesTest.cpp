#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/Files.h"

using namespace eng;
using engtest::ReadText;
using engtest::TempDir;
using engtest::WriteText;

namespace {

// Writes only the first bytes it is given, then reports a failing disk.
class FailingDisk : public DiskFileSystem {
public:
    bool failWrite = false, failSync = false;

protected:
    bool WriteChunk(int fd, const char* data, size_t size) override {
        if (!failWrite) return DiskFileSystem::WriteChunk(fd, data, size);
        DiskFileSystem::WriteChunk(fd, data, size / 2);
        return false;
    }
    bool SyncFile(int fd) override { return !failSync && DiskFileSystem::SyncFile(fd); }
};

TEST(FilesTest, SplitLinesAcceptsEveryLineEnding) {
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb", {"a", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\n\r\nb\r", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::SplitLines(c.text), c.lines) << testing::PrintToString(c.text);
}

TEST(FilesTest, AssetsAndUserFilesAreReachable) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path("assets/LevelsPacks"));
    WriteText(dir.Path("assets/LevelsPacks/one.txt"), "##\n");
    Files::SetAssets(std::make_shared<DirAssetReader>(dir.Path("assets")));
    EXPECT_EQ(Files::ReadAsset("LevelsPacks/one.txt"), "##\n");
    EXPECT_EQ(Files::ReadAsset("LevelsPacks/missing.txt"), std::nullopt);
    Files::SetUserDir(dir.Path("user/nested"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path("user/nested")));
    EXPECT_EQ(Files::UserPath("prefs.json"), dir.Path("user/nested") + "/prefs.json");
    Files::SetAssets(nullptr);
    EXPECT_EQ(Files::ReadAsset("LevelsPacks/one.txt"), std::nullopt);
}

TEST(FilesTest, AtomicWriteReplacesTheFileWhole) {
    TempDir dir;
    DiskFileSystem fs;
    const std::string path = dir.Path("user_level_0.txt");
    std::string error;
    ASSERT_TRUE(fs.WriteFileAtomic(path, "first", &error)) << error;
    ASSERT_TRUE(fs.WriteFileAtomic(path, "second", &error)) << error;
    EXPECT_EQ(fs.ReadFile(path), "second");
    EXPECT_FALSE(fs.Exists(path + ".tmp"));
    EXPECT_TRUE(fs.Rename(path, path + ".old"));
    EXPECT_TRUE(fs.Remove(path + ".old"));
    EXPECT_FALSE(fs.Exists(path + ".old"));
}

TEST(FilesTest, FailedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string path = dir.Path("data.txt");
    const std::string old = "old content";
    const std::string big(10000, 'x');  // several chunks
    for (int mode = 0; mode < 3; ++mode) {
        WriteText(path, old);
        FailingDisk fs;
        fs.failWrite = mode == 0;
        fs.failSync = mode == 1;
        std::string error;
        const std::string target = mode == 2 ? dir.Path("no/such/folder/data.txt") : path;
        EXPECT_FALSE(fs.WriteFileAtomic(target, big, &error)) << mode;
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(ReadText(path), old) << mode;
        EXPECT_FALSE(fs.Exists(path + ".tmp")) << mode;
    }
}

}  // namespace
