// Reading packaged text files through the asset reader.
#include <gtest/gtest.h>

#include "PackTestEnv.h"
#include "levels/FileHelper.h"

namespace tg {
namespace {

class FileHelperTest : public testing::PackTest {};

TEST_F(FileHelperTest, SplitsAtAnyLineEndAndKeepsBlankLines) {
    auto assets = UseScratchAssets();
    // "\r\n" is one line end, so no blank line appears between its halves. An end after the last
    // line adds no empty line, while two ends in a row keep the blank one: "ab\n\ncd\n" gives
    // three lines.
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"ab\ncd\n", {"ab", "cd"}},
        {"ab\r\ncd", {"ab", "cd"}},
        {"ab\rcd\r", {"ab", "cd"}},
        {"ab\n\ncd\n", {"ab", "", "cd"}},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so every read has to fetch the new text.
        testing::WriteText(assets / "LevelsPacks/p/l.txt", c.text);
        auto lines = FileHelper::ReadAllLines("LevelsPacks/p", "l.txt");
        ASSERT_TRUE(lines) << c.text;
        EXPECT_EQ(*lines, c.lines) << c.text;
    }
    // A missing file or folder gives no value at all, which a caller can tell from an empty list.
    EXPECT_FALSE(FileHelper::ReadAllLines("LevelsPacks/p", "missing.txt"));
    EXPECT_FALSE(FileHelper::ReadAllLines("LevelsPacks/nowhere", "l.txt"));
    EXPECT_EQ(FileHelper::JoinPath("LevelsPacks/p/", "l.txt"), "LevelsPacks/p/l.txt");
}

TEST_F(FileHelperTest, PlainNamesStayInTheirFolder) {
    // Dots are refused just when the whole name is "." or "..".
    for (const char* name : {"a.txt", "..a", "a..", "level 1.txt", "...", "é.txt"})
        EXPECT_TRUE(FileHelper::IsPlainName(name)) << name;
    // The explicit length 3 keeps the zero byte inside the string; built from a plain literal it
    // would end at "a" and pass.
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", "a/b", "/a", "a/", "a\\b", std::string("a\0b", 3)})
        EXPECT_FALSE(FileHelper::IsPlainName(name)) << name;
    for (const char* path : {"adventure/patterns.json", "a", "a/b/c"})
        EXPECT_TRUE(FileHelper::IsPlainRelativePath(path)) << path;
    for (const char* path : {"", "/etc/passwd", "../x", "a/../b", "a//b", "a/./b", "a/", "a\\b"})
        EXPECT_FALSE(FileHelper::IsPlainRelativePath(path)) << path;

    // A folder read as a file gives nothing, as a missing file does.
    auto assets = UseScratchAssets();
    std::filesystem::create_directories(assets / "LevelsPacks/p/sub");
    EXPECT_FALSE(FileHelper::ReadAllLines("LevelsPacks/p", "sub"));
    EXPECT_FALSE(FileHelper::ReadAllLines("LevelsPacks", "p"));
}

}  // namespace
}  // namespace tg
