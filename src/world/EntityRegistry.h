#pragma once
// The registry of a cave's entities and the fixed simulation step that lets them act in
// order: bottom row first, each row from right to left, the hero before everybody. Every
// entity spawned in the cave holds a slot of its table until its object is destroyed; the
// lists below keep handles to those slots, except the registry itself (see _sortedEntities).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Math.h"
#include "world/EntityHandle.h"

namespace tg {

class Cave;
class Entity;
struct EntityTemplate;

class EntityRegistry {
public:
    explicit EntityRegistry(Cave& cave) : _cave(cave) {}
    EntityRegistry(const EntityRegistry&) = delete;
    EntityRegistry& operator=(const EntityRegistry&) = delete;

    // Builds an entity from the template under the cave's EntitiesRoot and places it; null
    // (logged) when the cell's slot holds any entity. It registers when it starts, before the
    // next step.
    Entity* SpawnEntity(const EntityTemplate& tmpl, eng::Vec2i cell);
    // Makes an entity built elsewhere one of this cave's: it gets its slot and its cave.
    void Adopt(Entity& entity);
    // The entity's object is being destroyed: its slot goes, every handle to it turns null.
    void Forget(Entity& entity);
    // The cave goes first: the entities still holding a slot forget it.
    void DetachAll();

    Entity* Get(EntityHandle h) const { return _slots.Get(h); }
    template <class T>
    T* Get(Handle<T> h) const {
        return h.Get(_slots);
    }

    // Called by every entity when it starts: joins the end of the registry (sorted next step).
    void OnEntityStart(Entity& e);
    // Queues a removed entity for collection at the end of the step.
    void UnregisterEntity(Entity& e);
    // The entity changed cell: it is re-sorted in the next step.
    void QueueSort(const Entity& e);
    // Bottom row first, each row from right to left: -1 when e1 acts first, 1 when e2, 0 if equal cells.
    static int CompareEntitiesByCoordinates(const Entity* e1, const Entity* e2);
    // Moves one entity to its place in the otherwise sorted registry by adjacent swaps.
    void SortEntity(Entity& e);
    // The step after the pause test: sound memory, first-step sort, re-sort, hero, everyone
    // else (after the first order), collection. The level timer is the level run's.
    void Step();
    // The hero received a direction from the player; the first call starts the cave.
    void OnHeroActed();

    // The registry in step order.
    std::vector<EntityHandle> SortedEntities() const;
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
    // its slot and its place (ListIndex), every live started entity is in the registry, and
    // after the first step the registry is in step order but for the entities waiting to be
    // re-sorted and the removed ones waiting to be collected. Returns how many facts were
    // checked; the first broken one goes to problem (left alone when all hold).
    size_t CheckBookkeeping(std::string& problem) const;

private:
    void CollectGarbage();
    void Reindex();
    // Every entry that is not removed comes no later than the next one.
    bool IsInStepOrder() const;
    // A stable sort of the whole registry, the freed entries dropped.
    void RestoreStepOrder();

    Cave& _cave;
    EntitySlots _slots;
    // The registry itself. It is the one list that keeps pointers: the registry is told of
    // every entity's destruction (Forget) and nulls its entry at once (its ListIndex finds
    // it), so an entry never points at a freed entity, and the step walks it without a
    // lookup per entity. Everywhere else, entities are kept by handle.
    std::vector<Entity*> _sortedEntities;
    std::vector<EntityHandle> _entitiesToSort;
    std::vector<EntityHandle> _entitiesGarbage;
    std::vector<EntityHandle> _allExits;
    EntityHandle _hero;
    bool _hasHeroActed = false;
    bool _doneFirstUpdate = false;
    bool _isPaused = false;
};

}  // namespace tg
