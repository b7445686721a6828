#pragma once
// The cave of one level: the tile map and the entity grid over it, and every question the
// inhabitants ask about a cell. It owns its registry (the live entities and the simulation
// step) and its effects (sounds, explosions). Entities reach it through their base, set when
// they are spawned; the play screen owns one and tests build their own.
// A big cave is mostly boulders and diamonds at rest that nothing will touch for a long while:
// those that nothing can move where the level put them lie dormant, built (as objects, with
// their boxes and pictures) only when something asks for them to act on them, when their own
// turn moves them, or when the camera shows them; the rules that only read a cell read a
// dormant one without building it. Until then they cost a grid mark and a place in the step
// order, and every rule sees them as if they had always been built. One that moved and came to
// rest lies dormant again after a quiet turn.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "world/CaveEffects.h"
#include "world/EntityHandle.h"
#include "world/EntityRegistry.h"
#include "world/GridSlot.h"

namespace eng {
class Scene;
class TileMap;
class Transform;
}  // namespace eng

namespace tg {

class AnimationLibrary;
class Entity;
class GameTile;
class TilesAndEntities;

// What the cave tells the level run around it; every call is optional.
class CaveListener {
public:
    virtual ~CaveListener() = default;
    // An entity joined the registry (it has just started).
    virtual void OnEntityRegistered(Entity& /*entity*/) {}
    // count dormant entities of one kind joined as the level loaded, told together once they
    // all have: the kind's prototype stands for them (its class and settings, in no cave).
    virtual void OnDormantRegistered(Entity& prototype, size_t count) {
        for (size_t i = 0; i < count; ++i) OnEntityRegistered(prototype);
    }
    // The first step of the level, right after the registry was sorted.
    virtual void OnFirstStep() {}
    // The player gave the hero its first order.
    virtual void OnFirstOrder() {}
};

class Cave {
public:
    // Upper-left, up, upper-right, left, right: the neighbours whose falling or rolling may
    // depend on a cell being empty.
    static constexpr std::array<eng::Vec2i, 5> WAKEUP_CELLS_DIR{{{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}}};
    // Lower-left corner offset and side of the square a probe looks for entity boxes in.
    static constexpr float PROBE_OFFSET = 0.495f;
    static constexpr float PROBE_SIDE = 0.9f;

    Cave();
    // Entities that outlive the cave forget it.
    ~Cave();
    Cave(const Cave&) = delete;
    Cave& operator=(const Cave&) = delete;

    // --- settings ---
    TilesAndEntities* Refs = nullptr;        // the catalogue
    eng::Transform* EntitiesRoot = nullptr;  // parent of every entity
    // Plays the one-shot dig animation at a world position; empty: no animation.
    std::function<void(eng::Vec3 world)> DigTileAnimTemplate;
    // Where entities and effects find their animations; null: pictures without animation.
    AnimationLibrary* Animations = nullptr;
    CaveListener* Listener = nullptr;
    std::string LogName = "cave";  // how its errors begin (the play screen: its object's name)
    // The scene entities and effects are created in.
    void SetScene(eng::Scene* scene) { _scene = scene; }
    eng::Scene* GetScene() const { return _scene; }

    EntityRegistry& Registry() { return _registry; }
    const EntityRegistry& Registry() const { return _registry; }
    CaveEffects& Effects() { return _effects; }
    const CaveEffects& Effects() const { return _effects; }

    // --- the two layers ---
    void SetTileMap(eng::TileMap* map) {
        _tileMap = map;
        _tileKinds.clear();
    }
    eng::TileMap* GetTileMap() const { return _tileMap; }
    // A fresh, empty entity grid of the tile map's cell bounds (none without a tile map).
    void CreateEntityGrid();
    void DropEntityGrid();
    eng::BoundsInt GridBounds() const { return _gridBounds; }
    // (x - xMin, y - yMin); HasSlot tells whether it falls inside the grid.
    eng::Vec2i ToArrayIndex(eng::Vec2i cell) const {
        return {cell.x - _gridBounds.XMin(), cell.y - _gridBounds.YMin()};
    }
    bool HasSlot(eng::Vec2i cell) const {
        // 64-bit so the far corners of the cell range cannot overflow.
        const int64_t ix = static_cast<int64_t>(cell.x) - _gridBounds.XMin();
        const int64_t iy = static_cast<int64_t>(cell.y) - _gridBounds.YMin();
        return ix >= 0 && ix < _gridBounds.size.x && iy >= 0 && iy < _gridBounds.size.y;
    }

    // --- cell queries ---
    eng::Vec3 CellToWorld(eng::Vec2i cell) const;
    // The cell's tile; the catalogue's wall for a cell without one (and outside the map).
    const GameTile& GetTileAt(eng::Vec2i cell) const;
    // The slot's entity, removed or inactive ones included; null without a slot. A dormant one
    // is built first: whoever asks may do anything with it in this step (it may lie dormant
    // again later, as a new object: keep no pointer, and a handle only of what keeps it built).
    Entity* GetEntityAt(eng::Vec2i cell) const;
    // The slot's entity as it stands: null for a dormant one, which is not built.
    Entity* PeekEntityAt(eng::Vec2i cell) const {
        return HasSlot(cell) ? _registry.Get(_entityGrid[SlotIndex(cell)].Handle()) : nullptr;
    }
    // The slot's entity as the rules read it, building nothing: a dormant one reads as its
    // kind's prototype (its class and settings, at rest; not its cell), others as they stand.
    const Entity* ReadEntityAt(eng::Vec2i cell) const {
        if (!HasSlot(cell)) return nullptr;
        const GridSlot slot = _entityGrid[SlotIndex(cell)];
        return slot.IsDormant() ? _registry.DormantPrototype(slot.DormantState().kind) : _registry.Get(slot.Handle());
    }
    void SetEntityAt(eng::Vec2i cell, Entity* entity);
    // Puts the entity in the cell's slot without queueing it for sorting (a dormant one being
    // built in its place).
    void SetSlot(eng::Vec2i cell, const Entity& entity);

    // --- dormant entities (boulders and diamonds that nothing has moved since the load) ---
    // Their slot holds the registry's number for their kind and whether they were woken.
    bool IsDormantAt(eng::Vec2i cell) const { return HasSlot(cell) && _entityGrid[SlotIndex(cell)].IsDormant(); }
    // Only for a cell where IsDormantAt.
    DormantSlot DormantAt(eng::Vec2i cell) const { return _entityGrid[SlotIndex(cell)].DormantState(); }
    void SetDormantAt(eng::Vec2i cell, DormantSlot slot) {
        if (HasSlot(cell)) _entityGrid[SlotIndex(cell)] = GridSlot::Dormant(slot);
    }
    // The entity of that kind as the template makes it, in no cave: what a dormant entity reads
    // as (its token, its class and settings). Null where no dormant entity lies.
    const Entity* DormantPrototypeAt(eng::Vec2i cell) const {
        if (!HasSlot(cell)) return nullptr;
        const GridSlot slot = _entityGrid[SlotIndex(cell)];
        return slot.IsDormant() ? _registry.DormantPrototype(slot.DormantState().kind) : nullptr;
    }
    // Builds the objects of the dormant entities in the cells that a world rectangle touches,
    // and one cell around (what the camera is about to show).
    void BuildObjectsIn(const eng::Rect& world);
    // Whether the cell is among those BuildObjectsIn last built: an entity shown there stays
    // built, as the camera would not build it again while the view stays.
    bool IsShown(eng::Vec2i cell) const { return _builtView.Contains(cell); }
    // Empties the slot if it still holds leaving, then wakes the neighbours either way.
    void ClearEntityAt(eng::Vec2i cell, const Entity* leaving);
    // Empties a slot without waking anybody (a collected entity must not linger in the grid).
    void ClearSlot(eng::Vec2i cell);
    bool IsCellFree(eng::Vec2i cell) const;
    bool IsCellFreeOrDiggable(eng::Vec2i cell) const;
    bool IsCellSolid(eng::Vec2i cell) const;
    bool IsCellDiggable(eng::Vec2i cell) const;
    // A live entity other than asker whose box overlaps the cell's probe square.
    Entity* ProbeEntity(const Entity* asker, eng::Vec2i cell) const;
    // ProbeEntity for a rule that only reads what it finds: builds nothing (see ReadEntityAt).
    const Entity* ReadProbeEntity(const Entity* asker, eng::Vec2i cell) const;
    Entity* GetOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const;
    // GetOrProbeEntityAt for a rule that only reads what it finds: builds nothing (see
    // ReadEntityAt). A resting box reaches no other cell, so a dormant one is found in its own.
    const Entity* ReadOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const;
    bool IsCellFreeAndProbe(const Entity* asker, eng::Vec2i cell) const;
    bool IsCellFreeOrDiggableAndProbe(const Entity* asker, eng::Vec2i cell) const;
    // Turns the cell into VOID (whatever it held), refreshes the cell below, wakes the
    // neighbours, and plays the dig animation when asked. No tile or VOID: nothing.
    void DigAt(eng::Vec2i cell, bool animate);
    // Turns a destructible wall into VOID, refreshes the cell below, wakes the neighbours and
    // shows the wall's effect when asked. Any other tile: nothing.
    void ExplodeTileAt(eng::Vec2i cell, bool playExplosionFx);
    void WakeupEntitiesAround(eng::Vec2i cell);

    // Present, not removed, enabled and active.
    static bool IsLive(const Entity* e);
    // Read-only check between steps (soak runs, tests): the entity of every grid slot is
    // registered at that cell and not removed. Returns how many slots were checked; the first
    // broken fact goes to problem (left alone when all hold).
    size_t CheckGrid(std::string& problem) const;
    // The probe square of a cell, in world units.
    eng::Rect ProbeSquare(eng::Vec2i cell) const;

private:
    // The camera's view changes to view (empty: none).
    void LeaveView(const eng::BoundsInt& view);
    size_t SlotIndex(eng::Vec2i cell) const {
        const eng::Vec2i i = ToArrayIndex(cell);
        return static_cast<size_t>(i.y) * static_cast<size_t>(_gridBounds.size.x) + static_cast<size_t>(i.x);
    }

    // The probe, building a dormant entity it finds or reading it as its kind's prototype.
    const Entity* Probe(const Entity* asker, eng::Vec2i cell, bool build) const;
    // The tile map's kinds of tile as the cave's tiles, by the map's number (null: none, or not
    // a cave tile), typed once per kind so that a cell query casts nothing.
    void TypeTileKinds() const;

    eng::Scene* _scene = nullptr;
    eng::TileMap* _tileMap = nullptr;
    mutable std::vector<const GameTile*> _tileKinds;
    eng::BoundsInt _gridBounds{};
    std::vector<GridSlot> _entityGrid;  // row-major, _gridBounds.size.x per row
    eng::BoundsInt _builtView{};        // the cells BuildObjectsIn last went over
    EntityRegistry _registry;
    CaveEffects _effects;
};

}  // namespace tg
