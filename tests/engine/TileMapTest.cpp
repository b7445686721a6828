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

TEST_F(TileMapTest, CellsSitOnIntegerWorldPoints) {
    map->transform().localPosition = {10, 20, 0};
    EXPECT_EQ(map->CellToWorld({1, 2, 0}), Vec3(11, 22, 0));
    EXPECT_EQ(map->WorldToCell({11.9f, 21.2f, 0}), Vec3i(1, 1, 0));
    EXPECT_EQ(map->WorldToCell({9.5f, 20, 0}), Vec3i(-1, 0, 0));
}

}  // namespace
