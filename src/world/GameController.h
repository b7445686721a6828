#pragma once
// The play screen's controller: holds the cave (tile map + entity grid) and answers every
// question the inhabitants ask about a cell. One per play screen, reached through It().
// Code is split by topic: GameControllerGrid.cpp (cells and grid queries), more to come.
#include <array>
#include <functional>
#include <vector>

#include "engine/BoxTrigger.h"
#include "engine/Component.h"
#include "engine/Math.h"

namespace eng {
class TileMap;
class Transform;
}  // namespace eng

namespace tg {

class Entity;
class GameTile;
class TilesAndEntities;

class GameController : public eng::Component {
public:
    // Upper-left, up, upper-right, left, right: the neighbours whose falling or rolling may
    // depend on a cell being empty.
    static constexpr std::array<eng::Vec2i, 5> WAKEUP_CELLS_DIR{
        {{-1, 1}, {0, 1}, {1, 1}, {-1, 0}, {1, 0}}};
    // Lower-left corner offset and side of the square a probe looks for entity boxes in.
    static constexpr float PROBE_OFFSET = 0.495f;
    static constexpr float PROBE_SIDE = 0.9f;

    // --- settings of the play screen ---
    TilesAndEntities* Refs = nullptr;
    eng::Transform* EntitiesRoot = nullptr;
    // Plays the one-shot dig animation at a world position; empty: no animation.
    std::function<void(eng::Vec3 world)> DigTileAnimTemplate;

    static GameController* It();

    void Awake() override;
    void OnDestroy() override;
    ~GameController() override;

    // --- the two layers ---
    void SetTileMap(eng::TileMap* map) { _tileMap = map; }
    eng::TileMap* GetTileMap() const { return _tileMap; }
    // A fresh, empty entity grid of the tile map's cell bounds (none without a tile map).
    void CreateEntityGrid();
    void DropEntityGrid();
    eng::BoundsInt GridBounds() const { return _gridBounds; }
    // (x - xMin, y - yMin); HasSlot tells whether it falls inside the grid.
    eng::Vec2i ToArrayIndex(eng::Vec2i cell) const;
    bool HasSlot(eng::Vec2i cell) const;

    // --- cell queries ---
    eng::Vec3 CellToWorld(eng::Vec2i cell) const;
    // The cell's tile; the catalogue's wall for a cell without one (and outside the map).
    const GameTile& GetTileAt(eng::Vec2i cell) const;
    // The slot's entity, removed or inactive ones included; null without a slot.
    Entity* GetEntityAt(eng::Vec2i cell) const;
    void SetEntityAt(eng::Vec2i cell, Entity* entity);
    // Empties the slot if it still holds leaving, then wakes the neighbours either way.
    void ClearEntityAt(eng::Vec2i cell, const Entity* leaving);
    bool IsCellFree(eng::Vec2i cell) const;
    bool IsCellFreeOrDiggable(eng::Vec2i cell) const;
    bool IsCellSolid(eng::Vec2i cell) const;
    bool IsCellDiggable(eng::Vec2i cell) const;
    // A live entity other than asker whose box overlaps the cell's probe square.
    Entity* ProbeEntity(const Entity* asker, eng::Vec2i cell) const;
    Entity* GetOrProbeEntityAt(const Entity* asker, eng::Vec2i cell) const;
    bool IsCellFreeAndProbe(const Entity* asker, eng::Vec2i cell) const;
    bool IsCellFreeOrDiggableAndProbe(const Entity* asker, eng::Vec2i cell) const;
    // Turns the cell into VOID (whatever it held), refreshes the cell below, wakes the
    // neighbours, and plays the dig animation when asked. No tile or VOID: nothing.
    void DigAt(eng::Vec2i cell, bool animate);
    void WakeupEntitiesAround(eng::Vec2i cell);

    // Present, not removed, enabled and active.
    static bool IsLive(const Entity* e);
    // The probe square of a cell, in world units.
    eng::Rect ProbeSquare(eng::Vec2i cell) const;

    // --- registry (the full step comes with the entity registry) ---
    // Queues a removed entity for collection at the end of the step.
    void UnregisterEntity(Entity* e);
    const std::vector<Entity*>& EntitiesToSort() const { return _entitiesToSort; }
    const std::vector<Entity*>& EntitiesGarbage() const { return _entitiesGarbage; }

private:
    static GameController* _it;

    eng::TileMap* _tileMap = nullptr;
    eng::BoundsInt _gridBounds{};
    std::vector<Entity*> _entityGrid;  // row-major, _gridBounds.size.x per row

    std::vector<Entity*> _entitiesToSort;
    std::vector<Entity*> _entitiesGarbage;
};

}  // namespace tg
