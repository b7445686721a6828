// tumblegrot soak at a small scale: its figures by group, the same figures from the same input
// seed, a broken run it found kept as a case, and bad arguments refused. (A short soak of the shipped data runs as a
// test of tests/e2e/cli.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppTestSupport.h"
#include "app/InputScript.h"
#include "app/LevelRunWatch.h"
#include "app/SimRun.h"
#include "app/SoakTool.h"
#include "engine/Files.h"
#include "world/Cave.h"

namespace {

using SoakResult = tgtest::SimResult;

SoakResult RunSoak(std::vector<std::string> args) {
    args.insert(args.begin(), {"--assets", TG_ASSETS_DIR});
    return tgtest::RunTool(tg::RunSoakTool, args);
}

// The output without its last line, the time taken.
std::string Figures(const std::string& out) { return out.substr(0, out.rfind("time: ")); }

TEST(SoakTool, ReportsItsFiguresByGroupAndRepeatsThemFromTheSameSeed) {
    const SoakResult a = RunSoak({"--steps", "300", "--seeds", "1", "--only", "adventure"});
    ASSERT_EQ(a.status, 0) << a.out << a.err;
    EXPECT_EQ(a.out.rfind("tumblegrot soak: 5 levels, 300 steps of random keys each (input seed 1)\n", 0), 0u) << a.out;
    for (const char* size : {"TINY", "SMALL", "MEDIUM", "LARGE", "EXTRA_LARGE"})
        EXPECT_NE(a.out.find(std::string("\n") + size + ": 1 levels (seeds 0 to "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find("\nall: 5 levels, 1500 steps in "), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(" 1500 checked steps ("), std::string::npos) << a.out;
    EXPECT_NE(a.out.find(" facts), 0 findings\ntime: "), std::string::npos) << a.out;
    EXPECT_EQ(Figures(RunSoak({"--steps", "300", "--seeds", "1", "--only", "adventure"}).out), Figures(a.out));
}

// The first broken run the full soak found (TINY seed 17, its fifth try): at step 154 the
// hero's first order moved it down a row while the boulders and diamonds around it started
// to fall, and the re-sort of the next step left a boulder of the row below acting after it.
TEST(SoakTool, AKeptBrokenRunStaysInStepOrderAtEveryStep) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    tg::SimSetup setup;
    setup.lines = {"#################", "#--------##-#---#", "#--#----.+#+##--#", "#-##-----######-#",
                   "#---#-#-.-O-O---#", "#%%%#*#-s-----*O#", "#---###---------#", "#----------.----#",
                   "#----------.-O--#", "#----------.----#", "#------###------#", "#O---m-#*---O--@#",
                   "#------###------#", "#---------------#", "#-.----O-----#-##", "#----------*---&#",
                   "#################"};
    setup.seed = 742900207;
    setup.timer = 1'000'000;
    const auto keys =
        tg::InputScript::Parse("4 D\n1 LAI\n16 -\n2 R\n24 RA\n10 R\n8 D\n7 RI\n6 -\n28 RAI\n18 -\n26 D\n4 U\n200 L\n");
    ASSERT_TRUE(keys.script) << keys.error;
    tg::SimRun run;
    run.Load(setup);
    tg::InputScript::Cursor cursor(*keys.script);
    for (int64_t step = 1; step <= keys.script->TotalSteps(); ++step) {
        run.Step(cursor.Next());
        const tg::Cave* cave = tg::LevelRunWatch::CurrentCave();
        ASSERT_NE(cave, nullptr);
        std::string problem;
        cave->Registry().CheckBookkeeping(problem);
        cave->CheckGrid(problem);
        ASSERT_EQ(problem, "") << "after step " << step;
    }
    eng::Files::SetAssets(nullptr);
}

TEST(SoakTool, BadArgumentsExitWith2) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--steps", "0"}, {"--jobs", "65"}, {"--only", "packs"}, {"first_steps"}}) {
        const SoakResult r = RunSoak(args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("tumblegrot soak: ", 0), 0u) << r.err;
    }
}

TEST(SoakTool, TheKeepFolderIsCheckedBeforeTheRunAndClearedOfUnfinishedCases) {
    tgtest::ScratchDir dir;
    const std::string plain = dir.Write("plain", "");
    const struct {
        std::string keep;
        std::string error;
    } refused[] = {
        {dir.Path("none/cases"), "cannot keep broken tries in --keep " + dir.Path("none/cases") + ": "},
        {plain, "cannot keep broken tries in --keep " + plain + ": " + plain + " is not a folder"},
    };
    for (const auto& c : refused) {
        const SoakResult r = RunSoak({"--keep", c.keep, "--steps", "1", "--seeds", "1"});
        EXPECT_EQ(r.status, 2) << c.keep;
        EXPECT_EQ(r.out, "") << "refused before anything is played";
        EXPECT_EQ(r.err.rfind("tumblegrot soak: " + c.error, 0), 0u) << r.err;
    }

    // A missing folder whose parent is there is made; what a killed soak left half-kept goes.
    const std::string keep = dir.Path("cases");
    std::filesystem::create_directories(keep);
    for (const char* name : {"tiny_level_try3.txt.tmp", "tiny_level_try3.win.tmp", "notes.txt.tmp", "a_try.txt.tmp"})
        std::ofstream(keep + "/" + name) << "half";
    const SoakResult r = RunSoak({"--keep", keep, "--steps", "1", "--seeds", "1", "--only", "adventure"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(keep + "/tiny_level_try3.txt.tmp"));
    EXPECT_FALSE(std::filesystem::exists(keep + "/tiny_level_try3.win.tmp"));
    EXPECT_TRUE(std::filesystem::exists(keep + "/notes.txt.tmp")) << "not a file of the soak's";
    EXPECT_TRUE(std::filesystem::exists(keep + "/a_try.txt.tmp"));
    const std::string made = dir.Path("made");
    EXPECT_EQ(RunSoak({"--keep", made, "--steps", "1", "--seeds", "1", "--only", "adventure"}).status, 0);
    EXPECT_TRUE(std::filesystem::is_directory(made));
}

}  // namespace
