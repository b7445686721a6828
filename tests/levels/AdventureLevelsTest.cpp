// The shipped adventure pack over many seeds: every level parses, has one hero and one
// exit, every required diamond lies in the hero's area, a seed always gives the same lines,
// and no level seals its exit or a required diamond off from the hero.
//
// tests/golden/adventure_levels.txt keeps a hash of every seed's level as the generator made
// it before levels sealed behind destructible walls and spawners were refused; set
// TG_WRITE_ADVENTURE_GOLDEN=1 to rewrite it, only when a change of the levels is meant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "levels/GenPatternsCaves.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "world/TextLevelParser.h"

namespace tg {
namespace {

// Cells the hero can get to: anything but walls, the exit and the closed cells, and a boulder
// only from its side or from below, with room on two of its left, lower and right sides.
Grid2<uint8_t> HeroArea(const LevelArray& grid, const GenRefs& refs, const std::vector<char16_t>& closed = {}) {
    Grid2<uint8_t> seen(grid.Width(), grid.Height(), 0);
    std::vector<GenCell> todo;
    for (int32_t y = 0; y < grid.Height(); ++y)
        for (int32_t x = 0; x < grid.Width(); ++x)
            if (grid(x, y) == refs.Hero) todo.push_back({x, y});
    for (auto c : todo) seen[c] = 1;
    auto open = [&](int32_t x, int32_t y) {
        return grid.Contains(x, y) && (grid(x, y) == refs.EarthTile || grid(x, y) == refs.VoidTile);
    };
    while (!todo.empty()) {
        const GenCell c = todo.back();
        todo.pop_back();
        const GenCell next[4] = {{c.x - 1, c.y}, {c.x, c.y - 1}, {c.x, c.y + 1}, {c.x + 1, c.y}};
        for (const GenCell n : next) {
            if (!grid.Contains(n.x, n.y) || seen[n]) continue;
            const char16_t t = grid[n];
            if (t == refs.WallTile || t == refs.Exit) continue;
            if (std::find(closed.begin(), closed.end(), t) != closed.end()) continue;
            if (t == refs.Boulder) {
                const bool fromAbove = c.y == n.y - 1;
                const int room = open(n.x - 1, n.y) + open(n.x, n.y + 1) + open(n.x + 1, n.y);
                if (fromAbove || room < 2) continue;
            }
            seen[n] = 1;
            todo.push_back(n);
        }
    }
    return seen;
}

// The level lines back as a grid of tokens, indexed like the generator's.
LevelArray GridOf(const std::vector<std::string>& lines) {
    LevelArray grid(static_cast<int32_t>(lines.front().size()), static_cast<int32_t>(lines.size()), 0);
    for (int32_t y = 0; y < grid.Height(); ++y)
        for (int32_t x = 0; x < grid.Width(); ++x)
            grid(x, y) = static_cast<unsigned char>(lines[static_cast<size_t>(y)][static_cast<size_t>(x)]);
    return grid;
}

// Why the hero cannot win the level (empty when it can): with destructible walls and spawners
// closed, the exit or a required diamond lies out of reach, and no bomb lies within reach to
// blast a way through.
std::string SealedOff(const std::vector<std::string>& lines, const TilesAndEntities& cat) {
    const LevelArray grid = GridOf(lines);
    const GenRefs refs = GenRefs::FromCatalogue(cat);
    const std::vector<char16_t> closed = {cat.DestructibleWallTile.MapFileToken,
                                          cat.SpawnerAntWorkerOrange.MapFileToken,
                                          cat.SpawnerAntWorkerGreen.MapFileToken, cat.SpawnerMole.MapFileToken};
    const Grid2<uint8_t> area = HeroArea(grid, refs, closed);
    bool exitReached = false;
    std::string why;
    for (int32_t y = 0; y < grid.Height(); ++y) {
        for (int32_t x = 0; x < grid.Width(); ++x) {
            const char16_t t = grid(x, y);
            if ((t == cat.TemplateByName("ItemBomb")->MapFileToken ||
                 t == cat.TemplateByName("ItemStickyBomb")->MapFileToken) &&
                area(x, y))
                return "";
            if (t == refs.Diamond && !area(x, y))
                why += "diamond at " + std::to_string(x) + "," + std::to_string(y) + " out of reach; ";
            if (t == refs.Exit)
                for (const GenCell n : {GenCell{x - 1, y}, GenCell{x, y - 1}, GenCell{x, y + 1}, GenCell{x + 1, y}})
                    exitReached = exitReached || (grid.Contains(n.x, n.y) && area[n]);
        }
    }
    if (!exitReached) why += "exit out of reach";
    return why;
}

// FNV-1a over the lines, each ended by a line feed.
uint32_t LevelHash(const std::vector<std::string>& lines) {
    uint32_t h = 2166136261u;
    for (const auto& line : lines)
        for (const char c : line + "\n") h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

std::string HashText(uint32_t h) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", h);
    return text;
}

class AdventureLevels : public testing::PackTest, public ::testing::WithParamInterface<LevelSize> {
protected:
    void SetUp() override {
        PackTest::SetUp();
        eng::Log::SetEcho(false);  // repairs log a line each
        for (auto& p : LevelsPackLoader::LoadAll())
            if (p->IsAdventureMode) adventure = p;
        ASSERT_TRUE(adventure);
        gen = dynamic_cast<GenPatternsCaves*>(adventure->Generator.get());
        ASSERT_NE(gen, nullptr);
    }
    void TearDown() override {
        eng::Log::SetEcho(true);
        PackTest::TearDown();
    }
    std::shared_ptr<LevelsPack> adventure;
    GenPatternsCaves* gen = nullptr;
};

TEST_P(AdventureLevels, TwoHundredSeedsGiveSoundLevels) {
    const LevelSize size = GetParam();
    const TextLevelParser parser(&Catalogue(), false);
    const int32_t side = gen->LevelSizeToSizeInPatterns(size) * gen->PatternsSize + 2;

    int generated = 0;
    for (int32_t seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        auto lines = gen->GenerateAdventureLevel(*adventure, seed, size);
        if (!lines) continue;
        ++generated;
        ASSERT_EQ(lines, gen->GenerateAdventureLevel(*adventure, seed, size));
        ASSERT_EQ(static_cast<int32_t>(lines->size()), side);

        int heroes = 0, exits = 0, unknown = 0;
        LevelArray grid(side, side, 0);
        bool sized = false;
        const bool parsed = parser.ParseLevel(
            *lines, [&](int32_t w, int32_t h) { sized = w == side && h == side; },
            [&](eng::Vec3i cell, GameTile& tile) { grid(cell.x, side - 1 - cell.y) = tile.MapFileToken; },
            [&](eng::Vec2i cell, const EntityTemplate& t) {
                heroes += t.Name == "Hero";
                exits += t.Name == "Exit";
                grid(cell.x, side - 1 - cell.y) = t.MapFileToken;
            });
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(sized);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) unknown += grid(x, y) == 0;
        EXPECT_EQ(unknown, 0);
        EXPECT_EQ(heroes, 1);
        EXPECT_EQ(exits, 1);

        const Grid2<uint8_t> area = HeroArea(grid, gen->Refs);
        for (int32_t y = 0; y < side; ++y) {
            for (int32_t x = 0; x < side; ++x) {
                if (grid(x, y) == gen->Refs.Diamond) {
                    EXPECT_TRUE(area(x, y)) << "diamond at " << x << "," << y << "\n"
                                            << ::testing::PrintToString(*lines);
                }
            }
        }
    }
    EXPECT_GE(generated, 190);
}

constexpr int32_t kGoldenSeeds = 1200;
const char* const kGoldenFile = TG_SOURCE_DIR "/tests/golden/adventure_levels.txt";

// Size name -> one entry per seed: the level's hash, "!" before it when the level was sealed
// off, "-" for no level.
std::map<std::string, std::vector<std::string>> ReadGolden() {
    std::map<std::string, std::vector<std::string>> golden;
    std::ifstream in(kGoldenFile);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string size, entry;
        words >> size;
        while (words >> entry) golden[size].push_back(entry);
    }
    return golden;
}

TEST_P(AdventureLevels, NoSeedSealsTheExitOrARequiredDiamondOffAndSoundSeedsKeepTheirLevel) {
    const LevelSize size = GetParam();
    const bool rewrite = std::getenv("TG_WRITE_ADVENTURE_GOLDEN") != nullptr;
    std::vector<std::string> now;
    int sealedBefore = 0;
    for (int32_t seed = 0; seed < kGoldenSeeds; ++seed) {
        auto lines = gen->GenerateAdventureLevel(*adventure, seed, size);
        if (!lines) {
            now.push_back("-");
            continue;
        }
        const std::string why = SealedOff(*lines, Catalogue());
        if (!rewrite) {
            EXPECT_EQ(why, "") << "seed " << seed << "\n" << ::testing::PrintToString(*lines);
        }
        now.push_back((why.empty() ? "" : "!") + HashText(LevelHash(*lines)));
    }

    if (rewrite) {
        auto golden = ReadGolden();
        golden[ToString(size)] = now;
        std::ofstream out(kGoldenFile);
        out << "# Adventure levels of the shipped pack: per size, the hash of the level of seeds 0 to "
            << kGoldenSeeds - 1 << "\n# (\"!\" before it: sealed off from the hero; \"-\": no level).\n";
        for (const auto& [name, entries] : golden) {
            out << name;
            for (const auto& e : entries) out << " " << e;
            out << "\n";
        }
        GTEST_SKIP() << "wrote " << kGoldenFile;
    }

    const auto golden = ReadGolden();
    auto it = golden.find(ToString(size));
    ASSERT_NE(it, golden.end()) << kGoldenFile;
    ASSERT_EQ(it->second.size(), now.size());
    for (int32_t seed = 0; seed < kGoldenSeeds; ++seed) {
        const std::string& before = it->second[static_cast<size_t>(seed)];
        const std::string& after = now[static_cast<size_t>(seed)];
        if (before[0] == '!') {
            ++sealedBefore;
            EXPECT_EQ(after, "-") << "seed " << seed << " was sealed off and still gives a level";
        } else {
            EXPECT_EQ(after, before) << "seed " << seed;
        }
    }
    // About 2% of the tiny levels and fewer of the larger ones used to be sealed off.
    EXPECT_GT(sealedBefore, 0);
}

INSTANTIATE_TEST_SUITE_P(EverySize, AdventureLevels,
                         ::testing::Values(LevelSize::TINY, LevelSize::SMALL, LevelSize::MEDIUM, LevelSize::LARGE,
                                           LevelSize::EXTRA_LARGE),
                         [](const ::testing::TestParamInfo<LevelSize>& info) { return ToString(info.param); });

}  // namespace
}  // namespace tg
