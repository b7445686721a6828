#pragma once
// The registry of a cave's entities and the fixed simulation step that lets them act in
// order: bottom row first, each row from right to left, the hero before everybody. Every
// entity spawned in the cave holds a slot of its table until its object is destroyed; the
// lists below keep handles to those slots, except the step order itself (see _order).
// A dormant entity (see Cave) holds no slot: it is an entry of the order and a grid mark only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Math.h"
#include "world/EntityFactory.h"
#include "world/EntityHandle.h"
#include "world/OrderEntry.h"
#include "world/StepOrder.h"

namespace eng {
class Transform;
}

namespace tg {

class Cave;
class Entity;
struct EntityTemplate;

class EntityRegistry {
public:
    explicit EntityRegistry(Cave& cave);
    ~EntityRegistry();
    EntityRegistry(const EntityRegistry&) = delete;
    EntityRegistry& operator=(const EntityRegistry&) = delete;

    // Builds an entity from the template under the cave's EntitiesRoot and places it; null
    // (logged) when the cell's slot holds any entity. It registers when it starts, before the
    // next step.
    Entity* SpawnEntity(const EntityTemplate& tmpl, eng::Vec2i cell);
    // A dormant entity of the template in an empty cell of a level being loaded, if its class
    // may lie dormant (any other is spawned whole): its place in the step order and its grid
    // slot, nothing more. SettleDormant then decides which stay dormant.
    void SpawnDormant(const EntityTemplate& tmpl, eng::Vec2i cell);
    // Once the level is loaded: the dormant entities whose first turn might do something are
    // woken (those that would move as the level stands are built, awake); the others stay
    // dormant, asleep.
    void SettleDormant();
    // Builds the dormant entity of that cell in its place in the step order, under the object id
    // kept for it, asleep as its first turn left it; its box takes part in this step's contacts
    // already. Null when the cell holds no dormant entity.
    Entity* BuildObject(eng::Vec2i cell) { return BuildObject(cell, false); }
    // The prototype of a kind of dormant entity (see Cave::DormantPrototypeAt); null if unknown.
    const Entity* DormantPrototype(uint32_t kind) const {
        return kind < _dormantKinds.size() ? _dormantKinds[kind].prototype.get() : nullptr;
    }
    // Whether the step order holds the dormant entity of that cell.
    bool HoldsDormantAt(eng::Vec2i cell) const { return !DormantEntryAt(cell).IsEmpty(); }
    // Makes an entity built elsewhere one of this cave's: it gets its slot and its cave.
    void Adopt(Entity& entity);
    // The entity's object is being destroyed: its slot goes, every handle to it turns null.
    void Forget(Entity& entity);
    // The cave goes first: the entities still holding a slot forget it.
    void DetachAll();
    // The rows of the cave's grid (the step order finds those directly).
    void SetGridRows(int32_t yMin, int32_t count);

    Entity* Get(EntityHandle h) const { return _slots.Get(h); }
    template <class T>
    T* Get(Handle<T> h) const {
        return h.Get(_slots);
    }

    // Called by every entity when it starts: joins the registry, in step order from the next step.
    void OnEntityStart(Entity& e);
    // Queues a removed entity for collection at the end of the step.
    void UnregisterEntity(Entity& e);
    // The entity changed cell: it is re-sorted in the next step.
    void QueueSort(const Entity& e);
    // The entity's cell changed (with or without a grid slot): its place is looked at when the
    // order is next checked.
    void NoteCellChanged(const Entity& e);
    // Bottom row first, each row from right to left: -1 when e1 acts first, 1 when e2, 0 if equal cells.
    static int CompareEntitiesByCoordinates(const Entity* e1, const Entity* e2);
    static int CompareCells(eng::Vec2i a, eng::Vec2i b);
    // Moves one entity to its place in the step order now, as the next step would.
    void SortEntity(Entity& e);
    // The step after the pause test: sound memory, first-step sort, re-sort, hero, everyone
    // else (after the first order), collection. The level timer is the level run's.
    void Step();
    // The hero received a direction from the player; the first call starts the cave.
    void OnHeroActed();
    // A sleeping entity was woken: it takes its next turn, in this step's pass when its place
    // comes after that of the entity acting now (as if every entity were walked in order).
    void OnEntityWoken(Entity& e);
    // The camera no longer shows the entity: one built from a dormant one and asleep may lie
    // down again.
    void NoteUnshown(Entity& e);
    // The same for the dormant entity of that cell, which stays dormant: its turn builds it
    // only if it is to move; otherwise it sleeps again as it lies.
    void WakeDormant(eng::Vec2i cell);
    // Entities that may act at their next turn (the others sleep), freed ones not counted.
    size_t AwakeCount() const;

    // The registry in step order (those registered since the last step at its end).
    std::vector<EntityHandle> SortedEntities() const;
    // The entity's place in the step order, dormant entries counted; -1 when not registered.
    int32_t ListIndex(const Entity& e) const;
    const std::vector<EntityHandle>& EntitiesToSort() const { return _entitiesToSort; }
    const std::vector<EntityHandle>& EntitiesGarbage() const { return _entitiesGarbage; }
    // Exits in order of registration (entities of kind EXIT).
    const std::vector<EntityHandle>& AllExits() const { return _allExits; }
    // The registered hero (an entity of kind HERO); null once it has been collected.
    Entity* HeroEntity() const { return _slots.Get(_hero); }
    EntityHandle HeroHandle() const { return _hero; }

    bool HasHeroActed() const { return _hasHeroActed; }
    bool DoneFirstUpdate() const { return _doneFirstUpdate; }
    bool IsPaused() const { return _isPaused; }
    void SetPaused(bool paused) { _isPaused = paused; }
    // Destroys every registered or waiting entity at once and forgets the hero, the exits and
    // the first-order and first-step flags (a level being destroyed).
    void ClearRegistry();

    // Read-only checks of the bookkeeping between steps (soak runs, tests): every entry holds
    // its slot and is filed where it says, every live started entity is in the registry, and
    // after the first step the registry is in step order but for the entities waiting to be
    // re-sorted and the removed ones waiting to be collected. Returns how many facts were
    // checked; the first broken one goes to problem (left alone when all hold).
    size_t CheckBookkeeping(std::string& problem) const;

private:
    void CollectGarbage();
    // joining: its place among those waiting to be filed, when known (-1: looked for).
    Entity* BuildObject(eng::Vec2i cell, bool awake, int32_t joining = -1);
    // The number of the template's kind of dormant entity; kNotDormant when its class may not
    // lie dormant.
    static constexpr uint32_t kNotDormant = UINT32_MAX;
    uint32_t DormantKind(const EntityTemplate& tmpl);
    eng::Vec2i CellOf(OrderEntry entry) const;
    // The entry of the dormant entity of that cell, filed or waiting; empty when none.
    OrderEntry DormantEntryAt(eng::Vec2i cell) const;
    // Its place among those waiting to be filed; -1 when not there.
    int32_t JoiningDormantAt(eng::Vec2i cell) const;
    bool IsRegistered(const Entity& e) const;
    // Takes the entity out of the order, or out of those waiting to join it.
    void Unfile(Entity& entity);
    // Takes the entity out of its row for filing again, when its cell is no longer the one it
    // is filed under.
    void TakeMover(Entity& e);
    // Files those taken out and those registered since the last step (the first step: every
    // entry of the level) where a stable sort of the order by cell would put them.
    void FileArrivals();
    // Every awake entity but the hero, in step order, including those woken on the way.
    void TakeTurns(const Entity* hero);
    // The entities built from dormant ones that have gone to sleep since lie dormant again when
    // nothing keeps them: not shown, not sounding, alone in their cell.
    void LayDownSettled();
    // Done, or not now (still sounding: asked again next step), or not until its next sleep
    // (or, when shown, until the camera no longer shows it).
    enum class LayDown { DONE, LATER, NEVER };
    LayDown TryLayDown(Entity& e);
    void Settle(Entity& e);

    Cave& _cave;
    EntitySlots _slots;
    // The parent of the objects built for dormant entities of a row: an object of its own under
    // the cave's EntitiesRoot, so that one going again leaves a row's worth of siblings, not a
    // big cave's (destroying a child looks for it among its parent's children).
    eng::Transform* RowRoot(int32_t y);
    int32_t _rowRootsYMin = 0;
    std::vector<eng::Transform*> _rowRoots;  // by grid row; made when first needed
    // The step order, dormant entities included. It is the one list that keeps pointers: the
    // registry is told of every entity's destruction (Forget) and empties its entry at once
    // (the cell it is filed under finds it), so an entry never points at a freed entity, and a
    // step walks its awake entries without a lookup per entity. Everywhere else, entities are
    // kept by handle.
    StepOrder _order;
    // Registered since the order was last filed, in the order they came: the first step files
    // the whole level from here, dormant entries first, as the load spawned them.
    std::vector<OrderEntry> _joining;
    size_t _joiningDormant = 0;                 // the load's dormant entries at its front, row by row from the bottom
    std::vector<StepOrder::Arrival> _arrivals;  // scratch of the re-sort
    // The kinds of dormant entity of this level: the template, and the entity it makes, which
    // the level run counts and the level text reads in their stead.
    struct DormantKindEntry {
        const EntityTemplate* tmpl;
        const EntityFactory::Class* cls;    // found once for every entity of the kind
        std::unique_ptr<Entity> prototype;  // null: the class may not lie dormant
        size_t untold = 0;                  // spawned, not yet told to the listener
        // The animations of its objects, made for the first one built.
        std::vector<SpriteAnimationRef> animations;
        bool animationsMade = false;
    };
    // Until the first order, a few of those each step: nothing moves yet, and the first order
    // would build them all at once.
    static constexpr size_t kBuildAheadPerStep = 128;
    void BuildAhead();
    // The dormant entities that rest on one that moves as the level stands, built ahead.
    std::vector<eng::Vec2i> _buildAhead;
    // Tells the listener of the dormant entities spawned since it was last told, kind by kind.
    void TellDormantRegistered();
    std::vector<DormantKindEntry> _dormantKinds;
    uint64_t _dormantIdBase = 0;  // the object id of the level's first dormant entity
    double _dormantSince = 0;     // the time it was loaded at
    int64_t _stepCount = 0;
    // Put in a slot since the step began, until the next one files them (removed ones too).
    std::vector<EntityHandle> _entitiesToSort;
    // Entities whose cell changed since the order was last filed.
    std::vector<EntityHandle> _orderCandidates;
    std::vector<EntityHandle> _entitiesGarbage;
    // Built from dormant entities and asleep since: they may lie dormant again.
    std::vector<EntityHandle> _settling;
    std::vector<EntityHandle> _allExits;
    EntityHandle _hero;
    bool _hasHeroActed = false;
    bool _doneFirstUpdate = false;
    bool _isPaused = false;
};

}  // namespace tg
