// The header of a winning replay: written for a level and a seed, read back, and a checksum
// of the level's rows that a change of a cell changes and a change of line endings does not.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "app/ReplayHeader.h"

namespace {

using tg::ReplayHeader;

const std::vector<std::string> kLevel = {"#####", "#@*&#", "#####"};

TEST(ReplayHeader, WrittenForALevelAndSeedItReadsBackAndSimSkipsIt) {
    std::string text;
    for (const std::string& line : ReplayHeader::Lines(kLevel, 4294967295u)) text += "# " + line + "\n";
    EXPECT_EQ(text, "# replay format: 1\n# seed: 4294967295\n# level checksum: fnv1a-64 " +
                        ReplayHeader::ChecksumText(ReplayHeader::LevelChecksum(kLevel)).substr(9) + "\n");
    text += "12 R\n";
    ReplayHeader h;
    std::string error;
    ASSERT_TRUE(ReplayHeader::Read(text, h, error)) << error;
    EXPECT_EQ(h.format, 1);
    EXPECT_EQ(h.seed, 4294967295u);
    EXPECT_EQ(h.levelChecksum, ReplayHeader::LevelChecksum(kLevel));
    const auto script = tg::InputScript::Parse(text);
    ASSERT_TRUE(script.script) << script.error;
    EXPECT_EQ(script.script->TotalSteps(), 12);

    // An older replay says nothing: every field stays unknown.
    ASSERT_TRUE(ReplayHeader::Read("# a winning run\n12 R\n", h, error));
    EXPECT_FALSE(h.format || h.seed || h.levelChecksum);
}

TEST(ReplayHeader, TheChecksumFollowsTheCellsNotTheLineEndings) {
    const uint64_t sum = ReplayHeader::LevelChecksum(kLevel);
    EXPECT_EQ(ReplayHeader::ChecksumText(0x0123456789abcdefull), "fnv1a-64 0123456789abcdef");
    // Read as the game reads a level: a byte order mark, blank lines after the last row.
    EXPECT_EQ(ReplayHeader::LevelChecksum({"\xEF\xBB\xBF#####", "#@*&#", "#####", "", ""}), sum);
    EXPECT_NE(ReplayHeader::LevelChecksum({"#####", "#@-&#", "#####"}), sum);
    EXPECT_NE(ReplayHeader::LevelChecksum({"#####", "#@*&#"}), sum);
    EXPECT_NE(ReplayHeader::LevelChecksum({"#####", "", "#@*&#", "#####"}), sum);
}

TEST(ReplayHeader, AHeaderLineThatSaysTooLittleIsRefusedWithItsLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# replay format: one\n", "line 1: the replay format is a whole number, got 'replay format: one'"},
        {"#x\n# seed: -1\n", "line 2: the seed is a whole number from 0 to 4294967295, got 'seed: -1'"},
        {"# seed: 4294967296\n", "line 1: the seed is a whole number"},
        {"# level checksum: 0123456789abcdef\n", "line 1: the level checksum is 'fnv1a-64 ' and 16 hex digits"},
        {"# level checksum: fnv1a-64 0123\n", "line 1: the level checksum is 'fnv1a-64 ' and 16 hex digits"},
        {"# level checksum: fnv1a-64 0123456789abcdeg\n", "line 1: the level checksum is"},
    };
    for (const Case& c : cases) {
        ReplayHeader h;
        std::string error;
        EXPECT_FALSE(ReplayHeader::Read(c.text, h, error)) << c.text;
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

}  // namespace
