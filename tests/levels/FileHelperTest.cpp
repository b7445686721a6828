// Reading packaged text files through the asset reader.
#include <gtest/gtest.h>

#include "PackTestEnv.h"
#include "levels/FileHelper.h"

namespace tg {
namespace {

class FileHelperTest : public testing::PackTest {};

TEST_F(FileHelperTest, SplitsAtAnyLineEndAndKeepsBlankLines) {
    auto assets = UseScratchAssets();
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
        testing::WriteText(assets / "LevelsPacks/p/l.txt", c.text);
        auto lines = FileHelper::ReadAllLines("LevelsPacks/p", "l.txt");
        ASSERT_TRUE(lines) << c.text;
        EXPECT_EQ(*lines, c.lines) << c.text;
    }
    EXPECT_FALSE(FileHelper::ReadAllLines("LevelsPacks/p", "missing.txt"));
    EXPECT_FALSE(FileHelper::ReadAllLines("LevelsPacks/nowhere", "l.txt"));
    EXPECT_EQ(FileHelper::JoinPath("LevelsPacks/p/", "l.txt"), "LevelsPacks/p/l.txt");
}

}  // namespace
}  // namespace tg
