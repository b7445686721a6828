/*
 * Chooses a cave tile's picture from the type of the tile directly above it. GetTileData takes the
 * name GetSprite picks and hands the map a cached copy, while RefreshTile redraws the vertical
 * neighbours along with the cell.
 */
#include "world/GameTile.h"

#include <typeinfo>

#include "engine/Log.h"

namespace tg {

const std::string& GameTile::GetSprite(eng::Vec3i position, const eng::TileMap& map) const {
    const GameTile* above = Of(map.GetTile({position.x, position.y + 1, position.z}));
    // A tile of another class counts as none here, so it too gives the wall picture.
    if (!above) return SpriteWhenWallAbove;
    switch (above->Type) {
        case TileType::WALL:
        case TileType::DESTRUCTIBLE_WALL: return SpriteWhenWallAbove;
        case TileType::VOID: return SpriteWhenVoidAbove;
        case TileType::EARTH: return SpriteWhenEarthAbove;
    }
    eng::Log::Error("unhandled tile type above " + ToString(above->Type));
    return SpriteWhenWallAbove;
}

const GameTile* GameTile::Of(const eng::Tile* tile) {
    // Every cell of a load asks this of the tile above it: a cave's tiles are all GameTiles,
    // which the type tells without the cast's walk of the class tree.
    if (!tile) return nullptr;
    if (typeid(*tile) == typeid(GameTile)) return static_cast<const GameTile*>(tile);
    return dynamic_cast<const GameTile*>(tile);
}

void GameTile::GetTileData(eng::Vec3i position, eng::TileMap& map, eng::TileData& data) {
    const std::string& sprite = GetSprite(position, map);
    // GetSprite returns a reference to one of three members, so comparing addresses finds the case
    // even when two names have equal text; index 2 also serves no tile above and the error path.
    eng::SpriteName& name = _names[&sprite == &SpriteWhenVoidAbove ? 0 : &sprite == &SpriteWhenEarthAbove ? 1 : 2];
    if (name.str() != sprite) name = sprite;
    data.sprite = name;
    data.hasCollider = false;
    data.locked = true;
}

void GameTile::RefreshTile(eng::Vec3i position, eng::TileMap& map) {
    const eng::BoundsInt bounds = map.CellBounds();
    map.RefreshCell(position);
    const eng::Vec3i below{position.x, position.y - 1, position.z};
    // In the bottom row below.y is YMin() - 1, so nothing is refreshed there.
    if (below.y >= bounds.YMin()) map.RefreshCell(below);
    const eng::Vec3i above{position.x, position.y + 1, position.z};
    if (bounds.Contains(above.XY())) map.RefreshCell(above);
}

}  // namespace tg
