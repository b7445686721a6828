#include "engine/TileMap.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/GameObject.h"

namespace eng {

void Tile::RefreshTile(Vec3i position, TileMap& map) { map.RefreshCell(position); }

size_t TileMap::LookHash::operator()(const LookKey& k) const {
    size_t h = std::hash<const void*>()(k.sprite);
    for (uint32_t c : k.rgba) h = h * 1000003u ^ c;
    // Multiplying by 4 frees the two lowest bits for the two flags.
    return h * 4u + (k.hasCollider ? 2u : 0u) + (k.locked ? 1u : 0u);
}

// Names are interned, so the address stands for the text, and all empty names share one static
// string. Colours match only when equal bit for bit.
TileMap::LookKey TileMap::KeyOf(const TileData& data) {
    LookKey key{&data.sprite.str(), {}, data.hasCollider, data.locked};
    static_assert(sizeof(key.rgba) == sizeof(data.color));
    std::memcpy(key.rgba, &data.color, sizeof(key.rgba));
    return key;
}

void TileMap::StartLists() {
    if (!_lookList.empty()) return;
    _lookList.emplace_back();
    _lookNumbers.emplace(KeyOf(_lookList.front()), 0);
    _kinds.push_back(nullptr);
}

uint32_t TileMap::LookIndex(const TileData& data) {
    // Looked up before it is added: almost every cell's look is one the map has already, and an
    // emplace would build and free a node to find that out.
    const LookKey key = KeyOf(data);
    // A map's few looks mostly differ by their sprite: a small table by the sprite's address
    // answers almost every cell before the hash map is asked.
    RecentLook& recent = _recentLooks[(reinterpret_cast<uintptr_t>(key.sprite) >> 4) % _recentLooks.size()];
    if (recent.number != UINT32_MAX && recent.key == key) return recent.number;
    uint32_t number;
    if (auto it = _lookNumbers.find(key); it != _lookNumbers.end()) {
        number = it->second;
    } else {
        number = static_cast<uint32_t>(_lookList.size());
        _lookNumbers.emplace(key, number);
        _lookList.push_back(data);
    }
    recent = {key, number};
    return number;
}

uint32_t TileMap::KindIndex(Tile* tile) {
    if (!tile) return 0;
    if (_lastKind < _kinds.size() && _kinds[_lastKind] == tile) return _lastKind;
    // A map has a handful of kinds: a look along them beats hashing.
    for (size_t k = 1; k < _kinds.size(); ++k)
        if (_kinds[k] == tile) return _lastKind = static_cast<uint32_t>(k);
    _kinds.push_back(tile);
    return _lastKind = static_cast<uint32_t>(_kinds.size() - 1);
}

void TileMap::SetBounds(Vec2i origin, Vec2i size) {
    StartLists();
    const BoundsInt old = _bounds;
    std::vector<uint32_t> oldTiles = std::move(_tiles);
    std::vector<uint32_t> oldLooks = std::move(_looks);
    _bounds = {origin, {std::max(0, size.x), std::max(0, size.y)}};
    const size_t count = static_cast<size_t>(_bounds.size.x) * static_cast<size_t>(_bounds.size.y);
    _tiles.assign(count, 0);
    _looks.assign(count, 0);
    // Cells inside both the old and the new bounds keep their tile.
    for (int32_t y = old.YMin(); y < old.YMax(); ++y)
        for (int32_t x = old.XMin(); x < old.XMax(); ++x) {
            size_t to;
            // The index depends on origin and width, so it is worked out for both grids. When a
            // 4x4 grid moves its origin from (0,0) to (2,0), cell (3,1) goes from 7 to 5.
            if (!Index({x, y, 0}, to)) continue;
            const size_t from = static_cast<size_t>(y - old.YMin()) * static_cast<size_t>(old.size.x) +
                                static_cast<size_t>(x - old.XMin());
            _tiles[to] = oldTiles[from];
            _looks[to] = oldLooks[from];
        }
    // The full redraw covers whatever was queued.
    _dirty.clear();
    _fullRedraw = true;
    ++_revision;
}

void TileMap::ClearAllTiles() {
    std::fill(_tiles.begin(), _tiles.end(), 0);
    std::fill(_looks.begin(), _looks.end(), 0);
    _dirty.clear();
    _fullRedraw = true;
    ++_revision;
}

Tile* TileMap::GetTile(Vec3i position) const {
    size_t i;
    return Index(position, i) ? _kinds[_tiles[i]] : nullptr;
}

void TileMap::SetTile(Vec3i position, Tile* tile) {
    size_t i;
    if (!Index(position, i)) return;
    Tile* old = _kinds[_tiles[i]];
    // Stored before the hooks run, since they read the map and must see the new tile.
    _tiles[i] = KindIndex(tile);
    // The old tile may have shaped its neighbours' look, the new one may too.
    if (old && old != tile) old->RefreshTile(position, *this);
    if (tile)
        tile->RefreshTile(position, *this);
    else
        RefreshCell(position);
}

// The cell keeps its old look, and is not queued, until it is refreshed.
void TileMap::SetTileWithoutRefresh(Vec3i position, Tile* tile) {
    size_t i;
    if (Index(position, i)) _tiles[i] = KindIndex(tile);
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
    // The defaults are the look filed as 0, so a cell without a tile ends up there.
    TileData data;
    if (Tile* tile = _kinds[_tiles[i]]) tile->GetTileData(position, *this, data);
    _looks[i] = LookIndex(data);
    // z is fixed at 0 so that repeats of a cell compare equal in TakeDirtyCells.
    if (!_fullRedraw) _dirty.push_back({position.x, position.y, 0});
    ++_revision;
}

Vec3 TileMap::CellToWorld(Vec3i cell) const {
    const Vec3 local{static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
    return HasOwner() ? transform().TransformPoint(local) : local;
}

Vec3i TileMap::WorldToCell(Vec3 world) const {
    const Vec3 local = HasOwner() ? transform().InverseTransformPoint(world) : world;
    // A bare cast would cut towards zero and put -0.2 in cell 0; floor gives -1.
    return {static_cast<int32_t>(std::floor(local.x)), static_cast<int32_t>(std::floor(local.y)), 0};
}

const TileData* TileMap::CellData(Vec3i position) const {
    size_t i;
    return Index(position, i) ? &_lookList[_looks[i]] : nullptr;
}

// This also ends a pending full redraw, during which the list is empty, so FullRedrawPending must
// be read before the call.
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
