// The two layers of the cave and every question asked about a cell.
#include <algorithm>

#include "engine/Log.h"
#include "engine/TileMap.h"
#include "world/Entity.h"
#include "world/FallingEntity.h"
#include "world/GameController.h"
#include "world/GameTile.h"
#include "world/TilesAndEntities.h"

namespace tg {
namespace {

// What a cell without a tile reads as when no catalogue is wired (a bare test scene).
const GameTile& FallbackWall() {
    // Built once on first use and kept until the program ends, so the reference handed out by
    // GetTileAt stays valid.
    static const GameTile wall = [] {
        GameTile t;
        t.Type = TileType::WALL;
        return t;
    }();
    return wall;
}

}  // namespace

void GameController::CreateEntityGrid() {
    // Without a tile map the bounds are empty, so HasSlot refuses every cell and the grid queries
    // answer null.
    _gridBounds = _tileMap ? _tileMap->CellBounds() : eng::BoundsInt{};
    // Negative sizes become 0 before the cast; as size_t a -1 would turn into a huge count.
    const auto w = static_cast<size_t>(std::max(0, _gridBounds.size.x));
    const auto h = static_cast<size_t>(std::max(0, _gridBounds.size.y));
    // The old pointers are only forgotten here, the entities themselves are not destroyed.
    _entityGrid.assign(w * h, nullptr);
}

void GameController::DropEntityGrid() {
    // Bounds and slots go together: with the old bounds left in place HasSlot would accept cells
    // and the lookups would index an empty vector.
    _gridBounds = {};
    _entityGrid.clear();
}

eng::Vec2i GameController::ToArrayIndex(eng::Vec2i cell) const {
    // With the grid's lower-left corner at (-2, -3), cell (0, 0) becomes (2, 3). Nothing is
    // checked here, so ask HasSlot before indexing with the result.
    return {cell.x - _gridBounds.XMin(), cell.y - _gridBounds.YMin()};
}

bool GameController::HasSlot(eng::Vec2i cell) const {
    // 64-bit so the far corners of the cell range cannot overflow.
    const int64_t ix = static_cast<int64_t>(cell.x) - _gridBounds.XMin();
    const int64_t iy = static_cast<int64_t>(cell.y) - _gridBounds.YMin();
    // The upper ends are exclusive: a width of 10 accepts indices 0 to 9.
    return ix >= 0 && ix < _gridBounds.size.x && iy >= 0 && iy < _gridBounds.size.y;
}

eng::Vec3 GameController::CellToWorld(eng::Vec2i cell) const {
    // The map decides where a cell lies; without one, a cell is one world unit and its coordinates
    // are the position.
    if (_tileMap) return _tileMap->CellToWorld({cell.x, cell.y, 0});
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

const GameTile& GameController::GetTileAt(eng::Vec2i cell) const {
    if (_tileMap)
        if (const auto* tile = dynamic_cast<const GameTile*>(_tileMap->GetTile({cell.x, cell.y, 0}))) return *tile;
    // Reading as wall closes off the outside of the map: nothing can walk, roll or fall into a
    // cell that has no tile.
    return Refs ? Refs->WallTile : FallbackWall();
}

Entity* GameController::GetEntityAt(eng::Vec2i cell) const {
    if (!HasSlot(cell)) return nullptr;
    const eng::Vec2i i = ToArrayIndex(cell);
    // Row by row from the bottom: in a grid 10 wide, index (2, 3) is slot 3 * 10 + 2 = 32.
    return _entityGrid[static_cast<size_t>(i.y) * static_cast<size_t>(_gridBounds.size.x) + static_cast<size_t>(i.x)];
}

void GameController::SetEntityAt(eng::Vec2i cell, Entity* entity) {
    // Null is refused because emptying a slot goes through ClearEntityAt, which also wakes the
    // neighbours.
    if (!entity) {
        eng::Log::Error("setting null entity at " + cell.ToString());
        return;
    }
    if (!HasSlot(cell)) return;
    const eng::Vec2i i = ToArrayIndex(cell);
    _entityGrid[static_cast<size_t>(i.y) * static_cast<size_t>(_gridBounds.size.x) + static_cast<size_t>(i.x)] = entity;
    // A new cell means a new place in the acting order, so the entity is queued for re-sorting. A
    // cell outside the grid returns before this and queues nothing.
    _entitiesToSort.push_back(entity);
}

void GameController::ClearEntityAt(eng::Vec2i cell, const Entity* leaving) {
    if (!_tileMap || !HasSlot(cell)) return;
    const eng::Vec2i i = ToArrayIndex(cell);
    Entity*& slot =
        _entityGrid[static_cast<size_t>(i.y) * static_cast<size_t>(_gridBounds.size.x) + static_cast<size_t>(i.x)];
    // Another entity may have taken the slot already; clearing it without this test would make the
    // newcomer vanish from the grid.
    if (slot == leaving) slot = nullptr;
    WakeupEntitiesAround(cell);
}

void GameController::ClearSlot(eng::Vec2i cell) {
    if (!HasSlot(cell)) return;
    const eng::Vec2i i = ToArrayIndex(cell);
    _entityGrid[static_cast<size_t>(i.y) * static_cast<size_t>(_gridBounds.size.x) + static_cast<size_t>(i.x)] =
        nullptr;
}

bool GameController::IsLive(const Entity* e) { return e && !e->IsRemoved() && e->IsActiveAndEnabled(); }

bool GameController::IsCellFree(eng::Vec2i cell) const {
    // Looks at the slot alone. A box still reaching in from a neighbouring cell is noticed only by
    // IsCellFreeAndProbe.
    return !GetTileAt(cell).IsSolid() && !IsLive(GetEntityAt(cell));
}

bool GameController::IsCellFreeOrDiggable(eng::Vec2i cell) const {
    const GameTile& tile = GetTileAt(cell);
    return (tile.Type == TileType::VOID || tile.Type == TileType::EARTH) && !IsLive(GetEntityAt(cell));
}

bool GameController::IsCellSolid(eng::Vec2i cell) const { return GetTileAt(cell).IsSolid(); }

bool GameController::IsCellDiggable(eng::Vec2i cell) const { return GetTileAt(cell).IsDiggable(); }

eng::Rect GameController::ProbeSquare(eng::Vec2i cell) const {
    const eng::Vec3 w = CellToWorld(cell);
    // A cell at world (3, 2) gives a square from 2.505 to 3.405 across and 1.505 to 2.405 up. A
    // one-unit box centred in the cell to the left ends at 2.5 and so does not count.
    return {w.x - PROBE_OFFSET, w.y - PROBE_OFFSET, PROBE_SIDE, PROBE_SIDE};
}

Entity* GameController::ProbeEntity(const Entity* asker, eng::Vec2i cell) const {
    const eng::Rect square = ProbeSquare(cell);
    // An entity on the move may hold a neighbouring slot while its box overlaps this cell, so the
    // four side neighbours are visited too, but no diagonals. The first overlap wins, in the order
    // left, below, own, above, right.
    const eng::Vec2i visits[5] = {
        {cell.x - 1, cell.y}, {cell.x, cell.y - 1}, cell, {cell.x, cell.y + 1}, {cell.x + 1, cell.y}};
    for (const eng::Vec2i c : visits) {
        Entity* e = GetEntityAt(c);
        if (!e || e == asker || !IsLive(e)) continue;
        const eng::BoxTrigger* box = e->BoxCol();
        // An entity without an enabled box cannot be found by overlap, though it still counts when
        // its own slot is asked.
        if (!box || !box->enabled()) continue;
        if (box->WorldBounds().Overlaps(square)) return e;
    }
    return nullptr;
}

Entity* GameController::GetOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const {
    Entity* e = GetEntityAt(cell);
    // The slot's holder wins even if its box has not arrived yet. When the slot is empty, dead or
    // the asker's own, the probe decides.
    if (e != asker && IsLive(e)) return e;
    return ProbeEntity(asker, cell);
}

bool GameController::IsCellFreeAndProbe(const Entity* asker, eng::Vec2i cell) const {
    if (GetTileAt(cell).IsSolid()) return false;
    return GetOrProbeEntityAt(asker, cell) == nullptr;
}

bool GameController::IsCellFreeOrDiggableAndProbe(const Entity* asker, eng::Vec2i cell) const {
    const GameTile& tile = GetTileAt(cell);
    // Only a solid tile that cannot be dug blocks; any tile that is not solid passes as well.
    if (tile.IsSolid() && !tile.IsDiggable()) return false;
    return GetOrProbeEntityAt(asker, cell) == nullptr;
}

void GameController::DigAt(eng::Vec2i cell, bool animate) {
    if (!_tileMap || !Refs) return;
    eng::Tile* current = _tileMap->GetTile({cell.x, cell.y, 0});
    // Compared by address with the catalogue's VOID, the very tile placed below, so digging the
    // same cell twice neither wakes the neighbours nor plays the animation again.
    if (!current || current == &Refs->VoidTile) return;
    _tileMap->SetTile({cell.x, cell.y, 0}, &Refs->VoidTile);
    _tileMap->RefreshTile({cell.x, cell.y - 1, 0});
    WakeupEntitiesAround(cell);
    if (animate && DigTileAnimTemplate) DigTileAnimTemplate(CellToWorld(cell));
}

void GameController::WakeupEntitiesAround(eng::Vec2i cell) {
    for (const eng::Vec2i offset : WAKEUP_CELLS_DIR) {
        // Cells beyond the edge give null, so a cell on the border needs no special case.
        Entity* e = GetEntityAt(cell + offset);
        if (!e || e->IsRemoved()) continue;
        // Only the falling family sleeps. Waking just makes an entity look around on its next
        // turn; nothing moves during this call.
        if (auto* falling = dynamic_cast<FallingEntity*>(e)) falling->WakeUp();
    }
}

}  // namespace tg
