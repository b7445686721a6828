/*
 * Exercises line splitting, asset reading and disk writing against real files in temporary
 * folders. Assets go through a reader installed as static state, while the disk class reads and
 * replaces files directly. A write that replaces a file whole goes by way of a neighbour with .tmp
 * added to its name, and the tests hold it to one promise: the target has either its old content
 * or the new, and no .tmp stays behind.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
    // Half of the chunk really reaches the file before failure is reported, so the caller is left
    // with a partly written file to clean up.
    bool WriteChunk(int fd, const char* data, size_t size) override {
        if (!failWrite) return DiskFileSystem::WriteChunk(fd, data, size);
        DiskFileSystem::WriteChunk(fd, data, size / 2);
        return false;
    }
    // With the flag set the real sync is not called at all; the data has been written by then, so
    // only this last stage fails.
    bool SyncFile(int fd) override { return !failSync && DiskFileSystem::SyncFile(fd); }
};

// A lone carriage return, a lone newline and the pair of them each end one line. An ending at the
// very end of the text adds no empty line after it, so a text that is just a newline gives one
// empty line, and an empty text gives none.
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
    // The reader is static and would carry over into later tests. Without one, even a file that is
    // still on the disk reads as nullopt.
    Files::SetAssets(nullptr);
    EXPECT_EQ(Files::ReadAsset("LevelsPacks/one.txt"), std::nullopt);
}

TEST(FilesTest, AtomicWriteReplacesTheFileWhole) {
    TempDir dir;
    DiskFileSystem fs;
    const std::string path = dir.Path("user_level_0.txt");
    std::string error;
    ASSERT_TRUE(fs.WriteFileAtomic(path, "first", &error)) << error;
    // The second write meets an existing target and must replace it, neither failing nor
    // appending.
    ASSERT_TRUE(fs.WriteFileAtomic(path, "second", &error)) << error;
    EXPECT_EQ(fs.ReadFile(path), "second");
    EXPECT_FALSE(fs.Exists(path + ".tmp"));
    EXPECT_TRUE(fs.Rename(path, path + ".old"));
    EXPECT_TRUE(fs.Remove(path + ".old"));
    EXPECT_FALSE(fs.Exists(path + ".old"));
}

TEST(FilesTest, OnlyRegularFilesAreRead) {
    TempDir dir;
    DiskFileSystem fs;
    WriteText(dir.Path("plain.txt"), "text");
    std::filesystem::create_directory(dir.Path("folder"));
    // Opening a pipe that has no writer can block, and /dev/zero never reaches an end, so both
    // must be turned down by their type before any content is read.
    ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", dir.Path("zero").c_str()), 0);
    ASSERT_EQ(::symlink("plain.txt", dir.Path("link").c_str()), 0);

    // Starting with some text shows that a successful read clears the error.
    std::string error = "untouched";
    EXPECT_EQ(fs.ReadFile(dir.Path("plain.txt"), &error), "text");
    EXPECT_EQ(error, "");
    EXPECT_EQ(fs.ReadFile(dir.Path("link"), &error), "text");  // a link to a file is read
    EXPECT_EQ(fs.ReadFile(dir.Path("missing"), &error), std::nullopt);
    EXPECT_EQ(error, "");  // missing is no error
    // A path that runs through a plain file can name nothing, so it counts as missing, not as a
    // failure.
    EXPECT_EQ(fs.ReadFile(dir.Path("plain.txt/below"), &error), std::nullopt);
    EXPECT_EQ(error, "");
    for (const char* name : {"folder", "pipe", "zero"}) {
        EXPECT_EQ(fs.ReadFile(dir.Path(name), &error), std::nullopt) << name;
        EXPECT_EQ(error, dir.Path(name) + " is not a regular file");
    }

    DirAssetReader assets(dir.Path());
    EXPECT_EQ(assets.Read("plain.txt"), "text");
    for (const char* name : {"folder", "pipe", "zero", "", "."}) EXPECT_EQ(assets.Read(name), std::nullopt) << name;
}

TEST(FilesTest, AWriteIsCheckedBeforeTheRunWhoseResultItHolds) {
    TempDir dir;
    WriteText(dir.Path("old.json"), "old");
    std::filesystem::create_directory(dir.Path("folder"));
    ASSERT_EQ(::mkfifo(dir.Path("pipe").c_str(), 0644), 0);
    struct Case {
        std::string path;
        std::string error;  // empty: writable
    };
    // For a file that does not exist yet the check falls on its parent, which is why the last two
    // messages name the parent and not new.json.
    const Case cases[] = {
        {dir.Path("new.json"), ""},
        {dir.Path("old.json"), ""},
        {dir.Path("folder"), dir.Path("folder") + " is a folder"},
        {dir.Path("pipe"), dir.Path("pipe") + " is not a plain file"},
        {"/dev/null", "/dev/null is not a plain file"},
        {dir.Path("none/new.json"), "cannot open " + dir.Path("none") + ": No such file or directory"},
        {dir.Path("old.json/new.json"), dir.Path("old.json") + " is not a folder"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(Files::CanWriteFile(c.path, &error), c.error.empty()) << c.path;
        EXPECT_EQ(error, c.error);
    }
    // Checking an existing file must not truncate or rewrite it.
    EXPECT_EQ(ReadText(dir.Path("old.json")), "old");
    // The probes leave nothing behind.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
    // These are old.json, folder and pipe, all made above; a new.json left by its probe would make
    // it 4.
    EXPECT_EQ(entries, 3u);
}

TEST(FilesTest, AStaleTempFileIsCleared) {
    TempDir dir;
    const std::string path = dir.Path("prefs.json");
    EXPECT_EQ(Files::TempPathOf(path), path + ".tmp");
    // With no temp file there is nothing to clear, which gives false. Once one lies there the call
    // gives true and removes only that file, not the target beside it.
    EXPECT_FALSE(Files::ClearStaleTemp(path));
    WriteText(path + ".tmp", "half");
    WriteText(path, "whole");
    EXPECT_TRUE(Files::ClearStaleTemp(path));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
    EXPECT_EQ(ReadText(path), "whole");
}

TEST(FilesTest, FailedWriteLeavesTheOldFileIntact) {
    TempDir dir;
    const std::string path = dir.Path("data.txt");
    const std::string old = "old content";
    const std::string big(10000, 'x');  // several chunks
    // Mode 0 fails in the middle of writing, mode 1 at the sync after the data is written, and
    // mode 2 because the target's folder does not exist. The old file is written anew each time,
    // so no mode depends on the one before.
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
