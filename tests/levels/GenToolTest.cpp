// `tumblegrot gen`: arguments, output and exit statuses.
#include <gtest/gtest.h>

#include <sstream>

#include "PackTestEnv.h"
#include "app/GenTool.h"
#include "levels/AdventureGenerator.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"

namespace tg {
namespace {

class GenToolTest : public testing::PackTest {};

TEST_F(GenToolTest, PrintsTheLinesOfTheSeed) {
    std::ostringstream out, err;
    ASSERT_EQ(RunGenTool({"--size", "MEDIUM", "--seed", "77"}, out, err), 0) << err.str();
    // Keeps the pack alive after the loop, when the list returned by LoadAll is gone.
    std::shared_ptr<LevelsPack> adventure;
    for (auto& p : LevelsPackLoader::LoadAll())
        if (p->IsAdventureMode) adventure = p;
    ASSERT_TRUE(adventure);
    // Asks the generator directly for the same seed and size; the tool must print these lines and
    // nothing else, each followed by a newline.
    auto lines = adventure->Generator->GenerateAdventureLevel(*adventure, 77, LevelSize::MEDIUM);
    ASSERT_TRUE(lines);
    std::string expected;
    for (const auto& l : *lines) expected += l + "\n";
    EXPECT_EQ(out.str(), expected);
}

TEST_F(GenToolTest, ASeedWhoseLevelIsSealedOffExitsWithThree) {
    // Tiny seeds 111 and 142 used to seal the exit behind destructible walls; 110 never did.
    for (const char* seed : {"111", "142"}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunGenTool({"--size", "TINY", "--seed", seed}, out, err), 3) << seed;
        // A failed run leaves the output empty, so a script that reads it cannot mistake a message
        // for a level. The reason goes to the error stream.
        EXPECT_TRUE(out.str().empty()) << seed;
        EXPECT_NE(err.str().find("gives no level at TINY"), std::string::npos) << err.str();
    }
    std::ostringstream out, err;
    EXPECT_EQ(RunGenTool({"--size", "TINY", "--seed", "110"}, out, err), 0) << err.str();
}

TEST_F(GenToolTest, BadArgumentsExitWithTwo) {
    // Both flags are required, in full, and nothing else is accepted. The seed must be a whole
    // number from 0 to 2147483646: -1 and 2147483647 lie just outside, and "12abc" is refused
    // instead of being read as 12.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"--size", "TINY"},
        {"--seed", "3"},
        {"--size", "HUGE", "--seed", "3"},
        {"--size", "TINY", "--seed", "-1"},
        {"--size", "TINY", "--seed", "2147483647"},
        {"--size", "TINY", "--seed", "12abc"},
        {"--size", "TINY", "--seed"},
        {"--size", "TINY", "--seed", "3", "--fast"},
    };
    for (const auto& args : bad) {
        // New streams for each case, so text from one cannot satisfy the checks of the next.
        std::ostringstream out, err;
        EXPECT_EQ(RunGenTool(args, out, err), 2) << ::testing::PrintToString(args);
        EXPECT_TRUE(out.str().empty());
        EXPECT_NE(err.str().find("usage: tumblegrot gen"), std::string::npos);
    }
}

TEST_F(GenToolTest, HelpListsTheFlagsOnStdoutAndExitsWithZero) {
    std::ostringstream out, err;
    ASSERT_EQ(RunGenTool({"--help"}, out, err), 0);
    EXPECT_TRUE(err.str().empty()) << err.str();
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // output begins with the usage line.
    EXPECT_EQ(out.str().rfind("usage: tumblegrot gen --size TINY|SMALL|MEDIUM|LARGE|EXTRA_LARGE --seed N\n", 0), 0u)
        << out.str();
    EXPECT_NE(out.str().find("\n  --seed N"), std::string::npos) << out.str();
}

TEST_F(GenToolTest, MissingAssetsExitWithTwoAndASeedWithoutLevelWithThree) {
    // The scratch assets hold no packs yet, so the arguments are right but there is nothing to
    // generate from. That shares status 2 with bad arguments; status 3 is kept for a seed that
    // gives no level.
    auto assets = UseScratchAssets();
    std::ostringstream out, err;
    EXPECT_EQ(RunGenTool({"--size", "TINY", "--seed", "1"}, out, err), 2);
    EXPECT_NE(err.str().find("no usable adventure pack"), std::string::npos);

    // An adventure whose caves are all walls: no seed gives a level.
    testing::WriteText(assets / "LevelsPacks/packs.json", R"({"Packs": ["closed"]})");
    // The pack itself is valid and loads. Its single pattern has one open cell with walls on all
    // sides, so each slot is closed and every seed fails.
    testing::WriteText(assets / "LevelsPacks/closed/pack.json", R"({
        "Name": "Closed", "AnalyticsTag": "c", "LivesPerLevel": 1, "TimerPerLevel": 60,
        "IsAdventureMode": true, "DiamondsToUnlock": 0,
        "Generator": {"Type": "GenPatternsCaves", "EntitiesThatMustBeReachable": ["Hero"],
                      "Patterns": [{"Weight": 1, "Lines": ["###", "#-#", "###"]}]}})");
    std::ostringstream out3, err3;
    // The flags come in the other order here, which must make no difference.
    EXPECT_EQ(RunGenTool({"--seed", "1", "--size", "TINY"}, out3, err3), 3);
    EXPECT_TRUE(out3.str().empty());
    EXPECT_NE(err3.str().find("seed 1 gives no level at TINY"), std::string::npos);
}

}  // namespace
}  // namespace tg
