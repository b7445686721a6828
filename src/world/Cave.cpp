// The two layers of the cave and every question asked about a cell.
#include "world/Cave.h"

#include <algorithm>
#include <cmath>

#include "engine/BoxTrigger.h"
#include "engine/Log.h"
#include "engine/TileMap.h"
#include "world/Entity.h"
#include "world/FallingEntity.h"
#include "world/GameTile.h"
#include "world/TilesAndEntities.h"

namespace tg {
namespace {

// What a cell without a tile reads as when no catalogue is wired (a bare test scene).
const GameTile& FallbackWall() {
    // Made once, on first use, and kept until the program ends, so the reference GetTileAt hands
    // out stays valid.
    static const GameTile wall = [] {
        GameTile t;
        t.Type = TileType::WALL;
        return t;
    }();
    return wall;
}

}  // namespace

// Both members keep working on this very cave, so it has to stay at one address; the header
// deletes copying.
Cave::Cave() : _registry(*this), _effects(*this) {}

Cave::~Cave() { _registry.DetachAll(); }

// Takes the bounds as they are now: if the map's bounds change later, the grid follows only when
// this is called again. Slots start empty, so entities must be put in afterwards.
void Cave::CreateEntityGrid() {
    // Forgetting the view matters: otherwise BuildObjectsIn could meet the same view as before,
    // return early and leave the new grid's dormant entities unbuilt.
    _builtView = {};
    _gridBounds = _tileMap ? _tileMap->CellBounds() : eng::BoundsInt{};
    // Clamped before the cast, since a negative size would become an enormous unsigned one.
    const auto w = static_cast<size_t>(std::max(0, _gridBounds.size.x));
    const auto h = static_cast<size_t>(std::max(0, _gridBounds.size.y));
    _entityGrid.assign(w * h, GridSlot{});
    _registry.SetGridRows(_gridBounds.YMin(), _gridBounds.size.y);
}

// With empty bounds HasSlot is false for every cell, so entity lookups give null and slot writes
// do nothing. Tile queries go on working, as they ask the tile map.
void Cave::DropEntityGrid() {
    _gridBounds = {};
    _builtView = {};
    _entityGrid.clear();
    _registry.SetGridRows(0, 0);
}

Entity* Cave::GetEntityAt(eng::Vec2i cell) const {
    if (!HasSlot(cell)) return nullptr;
    const GridSlot slot = _entityGrid[SlotIndex(cell)];
    // Building it changes nothing the cave answers: the entity is what it was, only built.
    if (slot.IsDormant()) return const_cast<EntityRegistry&>(_registry).BuildObject(cell);
    // A handle whose entity has been freed gives null here, so a stale slot reads as empty.
    return _registry.Get(slot.Handle());
}

void Cave::SetSlot(eng::Vec2i cell, const Entity& entity) {
    if (HasSlot(cell)) _entityGrid[SlotIndex(cell)] = GridSlot(entity.Handle());
}

// Turns the rectangle into a range of cells, clamps it to the grid, then builds what is dormant
// there. With the origin at 0, a rectangle from 2.3 to 5.6 gives low cell 2 - 1 = 1 and high cell
// 6 + 1 = 7. The range is 64-bit so that widening and clamping cannot overflow.
void Cave::BuildObjectsIn(const eng::Rect& world) {
    const eng::Vec3 origin = CellToWorld({0, 0});
    auto lowCell = [](float v) { return static_cast<int64_t>(std::floor(v)) - 1; };
    auto highCell = [](float v) { return static_cast<int64_t>(std::ceil(v)) + 1; };
    const int64_t x0 = std::max<int64_t>(lowCell(world.x - origin.x), _gridBounds.XMin());
    const int64_t y0 = std::max<int64_t>(lowCell(world.y - origin.y), _gridBounds.YMin());
    const int64_t x1 = std::min<int64_t>(highCell(world.XMax() - origin.x), _gridBounds.XMax() - 1);
    const int64_t y1 = std::min<int64_t>(highCell(world.YMax() - origin.y), _gridBounds.YMax() - 1);
    if (x0 > x1 || y0 > y1) {
        LeaveView({});  // it shows no cell
        return;
    }
    // x1 and y1 are the last cells included, while the bounds end one past them, hence the + 1:
    // cells 1 to 7 make a size of 7.
    const eng::BoundsInt view{{static_cast<int32_t>(x0), static_cast<int32_t>(y0)},
                              {static_cast<int32_t>(x1 - x0 + 1), static_cast<int32_t>(y1 - y0 + 1)}};
    // The same cells need no second look: what they show was built when they came into view.
    if (view.min == _builtView.min && view.size == _builtView.size) return;
    // Comes before the building, so IsShown already answers for the new view while the objects are
    // made.
    LeaveView(view);
    // GetEntityAt is called for its side effect of building; cells built earlier cost only a
    // lookup.
    for (int32_t y = view.YMin(); y < view.YMax(); ++y)
        for (int32_t x = view.XMin(); x < view.XMax(); ++x) GetEntityAt({x, y});
}

void Cave::LeaveView(const eng::BoundsInt& view) {
    // What the old view kept built and the new one does not show may lie down again.
    const eng::BoundsInt old = _builtView;
    // Replaced before the loop, so that IsShown no longer counts the cells left behind when the
    // registry is told of them.
    _builtView = view;
    // Going from columns 1 to 7 to columns 2 to 8 reports only column 1. The peek keeps this pass
    // from building dormant entities just as they go out of sight.
    for (int32_t y = old.YMin(); y < old.YMax(); ++y)
        for (int32_t x = old.XMin(); x < old.XMax(); ++x)
            if (!view.Contains({x, y}))
                if (Entity* e = PeekEntityAt({x, y})) _registry.NoteUnshown(*e);
}

eng::Vec3 Cave::CellToWorld(eng::Vec2i cell) const {
    if (_tileMap) return _tileMap->CellToWorld({cell.x, cell.y, 0});
    return {static_cast<float>(cell.x), static_cast<float>(cell.y), 0};
}

// Carries on where the last call stopped, so each kind is cast once. A kind that is no cave tile
// is stored as null to keep the numbers aligned with the map's. Needs a tile map, and SetTileMap
// must clear the list because the numbers belong to one map.
void Cave::TypeTileKinds() const {
    for (size_t k = _tileKinds.size(); k < _tileMap->KindCount(); ++k)
        _tileKinds.push_back(GameTile::Of(_tileMap->KindTile(static_cast<uint32_t>(k))));
}

const GameTile& Cave::GetTileAt(eng::Vec2i cell) const {
    if (_tileMap) {
        const uint32_t kind = _tileMap->KindAt({cell.x, cell.y, 0});
        // A number past the list may be a kind added since the last typing. The size is tested
        // again afterwards, as the number can still lie outside.
        if (kind >= _tileKinds.size()) TypeTileKinds();
        if (kind < _tileKinds.size() && _tileKinds[kind]) return *_tileKinds[kind];
    }
    return Refs ? Refs->WallTile : FallbackWall();
}

// Null is logged and changes nothing; a cell outside the grid is ignored silently. The entity's
// former slot is not touched here, so whoever moves it has to clear that one, as ClearEntityAt
// does.
void Cave::SetEntityAt(eng::Vec2i cell, Entity* entity) {
    if (!entity) {
        eng::Log::Error("setting null entity at " + cell.ToString());
        return;
    }
    if (!HasSlot(cell)) return;
    // The entity it replaces loses its slot, as it would have had it been built all along.
    if (IsDormantAt(cell)) GetEntityAt(cell);
    _entityGrid[SlotIndex(cell)] = GridSlot(entity->Handle());
    _registry.QueueSort(*entity);
}

void Cave::ClearEntityAt(eng::Vec2i cell, const Entity* leaving) {
    if (!_tileMap || !HasSlot(cell)) return;
    GridSlot& slot = _entityGrid[SlotIndex(cell)];
    // Another entity may have taken the slot already; comparing handles keeps it from being wiped.
    // Emptying comes before the wake-up so that the neighbours find the cell vacated.
    if (leaving && slot == GridSlot(leaving->Handle())) slot = {};
    WakeupEntitiesAround(cell);
}

void Cave::ClearSlot(eng::Vec2i cell) {
    if (HasSlot(cell)) _entityGrid[SlotIndex(cell)] = {};
}

bool Cave::IsLive(const Entity* e) { return e && !e->IsRemoved() && e->IsActiveAndEnabled(); }

// Counts every slot that is not empty, even after a problem has been found, but describes only the
// first one.
size_t Cave::CheckGrid(std::string& problem) const {
    size_t checked = 0;
    bool found = false;
    for (int32_t y = _gridBounds.YMin(); y < _gridBounds.YMax(); ++y)
        for (int32_t x = _gridBounds.XMin(); x < _gridBounds.XMax(); ++x) {
            const GridSlot slot = _entityGrid[SlotIndex({x, y})];
            if (slot.IsEmpty()) continue;
            ++checked;
            const eng::Vec2i cell{x, y};
            if (slot.IsDormant()) {
                if (!found && !_registry.HoldsDormantAt(cell)) {
                    found = true;
                    problem = "grid slot " + cell.ToString() + " holds a dormant entity the step order does not hold";
                }
                continue;
            }
            const Entity* e = _registry.Get(slot.Handle());
            if (!e || found) continue;  // a freed entity's slot reads as empty
            const std::string at = "grid slot " + cell.ToString() + " holds '" + e->name() + "'";
            // Assumed broken until the last branch takes it back; a new check therefore belongs
            // before that branch.
            found = true;
            if (e->Cell() != cell)
                problem = at + ", registered at " + e->Cell().ToString();
            else if (e->IsRemoved())
                problem = at + ", removed";
            else if (!e->LifecycleFlags().started)
                problem = at + ", which has not joined the registry";
            else
                found = false;
        }
    return checked;
}

// A dormant entity is live: it is answered for without being built.
bool Cave::IsCellFree(eng::Vec2i cell) const {
    // The order matters: the dormant test comes before GetEntityAt, which would otherwise build
    // the object merely to learn that the cell is taken.
    return !GetTileAt(cell).IsSolid() && !IsDormantAt(cell) && !IsLive(GetEntityAt(cell));
}

bool Cave::IsCellFreeOrDiggable(eng::Vec2i cell) const {
    const GameTile& tile = GetTileAt(cell);
    return (tile.Type == TileType::VOID || tile.Type == TileType::EARTH) && !IsDormantAt(cell) &&
           !IsLive(GetEntityAt(cell));
}

bool Cave::IsCellSolid(eng::Vec2i cell) const { return GetTileAt(cell).IsSolid(); }

bool Cave::IsCellDiggable(eng::Vec2i cell) const { return GetTileAt(cell).IsDiggable(); }

eng::Rect Cave::ProbeSquare(eng::Vec2i cell) const {
    const eng::Vec3 w = CellToWorld(cell);
    // For a cell at world (4, 2) the square runs from 3.505 to 4.405 and from 1.505 to 2.405,
    // staying inside the cell so that boxes resting next door do not touch it.
    return {w.x - PROBE_OFFSET, w.y - PROBE_OFFSET, PROBE_SIDE, PROBE_SIDE};
}

Entity* Cave::ProbeEntity(const Entity* asker, eng::Vec2i cell) const {
    // Building what it finds, it finds only the registry's entities, none of them const.
    return const_cast<Entity*>(Probe(asker, cell, true));
}

const Entity* Cave::ReadProbeEntity(const Entity* asker, eng::Vec2i cell) const { return Probe(asker, cell, false); }

// Looks at the cell and its four side neighbours, because an entity registered next door may reach
// in with its box while moving. The first match wins, so the visiting order (left, below, own,
// above, right) decides between several. Diagonal neighbours are not searched.
const Entity* Cave::Probe(const Entity* asker, eng::Vec2i cell, bool build) const {
    static constexpr eng::Vec2i kVisits[5] = {{-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}};
    // 64-bit so the far corners of the cell range cannot overflow.
    const int64_t ix = static_cast<int64_t>(cell.x) - _gridBounds.XMin();
    const int64_t iy = static_cast<int64_t>(cell.y) - _gridBounds.YMin();
    const int64_t w = _gridBounds.size.x, h = _gridBounds.size.y;
    eng::Rect square{};
    bool haveSquare = false;
    for (const eng::Vec2i d : kVisits) {
        const int64_t x = ix + d.x, y = iy + d.y;
        // Tested for each visit and not once for the cell: a cell just outside the grid can still
        // be reached by an entity in the border cell beside it.
        if (x < 0 || x >= w || y < 0 || y >= h) continue;
        const GridSlot slot = _entityGrid[static_cast<size_t>(y * w + x)];
        if (slot.IsEmpty()) continue;
        const bool own = d.x == 0 && d.y == 0;
        if (slot.IsDormant()) {
            // A dormant entity rests in its own cell, and a resting box reaches no other cell's
            // square: only the cell's own one needs building, and its box covers the square.
            if (!own) continue;
            if (!build) return ReadEntityAt(cell);
        }
        // Only the cell's own dormant entity gets this far, and only when building is allowed, so
        // passing cell is right here; neighbours come from their handles.
        Entity* e = slot.IsDormant() ? GetEntityAt(cell) : _registry.Get(slot.Handle());
        if (!e || e == asker) continue;
        const eng::BoxTrigger* box = e->BoxCol();
        if (!box || !box->enabled()) continue;
        if (!haveSquare) {
            square = ProbeSquare(cell);
            haveSquare = true;
        }
        // The bounds first: most boxes met rest in their own cells, away from the square.
        if (box->Bounds().Overlaps(square) && IsLive(e)) return e;
    }
    return nullptr;
}

// The slot answers first. If it is empty, or holds the asker itself or something no longer live,
// the probe looks for a box reaching in from around.
Entity* Cave::GetOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const {
    Entity* e = GetEntityAt(cell);
    if (e != asker && IsLive(e)) return e;
    return ProbeEntity(asker, cell);
}

const Entity* Cave::ReadOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const {
    if (IsDormantAt(cell)) return ReadEntityAt(cell);
    const Entity* e = PeekEntityAt(cell);
    if (e != asker && IsLive(e)) return e;
    return ReadProbeEntity(asker, cell);
}

bool Cave::IsCellFreeAndProbe(const Entity* asker, eng::Vec2i cell) const {
    // A solid tile settles the answer before the entity lookup, which could build a dormant
    // object.
    if (GetTileAt(cell).IsSolid()) return false;
    return GetOrProbeEntityAt(asker, cell) == nullptr;
}

bool Cave::IsCellFreeOrDiggableAndProbe(const Entity* asker, eng::Vec2i cell) const {
    const GameTile& tile = GetTileAt(cell);
    if (tile.IsSolid() && !tile.IsDiggable()) return false;
    return GetOrProbeEntityAt(asker, cell) == nullptr;
}

void Cave::DigAt(eng::Vec2i cell, bool animate) {
    if (!_tileMap || !Refs) return;
    eng::Tile* current = _tileMap->GetTile({cell.x, cell.y, 0});
    // A cell that is already void returns before the wake-up, so digging it again disturbs nobody.
    if (!current || current == &Refs->VoidTile) return;
    _tileMap->SetTile({cell.x, cell.y, 0}, &Refs->VoidTile);
    _tileMap->RefreshTile({cell.x, cell.y - 1, 0});
    // Only after the tile has changed, so that what is woken finds the cell open.
    WakeupEntitiesAround(cell);
    if (animate && DigTileAnimTemplate) DigTileAnimTemplate(CellToWorld(cell));
}

void Cave::ExplodeTileAt(eng::Vec2i cell, bool playExplosionFx) {
    if (!_tileMap || !Refs) return;
    // The cast gives null both for a cell without a tile and for a tile that is not the cave's,
    // and either leaves the cell alone.
    auto* tile = dynamic_cast<GameTile*>(_tileMap->GetTile({cell.x, cell.y, 0}));
    if (!tile || !tile->IsDestructible()) return;
    _tileMap->SetTile({cell.x, cell.y, 0}, &Refs->VoidTile);
    _tileMap->RefreshTile({cell.x, cell.y - 1, 0});
    WakeupEntitiesAround(cell);
    // tile was fetched before the swap, so the effect and tint are those of the destroyed wall and
    // not of the void now in its place.
    if (playExplosionFx && !tile->ExplosionFx.empty())
        _effects.PlayExplosion(tile->ExplosionFx, cell, tile->ExplosionTint);
}

void Cave::WakeupEntitiesAround(eng::Vec2i cell) {
    const int64_t ix = static_cast<int64_t>(cell.x) - _gridBounds.XMin();
    const int64_t iy = static_cast<int64_t>(cell.y) - _gridBounds.YMin();
    const int64_t w = _gridBounds.size.x, h = _gridBounds.size.y;
    // For cell (5, 3) this visits (4, 4), (5, 4), (6, 4), (4, 3) and (6, 3). Nothing below is
    // woken, since room above gives it nowhere to fall.
    for (const eng::Vec2i offset : WAKEUP_CELLS_DIR) {
        const int64_t x = ix + offset.x, y = iy + offset.y;
        if (x < 0 || x >= w || y < 0 || y >= h) continue;
        const GridSlot slot = _entityGrid[static_cast<size_t>(y * w + x)];
        if (slot.IsEmpty()) continue;
        const eng::Vec2i at = cell + offset;
        // A dormant one is woken as it lies: its turn builds it if it is to move.
        if (slot.IsDormant()) {
            _registry.WakeDormant(at);
            continue;
        }
        Entity* e = _registry.Get(slot.Handle());
        if (!e || e->IsRemoved()) continue;
        // Entities that are not of the falling kind are passed over.
        if (FallingEntity* falling = FallingEntity::Of(e)) falling->WakeUp();
    }
}

}  // namespace tg
