#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"

using namespace eng;

namespace {

// Looks "Top" when nothing of its kind is above it; refreshing one cell refreshes the one below.
class CapTile : public Tile {
public:
    int lookups = 0;
    void GetTileData(Vec3i pos, TileMap& map, TileData& data) override {
        ++lookups;
        data.sprite = map.GetTile({pos.x, pos.y + 1, 0}) == this ? "Body" : "Top";
    }
    void RefreshTile(Vec3i pos, TileMap& map) override {
        map.RefreshCell(pos);
        map.RefreshCell({pos.x, pos.y - 1, 0});
    }
};

class PlainTile : public Tile {
public:
    void GetTileData(Vec3i, TileMap&, TileData& data) override { data.sprite = "Plain"; }
};

// The same sprite in a colour of its column, with a collider on even columns.
class PaintedTile : public Tile {
public:
    void GetTileData(Vec3i pos, TileMap&, TileData& data) override {
        data.sprite = "Plain";
        data.color = {static_cast<float>(pos.x) / 1000.f, 1, 1, 1};
        data.hasCollider = pos.x % 2 == 0;
    }
};

struct TileMapTest : ::testing::Test {
    Scene scene{"t"};
    TileMap* map = scene.CreateObject("map")->AddComponent<TileMap>();
    CapTile cap;
    PlainTile plain;
    void SetUp() override { map->SetBounds({-2, -1}, {5, 4}); }
};

TEST_F(TileMapTest, BoundsAndTiles) {
    EXPECT_EQ(map->Origin(), Vec2i(-2, -1));
    EXPECT_EQ(map->CellBounds().XMax(), 3);
    EXPECT_EQ(map->CellBounds().YMax(), 3);
    map->SetTile({-2, -1, 0}, &plain);
    map->SetTile({2, 2, 0}, &plain);
    map->SetTile({3, 0, 0}, &plain);  // outside: ignored
    EXPECT_EQ(map->GetTile({-2, -1, 0}), &plain);
    EXPECT_TRUE(map->HasTile({2, 2, 0}));
    EXPECT_FALSE(map->HasTile({3, 0, 0}));
    EXPECT_EQ(map->CellData({3, 0, 0}), nullptr);
    EXPECT_EQ(map->CellData({2, 2, 0})->sprite, "Plain");
    map->SetTile({2, 2, 0}, nullptr);
    EXPECT_EQ(map->CellData({2, 2, 0})->sprite, "");
    map->SetBounds({-1, -1}, {5, 4});  // shrinking on the left drops that column only
    EXPECT_FALSE(map->HasTile({-2, -1, 0}));
    map->SetTile({0, 0, 0}, &plain);
    map->ClearAllTiles();
    EXPECT_FALSE(map->HasTile({0, 0, 0}));
}

TEST_F(TileMapTest, TileHookRefreshesItsNeighbour) {
    map->SetTile({0, 0, 0}, &cap);
    EXPECT_EQ(map->CellData({0, 0, 0})->sprite, "Top");
    map->TakeDirtyCells();
    map->SetTile({0, 1, 0}, &cap);  // the cell below changes look through the new tile's hook
    EXPECT_EQ(map->CellData({0, 1, 0})->sprite, "Top");
    EXPECT_EQ(map->CellData({0, 0, 0})->sprite, "Body");
    EXPECT_EQ(map->TakeDirtyCells(), (std::vector<Vec3i>{{0, 0, 0}, {0, 1, 0}}));
    map->SetTile({0, 1, 0}, nullptr);  // the old tile's hook refreshes below again
    EXPECT_EQ(map->CellData({0, 0, 0})->sprite, "Top");
    const int before = cap.lookups;
    map->RefreshTile({0, 0, 0});
    EXPECT_GT(cap.lookups, before);
}

TEST_F(TileMapTest, EveryCellKeepsItsOwnLookAmongManyAndAcrossABoundsChange) {
    PaintedTile painted;
    map->SetBounds({0, 0}, {600, 2});
    map->SetTile({3, 0, 0}, &painted);
    const TileData* early = map->CellData({3, 0, 0});
    for (int x = 0; x < 600; ++x) map->SetTile({x, 1, 0}, x % 3 == 0 ? static_cast<Tile*>(&painted) : &plain);
    // Hundreds of looks later, the first cell's data is still its own, at the same address.
    EXPECT_EQ(map->CellData({3, 0, 0}), early);
    EXPECT_FLOAT_EQ(early->color.r, 0.003f);
    EXPECT_FALSE(early->hasCollider);
    EXPECT_TRUE(map->CellData({6, 1, 0})->hasCollider);
    EXPECT_FLOAT_EQ(map->CellData({6, 1, 0})->color.r, 0.006f);
    EXPECT_EQ(map->CellData({7, 1, 0})->color, Color::White());
    map->SetBounds({-1, 0}, {10, 3});
    EXPECT_EQ(map->GetTile({6, 1, 0}), &painted);
    EXPECT_FLOAT_EQ(map->CellData({6, 1, 0})->color.r, 0.006f);
    EXPECT_EQ(map->CellData({-1, 0, 0})->sprite, "");
    EXPECT_EQ(map->GetTile({7, 1, 0}), &plain);
}

TEST_F(TileMapTest, EachKindOfTileKeepsItsNumberFromItsFirstCellOn) {
    map->SetTile({0, 0, 0}, &plain);
    map->SetTile({1, 0, 0}, &cap);
    map->SetTile({2, 0, 0}, &plain);
    const uint32_t plainKind = map->KindAt({0, 0, 0}), capKind = map->KindAt({1, 0, 0});
    EXPECT_NE(plainKind, 0u);
    EXPECT_NE(capKind, plainKind);
    EXPECT_EQ(map->KindAt({2, 0, 0}), plainKind);
    EXPECT_EQ(map->KindTile(plainKind), &plain);
    EXPECT_EQ(map->KindTile(capKind), &cap);
    // No tile, outside the map and an unknown number: none.
    EXPECT_EQ(map->KindAt({0, 1, 0}), 0u);
    EXPECT_EQ(map->KindAt({9, 9, 0}), 0u);
    EXPECT_EQ(map->KindTile(0), nullptr);
    EXPECT_EQ(map->KindTile(static_cast<uint32_t>(map->KindCount())), nullptr);
    // Cleared and reshaped, a kind set again gets its old number.
    map->ClearAllTiles();
    map->SetBounds({0, 0}, {9, 9});
    map->SetTile({5, 5, 0}, &cap);
    EXPECT_EQ(map->KindAt({5, 5, 0}), capKind);
}

TEST_F(TileMapTest, CellsSitOnIntegerWorldPoints) {
    map->transform().localPosition = {10, 20, 0};
    EXPECT_EQ(map->CellToWorld({1, 2, 0}), Vec3(11, 22, 0));
    EXPECT_EQ(map->WorldToCell({11.9f, 21.2f, 0}), Vec3i(1, 1, 0));
    EXPECT_EQ(map->WorldToCell({9.5f, 20, 0}), Vec3i(-1, 0, 0));
}

}  // namespace
