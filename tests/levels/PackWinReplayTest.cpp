// Every shipped hand-made level must stay winnable: each level file <name>.txt has its recorded
// winning input <name>.win beside it (the file name without ".txt", plus ".win"), and replaying
// it with `tumblegrot sim` under the pack's timer and lives must end in a win.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/SimTool.h"

namespace {

// Builds one test case per level from the JSON files of the shipped packs and plays each recording
// through the simulator inside the test process. PackDirs reads the pack list, ShippedLevels turns
// the hand-made packs into parameters with their timer and lives, and the parameterised test runs
// them. Building the parameters skips packs it cannot read, so the two plain tests at the end
// check the pack list, the pack files and the number of levels separately.
const std::filesystem::path kPacksRoot = std::filesystem::path(TG_SOURCE_DIR) / "assets" / "LevelsPacks";

// Does not throw on bad input: a file that cannot be opened gives a null value and broken JSON
// gives a discarded one. Neither is an object, so callers check is_object() before they look
// inside.
nlohmann::json ReadJson(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) return nlohmann::json();
    return nlohmann::json::parse(in, nullptr, false);
}

struct ShippedLevel {
    std::string dir;
    std::string file;
    int timer = 0;
    int lives = 0;
};

// GoogleTest finds this function by its name and argument type and uses it to show the parameter
// in messages, in place of a dump of its bytes.
void PrintTo(const ShippedLevel& level, std::ostream* os) { *os << level.dir << "/" << level.file; }

std::vector<std::string> PackDirs() {
    std::vector<std::string> dirs;
    const nlohmann::json list = ReadJson(kPacksRoot / "packs.json");
    if (list.is_object() && list.contains("Packs") && list["Packs"].is_array())
        for (const auto& d : list["Packs"])
            if (d.is_string()) dirs.push_back(d.get<std::string>());
    return dirs;
}

nlohmann::json PackJson(const std::string& dir) { return ReadJson(kPacksRoot / dir / "pack.json"); }

// A pack without the IsAdventureMode key counts as hand-made. The is_object() check has to come
// first, because value() throws on anything that is not an object.
bool IsHandMade(const nlohmann::json& pack) { return pack.is_object() && !pack.value("IsAdventureMode", false); }

std::vector<ShippedLevel> ShippedLevels() {
    std::vector<ShippedLevel> levels;
    for (const std::string& dir : PackDirs()) {
        const nlohmann::json pack = PackJson(dir);
        if (!IsHandMade(pack) || !pack.contains("LevelFiles")) continue;
        for (const auto& file : pack["LevelFiles"])
            levels.push_back(
                {dir, file.get<std::string>(), pack.value("TimerPerLevel", 0), pack.value("LivesPerLevel", 0)});
    }
    return levels;
}

// GoogleTest accepts only letters, digits and underscores in these names, and they must be unique.
// A file a-1.txt in folder p becomes p_a_1, so a second file a_1.txt there would clash with it.
std::string CaseName(const testing::TestParamInfo<ShippedLevel>& info) {
    std::string name = info.param.dir + "_" + info.param.file;
    if (name.size() > 4 && name.ends_with(".txt")) name.resize(name.size() - 4);
    // The cast to unsigned char matters because std::isalnum is undefined for negative char
    // values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

class PackWinReplayTest : public testing::TestWithParam<ShippedLevel> {};

TEST_P(PackWinReplayTest, RecordedInputWins) {
    const ShippedLevel& level = GetParam();
    const std::filesystem::path levelPath = kPacksRoot / level.dir / level.file;
    std::filesystem::path winPath = levelPath;
    winPath.replace_extension(".win");
    ASSERT_TRUE(std::filesystem::is_regular_file(levelPath)) << levelPath;
    // Checked before the run, so that a level without a recording fails with the path it needs.
    ASSERT_TRUE(std::filesystem::is_regular_file(winPath)) << winPath;

    std::ostringstream out, err;
    const int status =
        tg::RunSimTool({"--assets", TG_ASSETS_DIR, "--level", levelPath.string(), "--input", winPath.string(),
                        "--timer", std::to_string(level.timer), "--lives", std::to_string(level.lives)},
                       out, err);
    // The exit status comes first because the error text explains a failed run; the outcome is
    // read from the report only after that.
    ASSERT_EQ(status, 0) << err.str();
    const nlohmann::json report = nlohmann::json::parse(out.str(), nullptr, false);
    ASSERT_TRUE(report.is_object()) << out.str();
    EXPECT_EQ(report["outcome"], "won") << "hero " << report["hero"].dump() << ", diamonds "
                                        << report["diamonds"].dump() << ", cave:\n"
                                        << report["lines"].dump(1);
}

INSTANTIATE_TEST_SUITE_P(ShippedPacks, PackWinReplayTest, testing::ValuesIn(ShippedLevels()), CaseName);

TEST(ShippedPacksTest, BrowserListsTheHandMadePacksBeforeTheAdventure) {
    EXPECT_EQ(PackDirs(), (std::vector<std::string>{"first_steps", "boulder_puzzles", "monster_mayhem", "adventure"}));
}

TEST(ShippedPacksTest, EveryHandMadePackHoldsAtLeastTwelveLevels) {
    size_t handMade = 0;
    for (const std::string& dir : PackDirs()) {
        const nlohmann::json pack = PackJson(dir);
        // IsHandMade returns false for an unreadable pack as well, so without this check such a
        // pack would be passed over as if it were an adventure.
        ASSERT_TRUE(pack.is_object()) << dir << "/pack.json is missing or not JSON";
        if (!IsHandMade(pack)) continue;
        ++handMade;
        ASSERT_TRUE(pack.contains("LevelFiles") && pack["LevelFiles"].is_array()) << dir;
        EXPECT_GE(pack["LevelFiles"].size(), 12u) << dir;
        for (const auto& file : pack["LevelFiles"]) {
            const std::filesystem::path levelPath = kPacksRoot / dir / file.get<std::string>();
            EXPECT_TRUE(std::filesystem::is_regular_file(levelPath)) << levelPath;
        }
    }
    // Catches a hand-made pack that drops out of the list or gets marked as an adventure, since
    // the loop would skip it without failing.
    EXPECT_EQ(handMade, 3u);
}

}  // namespace
