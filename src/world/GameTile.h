#pragma once
// A tile of the cave. Its picture depends on the tile directly above it, so refreshing a
// cell also refreshes the cells below and above.
#include <string>

#include "engine/Math.h"
#include "engine/TileMap.h"
#include "world/WorldTypes.h"

namespace tg {

class GameTile : public eng::Tile {
public:
    char16_t MapFileToken = u'?';
    TileType Type = TileType::VOID;
    std::string SpriteWhenVoidAbove;
    std::string SpriteWhenEarthAbove;
    std::string SpriteWhenWallAbove;  // also for no tile above (the top row)
    std::string ExplosionFx;          // empty: no effect when blown up
    eng::Color ExplosionTint = eng::Color::White();

    bool IsSolid() const { return Type != TileType::VOID; }
    bool IsDiggable() const { return Type == TileType::EARTH; }
    bool IsDestructible() const { return Type == TileType::DESTRUCTIBLE_WALL; }

    const std::string& GetSprite(eng::Vec3i position, const eng::TileMap& map) const;
    // The tile as a cave tile; null for none or another kind of tile.
    static const GameTile* Of(const eng::Tile* tile);

    void GetTileData(eng::Vec3i position, eng::TileMap& map, eng::TileData& data) override;
    void RefreshTile(eng::Vec3i position, eng::TileMap& map) override;

private:
    // The three sprite names as the map holds them, made again if a setting changed.
    eng::SpriteName _names[3];
};

}  // namespace tg
