/*
 * Checks how level text becomes tiles and entities and how it is written back. Two routes are
 * used: Record runs the parser with callbacks that only note what is reported, touching no map,
 * while Load sends the same kind of text through the level run into a real tile map and cave, from
 * which Lines reads it back. The order and number of reports are therefore checked apart from
 * their effect on the grid. The rest covers byte decoding, token lookup, logging, and the size and
 * shape limits, where a level is refused before its first report.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/Log.h"
#include "world/EntityTemplate.h"
#include "world/GameTile.h"
#include "world/TextLevelParser.h"

namespace {

using tg::LevelLines;
using tg::TextLevelParser;

// Every report of a parse, in order: "size 3x2", "tile 0,1 #", "entity 1,1 Hero".
std::vector<std::string> Record(const TextLevelParser& parser, const LevelLines& lines, bool* ok = nullptr) {
    // The three callbacks append to one list, so the order between sizes, tiles and entities is
    // kept as well as the order within each kind. A caller that expects a refusal passes ok, since
    // an empty list alone would not show what the parse returned.
    std::vector<std::string> events;
    const bool parsed = parser.ParseLevel(
        lines, [&](int32_t w, int32_t h) { events.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); },
        [&](eng::Vec3i c, tg::GameTile& t) {
            events.push_back("tile " + std::to_string(c.x) + "," + std::to_string(c.y) + " " +
                             TextLevelParser::EncodeToken(t.MapFileToken));
        },
        [&](eng::Vec2i c, const tg::EntityTemplate& e) {
            events.push_back("entity " + std::to_string(c.x) + "," + std::to_string(c.y) + " " + e.Name);
        });
    if (ok) *ok = parsed;
    return events;
}

// The fixture builds a new catalogue, scene and cave for each test, so a test may change a
// template or load several levels without affecting the next one.
class TextLevelParserTest : public tgtest::WorldTest {};

TEST_F(TextLevelParserTest, ReportsTilesBottomRowFirstThenEntitiesOnVoid) {
    const auto events = Record(parser, {"#@.", "-*%"});
    const std::vector<std::string> expected{
        "size 3x2",   "tile 0,0 -",         "tile 2,0 %",  // bottom row (last line) first
        "tile 0,1 #", "tile 2,1 .",                        // entity cells get no tile in the tile pass
        "tile 1,0 .", "entity 1,0 Diamond",                // entity pass: VOID just before each entity
        "tile 1,1 .", "entity 1,1 Hero"};
    EXPECT_EQ(events, expected);
}

TEST_F(TextLevelParserTest, FirstLineIsTopRow) {
    // A B over C D: A at (0, 1), B at (1, 1), C at (0, 0), D at (1, 0).
    Load({"#-", "%."});
    EXPECT_EQ(map->GetTile({0, 1, 0}), &catalogue->WallTile);
    EXPECT_EQ(map->GetTile({1, 1, 0}), &catalogue->EarthTile);
    EXPECT_EQ(map->GetTile({0, 0, 0}), &catalogue->DestructibleWallTile);
    EXPECT_EQ(map->GetTile({1, 0, 0}), &catalogue->VoidTile);
}

// The first line sets the width at 2, so "-.O*" loses its boulder and diamond and no entity is
// reported. What remains is one size report and 2 x 3 = 6 tiles.
TEST_F(TextLevelParserTest, LongerLinesAreCutToTheFirstLinesWidth) {
    const auto events = Record(parser, {"##", "-.O*", "--"});
    EXPECT_EQ(events.front(), "size 2x3");
    for (const auto& e : events) EXPECT_EQ(e.find("entity"), std::string::npos) << e;
    EXPECT_EQ(events.size(), 1u + 6u);
}

// Uses tokens of both tiles and entities. An entity's cell holds void in the map, so its character
// can come back only if the entity is asked for before the tile.
TEST_F(TextLevelParserTest, RoundTripGivesTheSameLines) {
    const LevelLines level{"##########", "#@-.*+O%&#", "#aAgGmMrs#", "#tbxk....#", "##########"};
    Load(level);
    EXPECT_EQ(Lines(), level);
}

TEST_F(TextLevelParserTest, UnknownCharactersHaveNoTileAndComeBackAsEmpty) {
    // "?" and "é" match no token; "é" is one 16-bit character, so the width stays 4.
    Load({"#?\xC3\xA9#", "#..#"});
    EXPECT_EQ(map->Size(), (eng::Vec2i{4, 2}));
    // The level has two rows, so the first line is y = 1. The map itself has no tile there, yet
    // the cave answers wall for the same cell, and the writer gives a space.
    EXPECT_EQ(map->GetTile({1, 1, 0}), nullptr);
    EXPECT_EQ(map->GetTile({2, 1, 0}), nullptr);
    EXPECT_EQ(&cave->GetTileAt({1, 1}), &catalogue->WallTile);
    EXPECT_EQ(Lines(), (LevelLines{"#  #", "#..#"}));
}

TEST_F(TextLevelParserTest, EachByteThatIsNotTextIsOneCellWithNoTile) {
    // The width is the number of cells the first line must give. In the overlong form, two bytes
    // between two walls make 4; in the surrogate, three bytes make 5. The second line has the same
    // width, because a shorter one would have the level refused.
    struct Case {
        const char* what;
        LevelLines lines;
        int32_t width;
    } cases[] = {
        {"stray byte", {"#\xFF#", "#.#"}, 3},      {"overlong form", {"#\xC0\xAF#", "#..#"}, 4},
        {"cut sequence", {"#\xE2\x82", "#.."}, 3}, {"surrogate", {"#\xED\xA0\x80#", "#...#"}, 5},
        {"Latin-1 text", {"#\xE9#", "#.#"}, 3},
    };
    for (const auto& c : cases) {
        eng::LogCapture log;
        Load(c.lines);
        EXPECT_EQ(log.Count(eng::LogLevel::Error), 0u) << c.what;
        EXPECT_EQ(map->Size(), (eng::Vec2i{c.width, 2})) << c.what;
        EXPECT_EQ(map->GetTile({0, 1, 0}), &catalogue->WallTile) << c.what;
        EXPECT_EQ(map->GetTile({1, 1, 0}), nullptr) << c.what;
        EXPECT_EQ(&cave->GetTileAt({1, 1}), &catalogue->WallTile) << c.what;  // answers as wall
        EXPECT_EQ(Lines()[0].substr(0, 2), "# ") << c.what;                   // written back as empty
    }
    // Decoding picks up again right after a bad byte: the valid pair that follows still becomes
    // one character, giving three in all.
    EXPECT_EQ(TextLevelParser::DecodeLine("a\xFF\xC3\xA9"),
              (std::u16string{u'a', TextLevelParser::NOT_TEXT, u'\u00E9'}));
}

TEST_F(TextLevelParserTest, AByteOrderMarkAndBlankLinesAfterTheLevelAreSkipped) {
    // Had the mark counted as a cell, the first line would be 4 wide and "#.#" too short for it;
    // had the blank lines counted, the height would not be 2.
    for (const LevelLines& lines : {LevelLines{"\xEF\xBB\xBF#@#", "#.#"}, LevelLines{"#@#", "#.#", "", ""},
                                    LevelLines{"\xEF\xBB\xBF#@#", "#.#", ""}}) {
        std::string error;
        EXPECT_TRUE(TextLevelParser::ValidateLevelLines(lines, &error)) << error;
        Load(lines);
        EXPECT_EQ(map->Size(), (eng::Vec2i{3, 2}));
        EXPECT_EQ(Lines(), (LevelLines{"#@#", "#.#"}));
    }
    // A mark anywhere else is an unknown character like any other.
    Load({"#@#", "\xEF\xBB\xBF.#"});
    EXPECT_EQ(map->GetTile({0, 0, 0}), nullptr);
}

TEST_F(TextLevelParserTest, TokenLookupIsExactAndFirstMatchWins) {
    EXPECT_EQ(parser.TokenToTile(u'#'), &catalogue->WallTile);
    EXPECT_EQ(parser.TokenToTile(u'@'), nullptr);
    EXPECT_EQ(parser.TokenToEntityTemplate(u'@'), &catalogue->Hero);
    EXPECT_EQ(parser.TokenToEntityTemplate(u'M'), &catalogue->SpawnerMole);
    EXPECT_EQ(parser.TokenToEntityTemplate(u'm'), &catalogue->MonsterMole);  // case matters
    EXPECT_EQ(parser.TokenToEntityTemplate(u' '), nullptr);
}

TEST_F(TextLevelParserTest, TokenOfBothATileAndATemplateEndsAsVoidWithTheEntity) {
    // With '#' now naming both the wall and the hero, the entity pass has the last word: it sets
    // void before reporting the hero, so no wall is left under it.
    catalogue->Hero.MapFileToken = u'#';
    Load({"-#-"});
    EXPECT_EQ(map->GetTile({1, 0, 0}), &catalogue->VoidTile);
    ASSERT_NE(cave->GetEntityAt({1, 0}), nullptr);
}

TEST_F(TextLevelParserTest, VerboseLogWritesProgressAndQuietWritesNothing) {
    {
        eng::LogCapture log;
        TextLevelParser verbose(catalogue.get(), true);
        // Null callbacks are allowed. The hero's line is logged even though nothing is there to
        // spawn it.
        ASSERT_TRUE(verbose.ParseLevel({"#@", "-."}, nullptr, nullptr, nullptr));
        std::vector<std::string> texts;
        for (const auto& l : log.Lines()) texts.push_back(l.text);
        EXPECT_EQ(texts, (std::vector<std::string>{"parsing level...", "...level is 2x2", "spawning a Hero at 1,1",
                                                   "parsing level done."}));
    }
    {
        eng::LogCapture log;
        ASSERT_TRUE(parser.ParseLevel({"#@", "-."}, nullptr, nullptr, nullptr));
        EXPECT_TRUE(log.Lines().empty());
    }
}

TEST_F(TextLevelParserTest, RejectsWhatIsNotALevelWithoutReportingAnything) {
    // One cell over the limit of 1024, in width here and in height below.
    const std::string wide(TextLevelParser::MAX_LEVEL_SIDE + 1, '#');
    const LevelLines tall(TextLevelParser::MAX_LEVEL_SIDE + 1, "#");
    LevelLines tallThenBlank = tall;
    // Blank lines at the end are dropped before the height is measured, so the message must still
    // say 1025 and not 1027.
    tallThenBlank.insert(tallThenBlank.end(), {"", ""});
    struct Case {
        const char* what;
        LevelLines lines;
        const char* logged;
    };
    // Line numbers in the messages count from 1. The strings with a NUL are built with an explicit
    // length of 3, as a plain literal would end at the NUL and hide it from the parser.
    const std::vector<Case> cases{
        {"no lines", {}, "no lines"},
        {"empty first line", {"", "#"}, "first line of the level is empty"},
        {"short line", {"###", "#.#", "##"}, "line 3 is 2 characters long, shorter than the first line (3)"},
        {"too wide", {wide}, "1025 cells wide, more than 1024"},
        {"too tall", tall, "1025 lines high, more than 1024"},
        {"NUL byte", {"#.#", std::string("#\0#", 3)}, "line 2 holds a NUL byte"},
        {"NUL byte after a bad one", {"#\xFF#", std::string("\xFF\0#", 3)}, "line 2 holds a NUL byte"},
        {"only blank lines", {"", "", ""}, "no lines"},
        {"blank line inside", {"###", "", "###"}, "line 2 is 0 characters long"},
        {"too tall with blank lines after", tallThenBlank, "1025 lines high"},
    };
    for (const auto& c : cases) {
        eng::LogCapture log;
        // Starts as true so that the false checked below must come from the parse.
        bool ok = true;
        const auto events = Record(parser, c.lines, &ok);
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(events.empty()) << c.what;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot parse level: ")) << c.what;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.logged)) << c.what;
    }
}

TEST_F(TextLevelParserTest, AcceptsTheLargestLevels) {
    const std::string wide(TextLevelParser::MAX_LEVEL_SIDE, '#');
    EXPECT_TRUE(parser.ParseLevel({wide}, nullptr, nullptr, nullptr));
    EXPECT_TRUE(parser.ParseLevel(LevelLines(TextLevelParser::MAX_LEVEL_SIDE, "#"), nullptr, nullptr, nullptr));
    LevelLines tallThenBlank(TextLevelParser::MAX_LEVEL_SIDE, "#");
    // 1024 rows and 5 blank lines make 1029 entries, accepted because the blank ones are not
    // counted.
    tallThenBlank.insert(tallThenBlank.end(), 5, "");
    EXPECT_TRUE(parser.ParseLevel(tallThenBlank, nullptr, nullptr, nullptr));
}

TEST_F(TextLevelParserTest, RejectedLevelLeavesThePreviousOneIntact) {
    Load({"#@#"});
    // The second line is too short. The size callback would wipe the map, so the old level
    // survives only if the refusal comes before the size is reported.
    EXPECT_FALSE(parser.ParseLevel(
        {"###", "#"}, [&](int32_t, int32_t) { map->ClearAllTiles(); }, nullptr, nullptr));
    EXPECT_EQ(Lines(), (LevelLines{"#@#"}));
}

TEST_F(TextLevelParserTest, WritingTemplatesGivesTheirTokens) {
    Load({"#..#"});
    // The template takes precedence over the tile: column 1 holds void in the map but is written
    // as the boulder's 'O', while column 2, with a null template, keeps its tile's '.'.
    const auto lines = parser.LevelToLinesOfTemplates(
        *map, [&](eng::Vec2i c) -> const tg::EntityTemplate* { return c.x == 1 ? &catalogue->Boulder : nullptr; });
    EXPECT_EQ(lines, (LevelLines{"#O.#"}));
}

}  // namespace
