// The shipped adventure pack over many seeds: every level parses, has one hero and one
// exit, every required diamond lies in the hero's area, and a seed always gives the same lines.
#include <gtest/gtest.h>

#include "PackTestEnv.h"
#include "engine/Log.h"
#include "levels/GenPatternsCaves.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"
#include "world/TextLevelParser.h"

namespace tg {
namespace {

// Cells the hero can get to: anything but walls and the exit, and a boulder only from its
// side or from below, with room on two of its left, lower and right sides.
Grid2<uint8_t> HeroArea(const LevelArray& grid, const GenRefs& refs) {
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

class AdventureLevels : public testing::PackTest, public ::testing::WithParamInterface<LevelSize> {
protected:
    void SetUp() override {
        PackTest::SetUp();
        eng::Log::SetEcho(false);  // repairs log a line each
    }
    void TearDown() override {
        eng::Log::SetEcho(true);
        PackTest::TearDown();
    }
};

TEST_P(AdventureLevels, TwoHundredSeedsGiveSoundLevels) {
    const LevelSize size = GetParam();
    std::shared_ptr<LevelsPack> adventure;
    for (auto& p : LevelsPackLoader::LoadAll())
        if (p->IsAdventureMode) adventure = p;
    ASSERT_TRUE(adventure);
    auto* gen = dynamic_cast<GenPatternsCaves*>(adventure->Generator.get());
    ASSERT_NE(gen, nullptr);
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

INSTANTIATE_TEST_SUITE_P(EverySize, AdventureLevels,
                         ::testing::Values(LevelSize::TINY, LevelSize::SMALL, LevelSize::MEDIUM, LevelSize::LARGE,
                                           LevelSize::EXTRA_LARGE),
                         [](const ::testing::TestParamInfo<LevelSize>& info) { return ToString(info.param); });

}  // namespace
}  // namespace tg
