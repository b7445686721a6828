// Reading packs from the assets: pack.json fields, the pack list, and what bad data gives.
#include <gtest/gtest.h>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "levels/GenPatternsCaves.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"

namespace tg {
namespace {

using nlohmann::json;

// Returned by value, so a test can break one field without touching the next test's copy. The
// level files named here need not exist for the pack to load: the scratch folders below hold none
// of them, and their packs still load.
json ValidLevelPack() {
    return json{{"Name", "First Steps"}, {"AnalyticsTag", "fs"},     {"LivesPerLevel", 3},
                {"TimerPerLevel", 120},  {"IsAdventureMode", false}, {"LevelFiles", {"a.txt", "b.txt"}}};
}

// The smallest generator the tests need: one 3 by 3 pattern of weight 1. Sizes, unlock counts and
// rotation are left out so that their defaults can be checked.
json ValidAdventurePack() {
    // In the library's brace lists, a list whose entries are all pairs starting with a text
    // becomes an object and other lists become arrays. The extra braces around the pattern
    // therefore make Patterns an array holding one object.
    json gen = {{"Type", "GenPatternsCaves"},
                {"EntitiesThatMustBeReachable", {"Hero", "Diamond"}},
                {"Patterns", {{{"Weight", 1}, {"Lines", {"-*-", "---", "---"}}}}}};
    return json{{"Name", "Adv"},           {"AnalyticsTag", "adv"},  {"LivesPerLevel", 3}, {"TimerPerLevel", 60},
                {"IsAdventureMode", true}, {"DiamondsToUnlock", 50}, {"Generator", gen}};
}

class PackLoader : public testing::PackTest {};

TEST_F(PackLoader, ReadsTheSettingsOfBothKinds) {
    std::string error;
    auto pack = LevelsPackLoader::PackFromJson("first steps", ValidLevelPack().dump(), Catalogue(), &error);
    ASSERT_TRUE(pack) << error;
    // Dir comes from the first argument, as pack.json has no field for it.
    EXPECT_EQ(pack->Dir, "first steps");
    EXPECT_EQ(pack->Name, "First Steps");
    EXPECT_EQ(pack->AnalyticsTag, "fs");
    EXPECT_EQ(pack->LivesPerLevel, 3);
    EXPECT_EQ(pack->TimerPerLevel, 120);
    EXPECT_EQ(pack->LevelFiles, (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_FALSE(pack->DevCheatUnlocked);
    // ValidLevelPack gives no developer fields, so this and the line above check the values a pack
    // has without them.
    EXPECT_EQ(pack->DevComments, "developper comments here...");

    auto adv = LevelsPackLoader::PackFromJson("adv", ValidAdventurePack().dump(), Catalogue(), &error);
    ASSERT_TRUE(adv) << error;
    EXPECT_TRUE(adv->IsAdventureMode);
    EXPECT_EQ(adv->DiamondsToUnlock, 50);
    // The JSON sets DiamondsToUnlock but no win counts, so 10 and 40 are the defaults.
    EXPECT_EQ(adv->WinsToUnlockSmall, 10);
    EXPECT_EQ(adv->WinsToUnlockExtraLarge, 40);
    // The pack holds its generator through a more general type; the cast shows that the "Type"
    // text chose this class, and it gives access to its own fields.
    auto* gen = dynamic_cast<GenPatternsCaves*>(adv->Generator.get());
    ASSERT_NE(gen, nullptr);
    // The loader turns template names into their level characters: "Hero" becomes @ and "Diamond"
    // becomes *, in the order listed.
    EXPECT_EQ(gen->EntitiesThatMustBeReachable, (std::vector<char16_t>{u'@', u'*'}));
    ASSERT_EQ(gen->Patterns.size(), 1u);
    EXPECT_EQ(gen->Patterns[0].Pattern->Lines[0], u"-*-");
    EXPECT_TRUE(gen->Patterns[0].Pattern->CanRotate90);
    // The bonus time value is taken from the catalogue handed to the loader, since the JSON has no
    // such setting.
    EXPECT_EQ(gen->Refs.BonusTimeValue, Catalogue().BonusTime.Setting<int32_t>("BonusValue", -1));
}

TEST_F(PackLoader, AWrongTypeOrAMissingFieldNamesTheField) {
    // Each case spoils one spot of a valid pack, so the error can be traced to that spot. Some
    // numbers sit at a limit: 1e12 is whole but too large for 32 bits, 18446744073709551615 is the
    // largest unsigned 64-bit value and would turn into -1 if cast to a signed one, and a second
    // weight of 2147483647 added to the first pattern's 1 would overflow. In the 5000 case the 6
    // by 6 pattern does not fit in one slot, which leaves weight 1 of 5001 for the slots that need
    // a small one.
    struct Case {
        bool adventure;
        std::string pointer;  // field to change, "/a/b"
        json value;           // null: remove it
        std::string message;
    } cases[] = {
        {false, "/LivesPerLevel", "three", "pack.json of p: field 'LivesPerLevel' must be an integer"},
        {false, "/LivesPerLevel", 2.5, "field 'LivesPerLevel' must be an integer"},
        {false, "/Name", nullptr, "pack.json of p: field 'Name' is missing"},
        {false, "/IsAdventureMode", 1, "field 'IsAdventureMode' must be true or false"},
        {false, "/LevelFiles", {"a.txt", 3}, "field 'LevelFiles' must be an array of texts"},
        {false, "/LevelFiles", nullptr, "field 'LevelFiles' is missing"},
        {false, "/TimerPerLevel", 1e12, "field 'TimerPerLevel' must be an integer"},
        {true, "/DiamondsToUnlock", nullptr, "field 'DiamondsToUnlock' is missing"},
        {true, "/Generator", nullptr, "field 'Generator' is missing"},
        {true, "/Generator/Type", "Other", "field 'Generator.Type' must be \"GenPatternsCaves\""},
        {true, "/Generator/TargetTimePerCell", "fast", "field 'Generator.TargetTimePerCell' must be a number"},
        {true,
         "/Generator/EntitiesThatMustBeReachable",
         {"Dragon"},
         "field 'Generator.EntitiesThatMustBeReachable' names no entity template \"Dragon\""},
        {true, "/Generator/Patterns/0/Weight", nullptr, "field 'Patterns[0].Weight' is missing"},
        {true, "/Generator/Patterns/0/Lines", {"--", "---"}, "field 'Patterns[0].Lines' must be lines of one equal"},
        {true, "/Generator/Patterns/0/Lines", {"-@-"}, "field 'Patterns[0].Lines' must not hold the hero or the exit"},
        {true, "/Generator/Patterns/0/Lines", {"-Q-"}, "'Q', which is no catalogue token"},
        {true, "/Generator/Patterns/0/Weight", 0, "no pattern of weight above 0 fits in one slot"},
        {true, "/Generator/Patterns", json::array(), "no patterns"},
        // Numbers the game cannot use.
        {false, "/LivesPerLevel", -1, "field 'LivesPerLevel' must be an integer from 0 to 2147483647"},
        {false, "/TimerPerLevel", -60, "field 'TimerPerLevel' must be an integer from 0"},
        {false, "/TimerPerLevel", 18446744073709551615u, "field 'TimerPerLevel' must be an integer"},
        {true, "/DiamondsToUnlock", -5, "field 'DiamondsToUnlock' must be an integer from 0"},
        {true, "/WinsToUnlockLarge", -1, "field 'WinsToUnlockLarge' must be an integer from 0"},
        {true, "/Generator/ExtraLargeSize", 341, "field 'Generator.ExtraLargeSize' must be an integer from 1 to 340"},
        {true, "/Generator/TinySize", 100000, "field 'Generator.TinySize' must be an integer from 1 to 340"},
        {true, "/Generator/TinySize", 0, "field 'Generator.TinySize' must be an integer from 1 to 340"},
        {true, "/Generator/PatternsSize", 100000, "field 'Generator.PatternsSize' must be an integer from 1 to 1022"},
        {true, "/Generator/PatternsSize", 0, "field 'Generator.PatternsSize' must be an integer from 1 to 1022"},
        {true, "/Generator/DiamondsIfNoneLeft", -1, "field 'Generator.DiamondsIfNoneLeft' must be an integer from 0"},
        {true, "/Generator/TargetTimePerCell", -0.1,
         "field 'Generator.TargetTimePerCell' must be a number from 0 to 2047"},
        {true, "/Generator/TargetTimePerCell", 1e30, "must be a number from 0 to 2047"},
        {true, "/Generator/Patterns/0/ProbOfNonEarth", 1.5,
         "field 'Patterns[0].ProbOfNonEarth' must be a number from 0 to 1"},
        {true, "/Generator/Patterns/0/Weight", -1, "field 'Patterns[0].Weight' must be an integer from 0"},
        {true,
         "/Generator/Patterns/1",
         {{"Weight", 2147483647}, {"Lines", {"---"}}},
         "field 'Patterns[1].Weight' makes the weights add up"},
        {true, "/Generator/Patterns/0/Lines", json::array({std::string(1023, '-')}),
         "must be lines of at most 1022 characters"},
        // The last slot column would redraw about five thousand times a slot.
        {true,
         "/Generator/Patterns/1",
         {{"Weight", 5000}, {"Lines", json::array({"------", "------", "------", "------", "------", "------"})}},
         "the patterns that fit in one slot weigh 1 of 5001, less than 1/1000 of all"},
        {true, "/Generator/PatternsFile", "../../secrets.json",
         "field 'Generator.PatternsFile' must be a path inside the assets folder"},
    };
    for (const auto& c : cases) {
        json j = c.adventure ? ValidAdventurePack() : ValidLevelPack();
        // The valid pack lists its patterns inline; they are removed so that the loader has to
        // look at the file path.
        if (c.pointer == "/Generator/PatternsFile") j["Generator"].erase("Patterns");
        const json::json_pointer ptr(c.pointer);
        // A null value stands for removing the field, as a field holding null would be another
        // case. For "/Generator/Patterns/0/Weight" the parent is the first pattern and back() is
        // "Weight". Otherwise the assignment creates what is not there yet: a setting such as
        // TinySize, or "/Generator/Patterns/1", which lands one past the end of the array and so
        // appends a pattern.
        if (c.value.is_null())
            j[ptr.parent_pointer()].erase(ptr.back());
        else
            j[ptr] = c.value;
        std::string error;
        EXPECT_FALSE(LevelsPackLoader::PackFromJson("p", j.dump(), Catalogue(), &error)) << c.pointer;
        // The message is searched for as a part of the error, so a case may leave out the
        // "pack.json of p:" prefix or the tail.
        EXPECT_NE(error.find(c.message), std::string::npos) << c.pointer << ": " << error;
    }
    std::string error;
    EXPECT_FALSE(LevelsPackLoader::PackFromJson("p", "{ not json", Catalogue(), &error));
    EXPECT_NE(error.find("pack.json of p: not valid JSON"), std::string::npos) << error;
}

TEST_F(PackLoader, ALevelFileOrPackFolderNameThatLeavesItsFolderIsRefused) {
    // A level file must be a single name inside the pack's folder. The check works on the text, so
    // it needs no such file to exist, and it refuses a backslash even on systems where that is an
    // ordinary character.
    const char* refused[] = {"",          ".",           "..",      "../first_steps/01_first_steps.txt",
                             "sub/a.txt", "/etc/passwd", "a\\b.txt"};
    for (const char* name : refused) {
        json j = ValidLevelPack();
        // The good name comes first, so the "entry 1" in the expected error shows that entries are
        // counted from 0.
        j["LevelFiles"] = {"a.txt", name};
        std::string error;
        EXPECT_FALSE(LevelsPackLoader::PackFromJson("p", j.dump(), Catalogue(), &error)) << name;
        EXPECT_NE(error.find(std::string("pack.json of p: field 'LevelFiles' entry 1 \"") + name +
                             "\" is not a file name in the pack's folder"),
                  std::string::npos)
            << error;
    }
    json nul = ValidLevelPack();
    // The length of 10 covers a.txt (5), the null character (1) and .png (4). Without it the
    // string would end at the null and become plain "a.txt", which is a valid name. File calls
    // that take C strings would stop there too and open a different name from the one that was
    // checked.
    nul["LevelFiles"] = {std::string("a.txt\0.png", 10)};
    std::string error;
    EXPECT_FALSE(LevelsPackLoader::PackFromJson("p", nul.dump(), Catalogue(), &error));

    // Names that look odd but stay in the folder are fine.
    json odd = ValidLevelPack();
    // Two dots mean the parent folder just when they are the whole name, so a check that searches
    // for ".." anywhere would wrongly refuse these.
    odd["LevelFiles"] = {"..hidden.txt", "a..b.txt", "level 1.txt"};
    EXPECT_TRUE(LevelsPackLoader::PackFromJson("p", odd.dump(), Catalogue(), &error)) << error;

    // The pack list's folders alike; the others still load.
    auto assets = UseScratchAssets();
    // The fourth entry leads back to the good folder but is refused for its form. Four refusals
    // and one loaded pack give the counts below.
    testing::WriteText(assets / "LevelsPacks/packs.json",
                       R"({"Packs": ["", ".", "..", "../LevelsPacks/good", "good"]})");
    testing::WriteText(assets / "LevelsPacks/good/pack.json", ValidLevelPack().dump());
    testing::WriteText(assets / "pack.json", ValidLevelPack().dump());  // what ".." would reach
    eng::LogCapture log;
    // SetUp read the catalogue from the shipped assets before the switch, so the scratch folder
    // needs no catalogue.json.
    auto packs = LevelsPackLoader::LoadAll(&Catalogue());
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0]->Dir, "good");
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error, "level pack \"..\" cannot be loaded: not a folder name under LevelsPacks"));
    EXPECT_EQ(log.Count(eng::LogLevel::Error), 4u);
}

TEST_F(PackLoader, ALevelThatIsAFolderOrAnUnsafeNameCannotBeStarted) {
    // Packs made in code skip the loader: the set-up refuses such names itself.
    auto assets = UseScratchAssets();
    // "sub" passes as a name but is a folder, so it has to be refused when the level is read.
    std::filesystem::create_directories(assets / "LevelsPacks/p/sub");
    testing::WriteText(assets / "LevelsPacks/p/ok.txt", "#@&#\n");
    // This file exists and holds a readable level, so refusing "../secret.txt" cannot be put down
    // to a missing file.
    testing::WriteText(assets / "LevelsPacks/secret.txt", "#@&#\n");
    LevelsPack pack;
    pack.Dir = "p";
    pack.LevelFiles = {"ok.txt", "", ".", "sub", "../secret.txt"};
    // A copy of the shared record, to show afterwards that the refused starts did not change its
    // lines.
    const PlayState before = PlayState::Current;
    // Starts at 1 because slot 0 is the one good level, kept for the end.
    for (int32_t level = 1; level < pack.LevelCount(); ++level) {
        // A new capture for each level, so that one level's error cannot count for the next.
        eng::LogCapture log;
        EXPECT_FALSE(pack.SetupNewReplayMode(level)) << pack.LevelFiles[level];
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "cannot be started")) << pack.LevelFiles[level];
    }
    EXPECT_EQ(PlayState::Current.Lines, before.Lines);
    EXPECT_TRUE(pack.SetupNewReplayMode(0));
    // The newline that ends the file does not produce an extra empty line.
    EXPECT_EQ(PlayState::Current.Lines, (std::vector<std::string>{"#@&#"}));
}

TEST_F(PackLoader, ThePackListKeepsItsOrderAndLeavesOutBrokenPacks) {
    auto assets = UseScratchAssets();
    // The order is deliberately not alphabetical: a loader that sorted the folders would put alpha
    // ahead of zeta.
    testing::WriteText(assets / "LevelsPacks/packs.json", R"({"Packs": ["zeta", "missing", "broken", "alpha"]})");
    testing::WriteText(assets / "LevelsPacks/zeta/pack.json", ValidLevelPack().dump());
    testing::WriteText(assets / "LevelsPacks/alpha/pack.json", ValidLevelPack().dump());
    json broken = ValidLevelPack();
    broken["TimerPerLevel"] = "long";
    testing::WriteText(assets / "LevelsPacks/broken/pack.json", broken.dump());

    eng::LogCapture log;
    // Receives the same texts as the log, in list order: the missing folder first, then the broken
    // pack.
    std::vector<std::string> problems;
    auto packs = LevelsPackLoader::LoadAll(&Catalogue(), &problems);
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_EQ(packs[0]->Dir, "zeta");
    EXPECT_EQ(packs[1]->Dir, "alpha");
    const std::string missing =
        "level pack missing cannot be started: LevelsPacks/missing/pack.json is missing or unreadable";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, missing));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "field 'TimerPerLevel' must be an integer"));
    ASSERT_EQ(problems.size(), 2u) << "what was logged, for the screen";
    EXPECT_EQ(problems[0], missing);
    EXPECT_NE(problems[1].find("field 'TimerPerLevel' must be an integer"), std::string::npos);

    std::filesystem::remove(assets / "LevelsPacks/packs.json");
    // Emptied so that the comparison below sees the text of this call alone.
    problems.clear();
    EXPECT_TRUE(LevelsPackLoader::LoadAll(&Catalogue(), &problems).empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "no level packs: LevelsPacks/packs.json is missing or unreadable"));
    EXPECT_EQ(problems, std::vector<std::string>{"no level packs: LevelsPacks/packs.json is missing or unreadable"});

    // Without a catalogue every pack fails for the one reason, said once.
    testing::WriteText(assets / "LevelsPacks/packs.json", R"({"Packs": ["zeta", "alpha"]})");
    // The closing brace is left out, so the file exists but cannot be parsed.
    testing::WriteText(assets / "catalogue.json", "{\"tiles\": 3");
    // Drops the catalogue loaded in SetUp. The loader gets no catalogue of its own below, so it
    // has to read the scratch file and meets the broken text.
    TilesAndEntities::SetSharedForTests(nullptr);
    problems.clear();
    EXPECT_TRUE(LevelsPackLoader::LoadAll(nullptr, &problems).empty());
    // Two packs are listed but one problem is reported.
    ASSERT_EQ(problems.size(), 1u);
    // Searching backwards from position 0 can match at the very start alone, so this tests for a
    // prefix; the parser's own wording after it is left open.
    EXPECT_EQ(problems[0].rfind("no level packs: the catalogue cannot be read: catalogue.json: not valid JSON", 0), 0u)
        << problems[0];
    // The catalogue is shared by the tests of this process, and SetUp switches the assets back
    // without dropping a cached catalogue. Both steps are therefore done here, before Shared()
    // reads the shipped file again.
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    TilesAndEntities::SetSharedForTests(nullptr);
    ASSERT_NE(TilesAndEntities::Shared(), nullptr);
}

TEST_F(PackLoader, TheShippedAdventurePackLoadsWithItsPatterns) {
    auto packs = LevelsPackLoader::LoadAll();
    std::shared_ptr<LevelsPack> adventure;
    // Should the list hold several adventure packs, the last one is checked.
    for (auto& p : packs)
        if (p->IsAdventureMode) adventure = p;
    ASSERT_TRUE(adventure);
    auto* gen = dynamic_cast<GenPatternsCaves*>(adventure->Generator.get());
    ASSERT_NE(gen, nullptr);
    // A lower bound, so patterns can be added to the assets without changing this test.
    EXPECT_GE(gen->Patterns.size(), 30u);
    EXPECT_FALSE(gen->EntitiesThatMustBeReachable.empty());
    int big = 0;
    for (const auto& choice : gen->Patterns) {
        // The loader accepts a weight of 0, since its range starts there; the shipped patterns
        // must be above it.
        EXPECT_GT(choice.Weight, 0);
        // A pattern has to fill whole slots in both directions: with slots of 3, a width of 6
        // takes two and a width of 4 would leave a remainder.
        EXPECT_EQ(choice.Pattern->Width() % gen->PatternsSize, 0) << choice.Pattern->Name;
        EXPECT_EQ(choice.Pattern->Height() % gen->PatternsSize, 0) << choice.Pattern->Name;
        if (choice.Pattern->Width() > 3 || choice.Pattern->Height() > 3) ++big;
    }
    // Makes sure the shipped set also exercises patterns larger than 3 cells, not just small ones.
    EXPECT_GE(big, 3);
}

}  // namespace
}  // namespace tg
