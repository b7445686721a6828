#include "engine/TileMap.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"

namespace eng {

void Tile::RefreshTile(Vec3i position, TileMap& map) { map.RefreshCell(position); }

bool TileMap::Index(Vec3i position, size_t& index) const {
    const Vec2i c = position.XY();
    if (!_bounds.Contains(c)) return false;
    index = static_cast<size_t>(c.y - _bounds.min.y) * static_cast<size_t>(_bounds.size.x) +
            static_cast<size_t>(c.x - _bounds.min.x);
    return true;
}

void TileMap::SetBounds(Vec2i origin, Vec2i size) {
    const BoundsInt old = _bounds;
    std::vector<Tile*> oldTiles = std::move(_tiles);
    std::vector<TileData> oldData = std::move(_data);
    _bounds = {origin, {std::max(0, size.x), std::max(0, size.y)}};
    const size_t count = static_cast<size_t>(_bounds.size.x) * static_cast<size_t>(_bounds.size.y);
    _tiles.assign(count, nullptr);
    _data.assign(count, TileData{});
    // Cells inside both the old and the new bounds keep their tile.
    for (int32_t y = old.YMin(); y < old.YMax(); ++y)
        for (int32_t x = old.XMin(); x < old.XMax(); ++x) {
            size_t to;
            if (!Index({x, y, 0}, to)) continue;
            const size_t from = static_cast<size_t>(y - old.YMin()) * static_cast<size_t>(old.size.x) +
                                static_cast<size_t>(x - old.XMin());
            _tiles[to] = oldTiles[from];
            _data[to] = oldData[from];
        }
    _dirty.clear();
    _fullRedraw = true;
    ++_revision;
}

void TileMap::ClearAllTiles() {
    std::fill(_tiles.begin(), _tiles.end(), nullptr);
    std::fill(_data.begin(), _data.end(), TileData{});
    _dirty.clear();
    _fullRedraw = true;
    ++_revision;
}

Tile* TileMap::GetTile(Vec3i position) const {
    size_t i;
    return Index(position, i) ? _tiles[i] : nullptr;
}

void TileMap::SetTile(Vec3i position, Tile* tile) {
    size_t i;
    if (!Index(position, i)) return;
    Tile* old = _tiles[i];
    _tiles[i] = tile;
    // The old tile may have shaped its neighbours' look, the new one may too.
    if (old && old != tile) old->RefreshTile(position, *this);
    if (tile)
        tile->RefreshTile(position, *this);
    else
        RefreshCell(position);
}

void TileMap::SetTileWithoutRefresh(Vec3i position, Tile* tile) {
    size_t i;
    if (Index(position, i)) _tiles[i] = tile;
}

void TileMap::RefreshTile(Vec3i position) {
    if (Tile* tile = GetTile(position))
        tile->RefreshTile(position, *this);
    else
        RefreshCell(position);
}

void TileMap::RefreshCell(Vec3i position) {
    size_t i;
    if (!Index(position, i)) return;
    TileData data;
    if (Tile* tile = _tiles[i]) tile->GetTileData(position, *this, data);
    _data[i] = data;
    if (!_fullRedraw) _dirty.push_back({position.x, position.y, 0});
    ++_revision;
}

Vec3 TileMap::CellToWorld(Vec3i cell) const {
    const Vec3 local{static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
    return HasOwner() ? transform().TransformPoint(local) : local;
}

Vec3i TileMap::WorldToCell(Vec3 world) const {
    const Vec3 local = HasOwner() ? transform().InverseTransformPoint(world) : world;
    return {static_cast<int32_t>(std::floor(local.x)), static_cast<int32_t>(std::floor(local.y)), 0};
}

const TileData* TileMap::CellData(Vec3i position) const {
    size_t i;
    return Index(position, i) ? &_data[i] : nullptr;
}

std::vector<Vec3i> TileMap::TakeDirtyCells() {
    std::vector<Vec3i> out;
    out.swap(_dirty);
    // Refreshing neighbours asks for the same cell several times; the renderer needs it once.
    std::sort(out.begin(), out.end(), [](Vec3i a, Vec3i b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    _fullRedraw = false;
    return out;
}

}  // namespace eng
