// `tumblegrot paint`: a brush applied to a level file, written back in place.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "AppTestSupport.h"
#include "app/PaintTool.h"

namespace tgtest {
namespace {

// Runs the paint command in process on small level files in a scratch folder and checks the file
// left behind, the exit status and the messages. Each test writes a level, passes its path with
// brush arguments through Paint, then reads the same path again, since the tool edits the file in
// place. Good runs give status 0 and a count of changed cells on out. Refused runs give status 2,
// a message on err, nothing on out and an untouched level.
struct PaintResult {
    int status = -1;
    std::string out, err;
};

// The assets flag goes after the caller's arguments, so a list passed here must not end in a flag
// that still needs its value: --assets would follow it and could be taken as that value.
PaintResult Paint(std::vector<std::string> args) {
    args.insert(args.end(), {"--assets", TG_ASSETS_DIR});
    std::ostringstream out, err;
    PaintResult r;
    r.status = tg::RunPaintTool(args, out, err);
    r.out = out.str();
    r.err = err.str();
    return r;
}

// Binary mode keeps the bytes as they are, so a change of line endings would show in the
// comparisons. A file that cannot be opened reads as an empty string, which fails against any
// expected level.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Seven columns by five rows, with walls all round and the hero, a diamond and the exit inside.
// The expected sizes, cell counts and out-of-range messages below depend on this shape.
const char* kLevel =
    "#######\n"
    "#@----#\n"
    "#--*--#\n"
    "#----&#\n"
    "#######\n";

TEST(PaintTool, BrushesPaintTheLevelFileInPlace) {
    // The loop adds --level to args; level is the whole file expected afterwards and out a part of
    // the printed text. Cells are X,Y with y counted up from the bottom row: 2,3 lands in the
    // second line of text, and 0,0 is the first character of the last line. The chance box 0,0,7,5
    // covers 35 cells; without the 20 walls, the hero, the diamond and the exit, 12 cells of earth
    // change.
    struct Case {
        std::vector<std::string> args;
        std::string level;
        std::string out;
    } cases[] = {
        {{"--brush", "entity", "--cell", "2,3", "--entity", "Boulder"},
         "#######\n#@O---#\n#--*--#\n#----&#\n#######\n",
         "1 cell changed"},
        {{"--brush", "entity", "--cell", "3,2"},  // no entity: the diamond is erased
         "#######\n#@----#\n#--.--#\n#----&#\n#######\n",
         "1 cell changed"},
        {{"--brush", "entity", "--box", "1,1,3,1", "--entity", "*", "--no-autodig"},
         "#######\n#@----#\n#--*--#\n#***-&#\n#######\n",
         "3 cells changed"},
        {{"--brush", "entity", "--cell", "0,0", "--entity", "a"},  // a wall: refused
         kLevel,
         "0 cells changed"},
        {{"--brush", "entity", "--cell", "0,0", "--entity", "a", "--on-solid"},
         "#######\n#@----#\n#--*--#\n#----&#\na######\n",
         "1 cell changed"},
        {{"--brush", "entity", "--cell", "1,3", "--entity", "Boulder", "--overwrite"},
         "#######\n#O----#\n#--*--#\n#----&#\n#######\n",
         "1 cell changed"},
        {{"--brush", "chance", "--box", "0,0,7,5", "--tile", ".", "--prob", "1"},  // the walls stay
         "#######\n#@....#\n#..*..#\n#....&#\n#######\n",
         "12 cells changed"},
        {{"--brush", "chance", "--box", "0,0,7,5", "--tile", "DestructibleWallTile", "--prob", "0"},
         kLevel,
         "0 cells changed"},
    };
    for (const Case& c : cases) {
        // A fresh folder for each case, because the brush rewrites the level and the next case has
        // to start from kLevel again.
        ScratchDir dir;
        const std::string level = dir.Write("level.txt", kLevel);
        std::vector<std::string> args{"--level", level};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const PaintResult r = Paint(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(Read(level), c.level) << ::testing::PrintToString(c.args);
        EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
    }
}

// Same seed, same cells; another seed, other cells. The box 1,1,5,3 is the whole inside of the
// level, 15 cells, which leaves two seeds little chance of agreeing by accident.
TEST(PaintTool, TheSeedPicksTheChanceBrushesCells) {
    auto painted = [](const std::string& seed) {
        ScratchDir dir;
        const std::string level = dir.Write("level.txt", kLevel);
        const PaintResult r = Paint({"--level", level, "--brush", "chance", "--box", "1,1,5,3", "--entity", "Diamond",
                                     "--prob", "0.5", "--seed", seed});
        // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile
        // in a lambda that returns a string.
        EXPECT_EQ(r.status, 0) << r.err;
        return Read(level);
    };
    const std::string a = painted("7");
    EXPECT_EQ(a, painted("7"));
    EXPECT_NE(a, painted("8"));
    EXPECT_NE(a, std::string(kLevel)) << "half the cells, more or less";
}

// The leftover has to be named exactly as the level plus .tmp and lie beside it, as that is the
// name the tool looks for. Removing it is reported on err, yet the run still succeeds with status
// 0, so text on err alone does not mean failure.
TEST(PaintTool, TheTempFileOfAnUnfinishedPaintGoesAtTheNextRun) {
    ScratchDir dir;
    const std::string level = dir.Write("level.txt", kLevel);
    dir.Write("level.txt.tmp", "#####\n#@-");  // a paint killed while it wrote
    const PaintResult r = Paint({"--level", level, "--brush", "entity", "--cell", "2,3", "--entity", "Boulder"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(level + ".tmp"));
    EXPECT_NE(r.err.find("removed " + level + ".tmp, left by an unfinished paint"), std::string::npos) << r.err;
}

// All cases share one level file, which works only because each of them must be refused before
// anything is written.
TEST(PaintTool, BadArgumentsAndFilesExitWithTwoAndLeaveTheLevelAlone) {
    ScratchDir dir;
    const std::string level = dir.Write("level.txt", kLevel);
    // An empty file can be read but holds no level, so it gets a different message from the
    // missing file.
    const std::string notLevel = dir.Write("bad.txt", "");
    // message is a part of the expected error text. The range cases sit at the edges: columns run
    // from 0 to 6, so cell 7,0 is just outside, and the box 5,3,3,1 starts inside but reaches
    // column 7. 2147483647 still fits a 32-bit int and is refused by the limit of a million, while
    // the twenty-digit number fits no 64-bit integer.
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--brush", "entity", "--cell", "1,1"}, "--level FILE is required"},
        {{"--level", level, "--cell", "1,1"}, "--brush needs entity or chance"},
        {{"--level", level, "--brush", "entity"}, "--cell X,Y or --box X,Y,W,H is required"},
        {{"--level", level, "--brush", "entity", "--cell", "1"}, "--cell needs X,Y"},
        {{"--level", level, "--brush", "entity", "--cell", "1,x"}, "--cell needs X,Y"},
        {{"--level", level, "--brush", "entity", "--cell", "2147483647,2147483647"},
         "--cell needs X,Y from -1000000 to 1000000 (a cell of the level), got '2147483647,2147483647'"},
        {{"--level", level, "--brush", "entity", "--box", "1,1,99999999999999999999,1"},
         "--box needs X,Y,W,H from -1000000 to 1000000"},
        {{"--level", level, "--brush", "entity", "--box", "1,1,0,2"}, "width and a height of at least 1"},
        {{"--level", level, "--brush", "entity", "--cell", "1,1", "--box", "1,1,1,1"}, "one --cell or one --box"},
        {{"--level", level, "--brush", "entity", "--cell", "7,0"}, "outside the 7x5 level"},
        {{"--level", level, "--brush", "entity", "--box", "5,3,3,1"}, "outside the 7x5 level"},
        {{"--level", level, "--brush", "entity", "--cell", "1,1", "--entity", "Dragon"}, "no entity template 'Dragon'"},
        {{"--level", level, "--brush", "chance", "--cell", "1,1", "--tile", "Lava"}, "no tile 'Lava'"},
        {{"--level", level, "--brush", "entity", "--cell", "1,1", "--tile", "-"}, "--tile belongs to the chance brush"},
        {{"--level", level, "--brush", "chance", "--cell", "1,1", "--prob", "1.5"},
         "--prob needs a number from 0 to 1"},
        {{"--level", level, "--brush", "chance", "--cell", "1,1", "--prob", "half"}, "--prob needs a number"},
        {{"--level", level, "--brush", "chance", "--cell", "1,1", "--seed", "-4"}, "--seed must be between"},
        {{"--level", level, "--brush", "entity", "--cell", "1,1", "--colour", "red"}, "unknown argument '--colour'"},
        {{"--level", dir.Path("missing.txt"), "--brush", "entity", "--cell", "1,1"}, "cannot read level file"},
        {{"--level", notLevel, "--brush", "entity", "--cell", "0,0"}, "is not a level"},
    };
    for (const Case& c : cases) {
        const PaintResult r = Paint(c.args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(c.args);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
    // Checked once after the loop, so a failure here does not tell which case wrote to the file.
    EXPECT_EQ(Read(level), kLevel);

    // Called directly and not through Paint, so help has to work with no other argument, not even
    // the assets folder.
    std::ostringstream out, err;
    EXPECT_EQ(tg::RunPaintTool({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("usage: tumblegrot paint"), std::string::npos);
}

}  // namespace
}  // namespace tgtest
