// The cave's behaviour pinned down: every shipped winning replay, 100 random-input runs on
// the monster levels and random-input runs on a few big generated caves must print exactly
// the sim output kept in tests/golden, byte for byte.
// A change of the rules shows up here first; regenerate with tests/golden/make_golden.py only
// when the change is meant.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SimTool.h"

namespace {

namespace fs = std::filesystem;

const fs::path kGolden = fs::path(TG_SOURCE_DIR) / "tests" / "golden";
const fs::path kPacks = fs::path(TG_SOURCE_DIR) / "assets" / "LevelsPacks";

// One run of the sim tool and the file its output must equal. The winning replays leave seed empty
// and the runs read from a list carry one; 0 stands for a timer or lives value the pack does not
// set.
struct GoldenRun {
    fs::path level;
    fs::path input;
    std::optional<int64_t> seed;
    int timer = 0;
    int lives = 0;
    fs::path expected;
};

// googletest finds this overload through the type's namespace and prints the path in its messages
// instead of the struct's raw bytes.
void PrintTo(const GoldenRun& run, std::ostream* os) { *os << run.expected.generic_string(); }

// Bad files raise no exception: a missing one gives null and a malformed one a discarded value,
// and neither passes the callers' is_object and is_array checks.
nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
}

// Binary mode keeps line endings as stored, which an exact comparison needs. A missing file reads
// as empty, so the test checks that the file exists first.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Follows packs.json to each pack's pack.json and its list of levels. This runs while tests are
// being registered, outside any test that could fail, so an unreadable file just shortens the list
// and the size check at the end notices.
std::vector<GoldenRun> WinRuns() {
    std::vector<GoldenRun> runs;
    const nlohmann::json packs = ReadJson(kPacks / "packs.json");
    if (!packs.is_object()) return runs;
    for (const auto& dir : packs.value("Packs", nlohmann::json::array())) {
        const std::string pack = dir.get<std::string>();
        const nlohmann::json settings = ReadJson(kPacks / pack / "pack.json");
        if (!settings.is_object() || settings.value("IsAdventureMode", false)) continue;
        for (const auto& file : settings.value("LevelFiles", nlohmann::json::array())) {
            const std::string level = file.get<std::string>();
            const std::string stem = fs::path(level).stem().string();
            // A level a.txt in pack p is played with p/a.win and compared with win/p/a.json under
            // the golden folder.
            runs.push_back({kPacks / pack / level, kPacks / pack / (stem + ".win"), std::nullopt,
                            settings.value("TimerPerLevel", 0), settings.value("LivesPerLevel", 0),
                            kGolden / "win" / pack / (stem + ".json")});
        }
    }
    return runs;
}

// The runs a list of tests/golden names; their levels lie under levelsFolder.
std::vector<GoldenRun> ListedRuns(const std::string& listFile, const fs::path& levelsFolder) {
    std::vector<GoldenRun> runs;
    const nlohmann::json list = ReadJson(kGolden / listFile);
    if (!list.is_array()) return runs;
    for (const auto& r : list)
        runs.push_back({levelsFolder / r["level"].get<std::string>(), kGolden / r["input"].get<std::string>(),
                        r["seed"].get<int64_t>(), r["timer"].get<int>(), r["lives"].get<int>(),
                        kGolden / r["expected"].get<std::string>()});
    return runs;
}

// The two lists differ in where the levels lie: in the shipped packs here, in the golden folder
// for the big caves.
std::vector<GoldenRun> RandomRuns() { return ListedRuns("random_runs.json", kPacks); }
std::vector<GoldenRun> BigCaveRuns() { return ListedRuns("big_runs.json", kGolden); }

// Test names must be unique and hold only letters, digits and underscores. The folder keeps equal
// level names of two packs apart: p-1/a.json becomes p_1_a.
std::string CaseName(const testing::TestParamInfo<GoldenRun>& info) {
    std::string name =
        info.param.expected.parent_path().filename().string() + "_" + info.param.expected.stem().string();
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class GoldenReplayTest : public testing::TestWithParam<GoldenRun> {};

TEST_P(GoldenReplayTest, SimPrintsTheKeptOutput) {
    const GoldenRun& run = GetParam();
    ASSERT_TRUE(fs::is_regular_file(run.expected)) << run.expected;
    std::vector<std::string> args = {"--assets", TG_ASSETS_DIR,
                                     "--level",  run.level.string(),
                                     "--input",  run.input.string(),
                                     "--timer",  std::to_string(run.timer),
                                     "--lives",  std::to_string(run.lives)};
    if (run.seed) args.insert(args.end(), {"--seed", std::to_string(*run.seed)});
    std::ostringstream out, err;
    // An assertion, so that a failed run shows its error text and its output is not compared.
    ASSERT_EQ(tg::RunSimTool(args, out, err), 0) << err.str();
    EXPECT_EQ(out.str(), ReadBytes(run.expected)) << run.level << " with " << run.input;
}

INSTANTIATE_TEST_SUITE_P(WinningReplays, GoldenReplayTest, testing::ValuesIn(WinRuns()), CaseName);
INSTANTIATE_TEST_SUITE_P(RandomKeys, GoldenReplayTest, testing::ValuesIn(RandomRuns()), CaseName);
INSTANTIATE_TEST_SUITE_P(BigCaves, GoldenReplayTest, testing::ValuesIn(BigCaveRuns()), CaseName);

// A list that came out short or empty would only generate fewer tests and fail nothing, so the
// counts are pinned here and change whenever levels or runs are added.
TEST(GoldenReplaySetTest, HoldsEveryShippedLevelTheHundredRandomRunsAndTheBigCaves) {
    EXPECT_EQ(WinRuns().size(), 36u);
    EXPECT_EQ(RandomRuns().size(), 100u);
    EXPECT_EQ(BigCaveRuns().size(), 3u);
}

}  // namespace
