#pragma once
// A rectangular grid of tile assets. Each tile chooses its own sprite for its cell, and may
// refresh neighbours when asked to refresh (a tile's look can depend on the tile above it).
#include <array>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/EnabledList.h"
#include "engine/Math.h"
#include "engine/SpriteName.h"

namespace eng {

class TileMap;

struct TileData {
    SpriteName sprite;  // a pointer a cell: a map holds a million
    Color color = Color::White();
    bool hasCollider = false;
    bool locked = true;  // the map never overrides the tile's colour or transform
};

class Tile {
public:
    virtual ~Tile() = default;
    // Fills the look of this tile at position.
    virtual void GetTileData(Vec3i position, TileMap& map, TileData& data) = 0;
    // Asked when the cell must be redrawn; the default refreshes only that cell.
    virtual void RefreshTile(Vec3i position, TileMap& map);
};

class TileMap : public Component {
public:
    int sortingOrder = -100;

    // Cell bounds: origin and size; SetTile outside grows nothing (ignored).
    void SetBounds(Vec2i origin, Vec2i size);
    BoundsInt CellBounds() const { return _bounds; }
    Vec2i Origin() const { return _bounds.min; }
    Vec2i Size() const { return _bounds.size; }
    void ClearAllTiles();

    Tile* GetTile(Vec3i position) const;
    // The number of the cell's tile among the map's kinds of tile (0: none, and outside the
    // map), and the tile of each number: a caller that wants its own kind of tile keeps a table
    // by number instead of casting the tile of every cell it asks about. Numbers never change.
    uint32_t KindAt(Vec3i position) const {
        size_t i;
        return Index(position, i) ? _tiles[i] : 0;
    }
    Tile* KindTile(uint32_t kind) const { return kind < _kinds.size() ? _kinds[kind] : nullptr; }
    size_t KindCount() const { return _kinds.size(); }
    bool HasTile(Vec3i position) const { return GetTile(position) != nullptr; }
    // Sets the tile and refreshes the cell through the tile's hook (and the old tile's).
    void SetTile(Vec3i position, Tile* tile);
    // Sets the tile and nothing else: for a map filled whole, then refreshed cell by cell.
    void SetTileWithoutRefresh(Vec3i position, Tile* tile);
    // Asks the tile at position to refresh (it may refresh neighbours through RefreshCell).
    void RefreshTile(Vec3i position);
    // Recomputes the look of exactly this cell and marks it for redrawing.
    void RefreshCell(Vec3i position);

    // Cell centres sit on integer world coordinates relative to the map's transform.
    Vec3 CellToWorld(Vec3i cell) const;
    Vec3i WorldToCell(Vec3 world) const;  // floor of the local position

    // What the renderer draws for a cell (empty sprite: nothing).
    const TileData* CellData(Vec3i position) const;
    // Cells whose look changed since the last call (the renderer redraws only those).
    std::vector<Vec3i> TakeDirtyCells();
    bool FullRedrawPending() const { return _fullRedraw; }
    uint64_t Revision() const { return _revision; }

    // Listed while enabled and active (EnabledList<TileMap>): what the renderer draws.
    void OnEnable() override { EnabledList<TileMap>::Add(this, _enabledSlot); }
    void OnDisable() override { EnabledList<TileMap>::Remove(_enabledSlot); }
    ~TileMap() override { EnabledList<TileMap>::Remove(_enabledSlot); }

private:
    friend class EnabledList<TileMap>;
    uint32_t _enabledSlot = UINT32_MAX;
    bool Index(Vec3i position, size_t& index) const {
        const Vec2i c = position.XY();
        if (!_bounds.Contains(c)) return false;
        index = static_cast<size_t>(c.y - _bounds.min.y) * static_cast<size_t>(_bounds.size.x) +
                static_cast<size_t>(c.x - _bounds.min.x);
        return true;
    }
    // The number of that look among the distinct looks so far; 0 is the empty cell's.
    uint32_t LookIndex(const TileData& data);
    uint32_t KindIndex(Tile* tile);
    // The empty cell's tile and look, numbered 0; from the first SetBounds on, as every cell
    // is then numbered.
    void StartLists();

    BoundsInt _bounds{};
    // A map has a handful of tile kinds and of looks, and up to millions of cells: each cell
    // keeps the numbers of its tile and of its look, 8 bytes instead of 40.
    std::vector<uint32_t> _tiles;    // index into _kinds
    std::vector<uint32_t> _looks;    // index into _lookList
    std::vector<Tile*> _kinds;       // [0] is null
    std::deque<TileData> _lookList;  // [0] is the empty cell's; a deque keeps CellData's pointers valid
    struct LookKey {
        const std::string* sprite;
        uint32_t rgba[4];
        bool hasCollider, locked;
        bool operator==(const LookKey& o) const {
            return sprite == o.sprite && hasCollider == o.hasCollider && locked == o.locked &&
                   std::memcmp(rgba, o.rgba, sizeof rgba) == 0;
        }
    };
    struct LookHash {
        size_t operator()(const LookKey& k) const;
    };
    static LookKey KeyOf(const TileData& data);
    std::unordered_map<LookKey, uint32_t, LookHash> _lookNumbers;
    struct RecentLook {
        LookKey key{};
        uint32_t number = UINT32_MAX;  // none yet
    };
    std::array<RecentLook, 32> _recentLooks{};
    uint32_t _lastKind = 0;
    std::vector<Vec3i> _dirty;
    bool _fullRedraw = true;
    uint64_t _revision = 0;
};

}  // namespace eng
