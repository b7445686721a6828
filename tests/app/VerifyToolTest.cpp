// tumblegrot verify on a pack of its own over the built assets: one line a level, a level
// changed since its replay was recorded told apart from a replay that no longer wins, the
// summary line and the exit status. (The shipped packs are verified by the program itself, a
// test of tests/e2e/cli.)
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "AppTestSupport.h"
#include "app/ReplayHeader.h"
#include "app/VerifyTool.h"

namespace {

using VerifyResult = tgtest::SimResult;

VerifyResult RunVerify(const std::vector<std::string>& args) { return tgtest::RunTool(tg::RunVerifyTool, args); }

// Hero, earth, a diamond, earth and the exit in one corridor.
const std::vector<std::string> kCorridorLines = {"#######", "#@-*-&#", "#######"};
// 160 steps for the hero to appear, then right to the exit and time to go in.
const char* kWinningKeys = "160 -\n80 R\n100 -\n";

std::string Text(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

std::string Header(const std::vector<std::string>& level, uint32_t seed = 1) {
    std::string t = "# a winning run\n";
    for (const std::string& l : tg::ReplayHeader::Lines(level, seed)) t += "# " + l + "\n";
    return t;
}

class VerifyToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& f = assets->files;
        f["LevelsPacks/packs.json"] = R"({"Packs": ["first_steps", "tiny"]})";
        f["LevelsPacks/tiny/pack.json"] = R"({"Name": "Tiny", "AnalyticsTag": "ti", "LivesPerLevel": 1,
            "TimerPerLevel": 30, "IsAdventureMode": false,
            "LevelFiles": ["wins.txt", "edited.txt", "short.txt", "none.txt", "old.txt", "newer.txt"]})";
        std::vector<std::string> edited = kCorridorLines;
        edited[1] = "#@-*.&#";
        for (const char* name : {"wins", "short", "none", "old", "newer"})
            f[std::string("LevelsPacks/tiny/") + name + ".txt"] = Text(kCorridorLines);
        f["LevelsPacks/tiny/edited.txt"] = Text(edited);
        f["LevelsPacks/tiny/wins.win"] = Header(kCorridorLines) + kWinningKeys;
        f["LevelsPacks/tiny/edited.win"] = Header(kCorridorLines) + kWinningKeys;  // recorded before the edit
        f["LevelsPacks/tiny/short.win"] = Header(kCorridorLines) + "160 -\n20 R\n";
        f["LevelsPacks/tiny/old.win"] = std::string("# a winning run\n") + kWinningKeys;
        std::string newer = Header(kCorridorLines) + kWinningKeys;
        newer.replace(newer.find("format: 1"), 9, "format: 2");
        f["LevelsPacks/tiny/newer.win"] = newer;
        eng::Files::SetAssets(assets);
    }
    void TearDown() override { eng::Files::SetAssets(nullptr); }

    std::shared_ptr<tgtest::OverlayAssets> assets = std::make_shared<tgtest::OverlayAssets>();
};

TEST_F(VerifyToolTest, EachLevelGetsItsLineAndAChangedLevelIsToldApartFromABrokenReplay) {
    const VerifyResult r = RunVerify({"tiny"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "");
    const std::string changed = tg::ReplayHeader::ChecksumText(tg::ReplayHeader::LevelChecksum(kCorridorLines));
    std::vector<std::string> edited = kCorridorLines;
    edited[1] = "#@-*.&#";
    const std::string now = tg::ReplayHeader::ChecksumText(tg::ReplayHeader::LevelChecksum(edited));
    EXPECT_EQ(r.out,
              "passed  tiny/wins.txt: won in 340 steps\n"
              "FAILED  tiny/edited.txt: the level changed since its replay was recorded (level " +
                  now + ", replay " + changed +
                  "): record it again\n"
                  "FAILED  tiny/short.txt: the replay no longer wins: the run is running after 180 steps\n"
                  "FAILED  tiny/none.txt: no replay none.win beside the level\n"
                  "FAILED  tiny/old.txt: old.win does not say its replay format, seed and level checksum\n"
                  "FAILED  tiny/newer.txt: newer.win is in replay format 2, which this program does not read (it "
                  "reads 1)\n"
                  "1 passed, 5 failed\n");
}

TEST_F(VerifyToolTest, TheRunTakesTheSeedOfTheReplayAndThePacksTimerAndLives) {
    // Thirty seconds are not enough for a script that waits forty after the first order: the
    // pack's timer is used.
    assets->files["LevelsPacks/tiny/wins.win"] = Header(kCorridorLines, 7) + "160 -\n1 U\n2000 -\n80 R\n100 -\n";
    const VerifyResult r = RunVerify({"tiny"});
    EXPECT_NE(r.out.find("FAILED  tiny/wins.txt: the replay no longer wins: the run is dead after 2341 steps "
                         "(TIMEOUT)\n"),
              std::string::npos)
        << r.out;
}

TEST_F(VerifyToolTest, BadArgumentsExitWith2) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const tgtest::ScratchDir empty;  // a folder, but no game data in it
    const Case cases[] = {
        {{"nowhere"}, "tumblegrot verify: no hand-made pack 'nowhere' (the packs: first_steps, tiny)\n"},
        {{"--steps", "3"}, "tumblegrot verify: unknown argument '--steps'\n"},
        {{"--assets", "/nowhere"}, "tumblegrot verify: assets folder '/nowhere' not found\n"},
        {{"--assets", empty.Path("")},
         "tumblegrot verify: assets folder '" + empty.Path("") + "' holds no game data (no catalogue.json)\n"},
    };
    for (const Case& c : cases) {
        const VerifyResult r = RunVerify(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind(c.error, 0), 0u) << r.err;
    }
    const VerifyResult help = RunVerify({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("usage: tumblegrot verify [--assets DIR] [PACK...]\n", 0), 0u) << help.out;
}

}  // namespace
