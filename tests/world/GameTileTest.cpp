/*
 * Checks how a tile picks its picture from the tile above it and what its type lets the game do
 * with it. GetSprite works the picture out on demand, and the map keeps the result in its cell
 * data, so changing one tile must also refresh the cell below. A missing tile or an unknown type
 * above counts as wall. The last case needs no map, as the type alone decides the answers.
 */
#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/Log.h"
#include "world/GameTile.h"

namespace {

class GameTileTest : public tgtest::WorldTest {};

TEST_F(GameTileTest, PictureFollowsTheTileAbove) {
    // Columns: above is void, earth, wall, destructible, nothing; the top row has no tile above.
    Load({"#####", ".-#%?", "-----"});
    // Indexed by x. Wall, destructible wall and no tile at all share one picture.
    const char* expected[] = {"tile_earth_void_above", "tile_earth_earth_above", "tile_earth_wall_above",
                              "tile_earth_wall_above", "tile_earth_wall_above"};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(catalogue->EarthTile.GetSprite({x, 0, 0}, *map), expected[x]) << x;
        EXPECT_EQ(map->CellData({x, 0, 0})->sprite, expected[x]) << x;
        // The top row has nothing above it, which gives the same picture as a wall there.
        EXPECT_EQ(map->CellData({x, 2, 0})->sprite, "tile_wall_wall_above") << x;
    }
}

TEST_F(GameTileTest, TileDataHasNoColliderAndIsLocked) {
    Load({".", "-"});
    eng::TileData data;
    // Both flags start at the opposite of the expected value, so the checks pass only if
    // GetTileData writes them.
    data.hasCollider = true;
    data.locked = false;
    catalogue->EarthTile.GetTileData({0, 0, 0}, *map, data);
    EXPECT_EQ(data.sprite, "tile_earth_void_above");
    EXPECT_FALSE(data.hasCollider);
    EXPECT_TRUE(data.locked);
}

TEST_F(GameTileTest, UnexpectedTypeAboveIsLoggedAndDrawnAsWallAbove) {
    Load({"?", "-"});
    tg::GameTile odd;
    odd.Type = static_cast<tg::TileType>(7);
    map->SetTile({0, 1, 0}, &odd);
    // Opened after SetTile, which redraws the cell below, so the message found comes from the
    // GetSprite call.
    eng::LogCapture log;
    EXPECT_EQ(catalogue->EarthTile.GetSprite({0, 0, 0}, *map), "tile_earth_wall_above");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "unhandled tile type above 7"));
    // The map holds only a pointer to odd, a local, so the cell is emptied before odd goes.
    map->SetTile({0, 1, 0}, nullptr);
}

TEST_F(GameTileTest, ChangingATileRedrawsTheCellBelow) {
    Load({"-", "-", "-"});
    EXPECT_EQ(map->CellData({0, 1, 0})->sprite, "tile_earth_earth_above");
    map->SetTile({0, 2, 0}, &catalogue->VoidTile);
    EXPECT_EQ(map->CellData({0, 1, 0})->sprite, "tile_earth_void_above");
    // The bottom cell still has earth above it, so the change two cells up leaves its picture
    // alone.
    EXPECT_EQ(map->CellData({0, 0, 0})->sprite, "tile_earth_earth_above");
}

TEST(GameTileProps, SolidDiggableDestructibleByType) {
    struct Case {
        tg::TileType type;
        bool solid, diggable, destructible;
    };
    for (const Case c :
         {Case{tg::TileType::VOID, false, false, false}, Case{tg::TileType::EARTH, true, true, false},
          Case{tg::TileType::WALL, true, false, false}, Case{tg::TileType::DESTRUCTIBLE_WALL, true, false, true}}) {
        tg::GameTile t;
        t.Type = c.type;
        EXPECT_EQ(t.IsSolid(), c.solid) << tg::ToString(c.type);
        EXPECT_EQ(t.IsDiggable(), c.diggable) << tg::ToString(c.type);
        EXPECT_EQ(t.IsDestructible(), c.destructible) << tg::ToString(c.type);
    }
    EXPECT_EQ(tg::GameTile().MapFileToken, u'?');
}

}  // namespace
