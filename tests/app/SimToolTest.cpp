/*
 * Runs the whole sim command on tiny levels, with real assets, and checks its exit status, error
 * text and JSON report. A test writes a level, and often an input script, into a scratch folder
 * and hands their paths to RunSim; the report on stdout is then parsed. Script lines give a number
 * of steps and the keys held for them, with - for none. The scripts begin with 160 idle steps,
 * because the hero takes that long to appear.
 */
#include <gtest/gtest.h>

#include "AppTestSupport.h"

namespace {

using tgtest::RunSim;
using tgtest::ScratchDir;

// Hero, earth, a diamond, earth and the exit in one corridor (the middle row is y = 1).
const char* kCorridor = "#######\n#@-*-&#\n#######\n";

TEST(SimTool, BadArgumentsAndFilesExitWithStatus2) {
    ScratchDir dir;
    const std::string level = dir.Write("level.txt", kCorridor);
    const std::string badInput = dir.Write("bad.txt", "# fine\n10 -\n5 LR\n");
    // The middle row has two cells where the others have five.
    const std::string notLevel = dir.Write("ragged.txt", "#####\n#@\n#####\n");
    const std::string empty = dir.Write("empty.txt", "");
    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // The --level case with no value relies on RunSim putting --assets in front of the arguments.
    // Were it added at the end, --level would no longer be the last argument.
    const Case cases[] = {
        {{}, "--level FILE is required"},
        {{"--level"}, "--level needs a value"},
        {{"--level", level, "--steps", "-1"}, "--steps must be between 0 and"},
        {{"--level", level, "--steps", "many"}, "--steps needs a whole number"},
        {{"--level", level, "--seed", "-5"}, "--seed must be between 0 and 4294967295"},
        {{"--level", level, "--timer", "1e3"}, "--timer needs a whole number"},
        {{"--level", level, "--lives"}, "--lives needs a value"},
        {{"--level", level, "--speed", "2"}, "unknown argument '--speed'"},
        {{"--level", dir.Path("missing.txt")}, "cannot read level file"},
        {{"--level", dir.Path("")}, "cannot read level file"},  // a folder
        {{"--level", notLevel}, "is not a level"},
        {{"--level", empty}, "is not a level"},
        {{"--level", level, "--input", dir.Path("none.txt")}, "cannot read input file"},
        {{"--level", level, "--input", badInput}, "bad.txt: line 3: more than one direction in 'LR'"},
    };
    for (const Case& c : cases) {
        const tgtest::SimResult r = RunSim(c.args);
        EXPECT_EQ(r.status, 2) << c.error;
        // Stdout has to stay empty on failure, so a program reading the report never gets half of
        // one.
        EXPECT_TRUE(r.out.empty()) << c.error;
        EXPECT_NE(r.err.find(c.error), std::string::npos) << "expected '" << c.error << "' in: " << r.err;
    }
}

TEST(SimTool, HelpListsTheFlagsOnStdoutAndExitsWithZero) {
    const tgtest::SimResult r = RunSim({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    // rfind with position 0 matches only at the start of the text, so the usage line must come
    // first.
    EXPECT_EQ(r.out.rfind("usage: tumblegrot sim --level FILE [--input FILE]", 0), 0u) << r.out;
    // Each flag is searched for with a line break and two spaces before it, so its mention in the
    // usage line does not count as being listed.
    for (const char* flag :
         {"--level FILE", "--input FILE", "--steps N", "--seed S", "--timer T", "--lives L", "--assets DIR", "--help"})
        EXPECT_NE(r.out.find("\n  " + std::string(flag)), std::string::npos) << flag << " in:\n" << r.out;
}

// With no steps run, the report shows the starting state: the hero is in LIMBO but already has its
// cell, and the timer and lives hold their defaults of 120 and 3, as no flag sets them.
TEST(SimTool, StepsZeroPrintsTheLevelJustLoaded) {
    ScratchDir dir;
    const tgtest::SimResult r = RunSim({"--level", dir.Write("level.txt", kCorridor), "--steps", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "a good run has nothing to complain about (sim has no analytics service)";
    const nlohmann::json j = r.Json();
    EXPECT_EQ(j["steps"], 0);
    EXPECT_EQ(j["outcome"], "running");
    EXPECT_EQ(j["hero"]["state"], "LIMBO");
    EXPECT_EQ(j["hero"]["cell"], nlohmann::json::array({1, 1}));
    EXPECT_EQ(j["hero"]["death"], "NONE");
    EXPECT_EQ(j["diamonds"]["collected"], 0);
    EXPECT_EQ(j["diamonds"]["required"], 1);
    EXPECT_EQ(j["exitsOpen"], false);
    EXPECT_EQ(j["timer"], 120);
    EXPECT_EQ(j["lives"], 3);
    EXPECT_EQ(j["lines"], nlohmann::json::array({"#######", "#@-*-&#", "#######"}));
}

// Without --steps the run lasts as long as the script: 160 + 20 + 60 = 240 steps. The key is held
// for 20 steps, so the first cell is done at 13 and the second, begun before the release, ends at
// about 26. The hero goes from x = 1 to x = 3 and stops there.
TEST(SimTool, TheHeroDigsAndCollectsByScript) {
    ScratchDir dir;
    const std::string level = dir.Write("level.txt", kCorridor);
    // 160 steps to appear, then two cells to the right (a cell takes 13 steps; the move under
    // way when the key is let go is finished): earth dug, diamond collected.
    const std::string input = dir.Write("walk.txt", "160 -\n20 R\n60 -\n");
    const tgtest::SimResult r = RunSim({"--level", level, "--input", input, "--timer", "60", "--lives", "2"});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = r.Json();
    EXPECT_EQ(j["steps"], 240);  // every step of the script
    EXPECT_EQ(j["outcome"], "running");
    EXPECT_EQ(j["hero"]["state"], "PLAYING");
    EXPECT_EQ(j["hero"]["cell"], nlohmann::json::array({3, 1}));
    EXPECT_EQ(j["diamonds"]["collected"], 1);
    EXPECT_EQ(j["diamonds"]["required"], 1);
    EXPECT_EQ(j["exitsOpen"], true);
    EXPECT_LT(j["timer"].get<double>(), 60);
    // The timer does not run while the hero appears. The 80 steps after that take 1.6 s at 0.02 s
    // each, leaving about 58.4; counting all 240 steps would leave 55.2 and fail here.
    EXPECT_GT(j["timer"].get<double>(), 57);
    EXPECT_EQ(j["lives"], 2);
    EXPECT_EQ(j["lines"][1], "#..@-&#");
}

// The exit is four cells from the hero, about 52 steps at 13 a cell, so 300 steps to the right
// leave plenty for leaving the level. A lost game is still a good run of the tool, with status 0.
TEST(SimTool, ReportsTheWinAndTheDeath) {
    ScratchDir dir;
    const std::string level = dir.Write("level.txt", kCorridor);
    const tgtest::SimResult won = RunSim({"--level", level, "--input", dir.Write("win.txt", "160 -\n300 R\n")});
    ASSERT_EQ(won.status, 0) << won.err;
    EXPECT_EQ(won.Json()["outcome"], "won") << won.out;
    EXPECT_EQ(won.Json()["hero"]["state"], "WON");

    // Timer 0: the first order starts it; the hero dies one second later, of the timeout.
    const tgtest::SimResult dead =
        RunSim({"--level", level, "--timer", "0", "--input", dir.Write("wait.txt", "160 -\n1 U\n100 -\n")});
    ASSERT_EQ(dead.status, 0) << dead.err;
    const nlohmann::json j = dead.Json();
    EXPECT_EQ(j["outcome"], "dead") << dead.out;
    EXPECT_EQ(j["hero"]["state"], "DEAD");
    EXPECT_EQ(j["hero"]["death"], "TIMEOUT");
    // The one order was up, into the wall, so it started the timer without moving the hero.
    EXPECT_EQ(j["hero"]["cell"], nlohmann::json::array({1, 1}));
    // One life fewer than the default of 3.
    EXPECT_EQ(j["lives"], 2);
}

// A level with no hero is accepted and still runs its steps. With no input script, --steps alone
// sets the length.
TEST(SimTool, ALevelWithoutHeroReportsNone) {
    ScratchDir dir;
    const tgtest::SimResult r = RunSim({"--level", dir.Write("level.txt", "#####\n#*-.#\n#####\n"), "--steps", "10"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.Json()["hero"].is_null());
    EXPECT_EQ(r.Json()["outcome"], "running");
    EXPECT_EQ(r.Json()["steps"], 10);
}

// The whole output is compared as text, so a difference in any reported field fails the test. It
// does not show that another seed changes the run.
TEST(SimTool, SameSeedAndInputGiveTheSameRun) {
    ScratchDir dir;
    const std::string level = dir.Write("level.txt", "#########\n#@--O--*#\n#-a--O--#\n#--*--&-#\n#########\n");
    const std::string input = dir.Write("in.txt", "160 -\n40 R\n40 D\n60 R\n30 -\n");
    const tgtest::SimResult a = RunSim({"--level", level, "--input", input, "--seed", "7"});
    const tgtest::SimResult b = RunSim({"--level", level, "--input", input, "--seed", "7"});
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(a.out, b.out);
}

}  // namespace
