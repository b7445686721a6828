// The registry of live entities and the fixed simulation step that lets them act in order.
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "inhabitants/Diamond.h"
#include "presentation/OrthoCameraSmoothFollow.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/EntityTemplate.h"
#include "world/GameController.h"

namespace tg {

// Puts an entity into the grid but not into the registry, which it joins in OnEntityStart. An
// occupied cell is refused, so callers must expect null.
Entity* GameController::SpawnEntity(const EntityTemplate& tmpl, eng::Vec2i cell) {
    if (Entity* occupant = GetEntityAt(cell)) {
        eng::Log::Error("spawning entity " + tmpl.Name + " at cell " + cell.ToString() + " but it is occupied by '" +
                        occupant->name() + "'");
        return nullptr;
    }
    Entity* e = EntityFactory::Create(gameObject().GetScene(), tmpl, EntitiesRoot);
    if (!e) return nullptr;
    e->OnSpawned(cell);
    e->gameObject().SetName(tmpl.Name + " " + cell.ToString());
    return e;
}

void GameController::OnEntityStart(Entity* e) {
    if (!e || e->IsRemoved()) return;
    // ListIndex must match the entity's position in the list, since SortEntity finds it that way.
    // Appending ignores the order; the first FixedUpdate sorts the whole list.
    e->ListIndex = static_cast<int32_t>(_sortedEntities.size());
    _sortedEntities.push_back(e);
    if (e->Kind == EntityKind::HERO) {
        _hero = e;
        if (auto* follow = gameObject().GetScene().FindObjectOfType<OrthoCameraSmoothFollow>())
            follow->Track(&e->transform(), {0, 0});
    } else if (e->Kind == EntityKind::EXIT) {
        _allExits.push_back(e);
    } else if (auto* diamond = dynamic_cast<Diamond*>(e); diamond && diamond->IsRequiredToWinLevel) {
        // The requirement is the sum of diamond values, built up as they start, so it is complete
        // only once all have started.
        _diamondsToCollect += diamond->DiamondCollectValue;
        RefreshDiamondsCollectedText();
    }
}

// Only queues the entity, so pointers to it stay valid for the rest of the step. It must report
// IsRemoved by the time CollectGarbage runs, or the sorted list would keep a freed pointer.
void GameController::UnregisterEntity(Entity* e) { _entitiesGarbage.push_back(e); }

// Lower rows come first and, within a row, higher x: (5,1) goes before (2,1), and both before
// (9,2).
int GameController::CompareEntitiesByCoordinates(const Entity* e1, const Entity* e2) {
    const eng::Vec2i a = e1->Cell(), b = e2->Cell();
    if (a.y != b.y) return a.y < b.y ? -1 : 1;
    if (a.x != b.x) return a.x > b.x ? -1 : 1;
    return 0;
}

// Moves one entity to its place by swapping with neighbours, which is cheap after a move of one
// cell. It expects the rest of the list to be nearly in order.
void GameController::SortEntity(Entity* e) {
    const auto n = static_cast<int32_t>(_sortedEntities.size());
    int32_t i = e->ListIndex;
    // Not (yet) in the registry: it takes its place once it has started.
    if (i < 0 || i >= n || _sortedEntities[static_cast<size_t>(i)] != e) return;
    // Both indices are updated with each swap, and i follows the entity so the loops can go on
    // from its new place.
    auto swapWith = [&](int32_t j) {
        Entity* other = _sortedEntities[static_cast<size_t>(j)];
        _sortedEntities[static_cast<size_t>(j)] = e;
        _sortedEntities[static_cast<size_t>(i)] = other;
        other->ListIndex = i;
        e->ListIndex = j;
        i = j;
    };
    while (i >= 1 && CompareEntitiesByCoordinates(e, _sortedEntities[static_cast<size_t>(i - 1)]) == -1)
        swapWith(i - 1);
    while (i < n - 1 && CompareEntitiesByCoordinates(e, _sortedEntities[static_cast<size_t>(i + 1)]) == 1)
        swapWith(i + 1);
}

void GameController::FixedUpdate() {
    if (_isPaused) return;
    _lastSfxPlayed.reset();

    if (!_doneFirstUpdate) {
        _doneFirstUpdate = true;
        std::stable_sort(_sortedEntities.begin(), _sortedEntities.end(),
                         [](const Entity* a, const Entity* b) { return CompareEntitiesByCoordinates(a, b) < 0; });
        // Sorting moves the pointers only, so the indices have to be written anew.
        for (size_t i = 0; i < _sortedEntities.size(); ++i) _sortedEntities[i]->ListIndex = static_cast<int32_t>(i);
        _entitiesToSort.clear();
        // Covers levels that need no diamonds and runs that begin with enough kept ones, where no
        // pickup would trigger the check.
        CheckToOpenExits();
    }

    for (Entity* e : _entitiesToSort)
        if (!e->IsRemoved()) SortEntity(e);
    _entitiesToSort.clear();

    // The hero acts before the others wherever he stands in the order, and the pass below leaves
    // him out. If he first acts during this call, the others move in the same step.
    if (_hero && !_hero->IsRemoved()) _hero->UpdateEntity();

    if (_hasHeroActed) {
        // Entities start between steps, so nothing joins the registry during this pass.
        const size_t count = _sortedEntities.size();
        for (size_t i = 0; i < count; ++i) {
            Entity* e = _sortedEntities[i];
            // An entity may be removed by one that acted earlier in this pass. It is still in
            // memory, so testing it here is valid.
            if (e != _hero && !e->IsRemoved()) e->UpdateEntity();
        }
    }

    // Comes before the timer so that a removed hero is already cleared from _hero.
    CollectGarbage();
    UpdateLevelTimer();
}

void GameController::CollectGarbage() {
    if (_entitiesGarbage.empty()) return;
    // One compaction keeps the order the one-by-one removals would give, in linear time.
    std::erase_if(_sortedEntities, [](const Entity* e) { return e->IsRemoved(); });
    for (size_t i = 0; i < _sortedEntities.size(); ++i) _sortedEntities[i]->ListIndex = static_cast<int32_t>(i);
    // Removed entities that moved this step wait here; they are skipped, then freed.
    std::erase_if(_entitiesToSort, [](const Entity* e) { return e->IsRemoved(); });
    for (Entity* e : _entitiesGarbage) {
        if (e == _hero) _hero = nullptr;
        std::erase(_allExits, e);
        // The grid must never point at a freed entity, even one put back by hand.
        if (HasSlot(e->Cell()) && GetEntityAt(e->Cell()) == e) ClearSlot(e->Cell());
        // Freed last, after the lists, the hero pointer and the grid have let go of it.
        eng::GameObject::Destroy(&e->gameObject());
    }
    _entitiesGarbage.clear();
}

void GameController::OnHeroActed() {
    // Lets the start event out once per level; ClearRegistry resets the flag.
    if (_hasHeroActed) return;
    _hasHeroActed = true;
    if (AnalyticsEvent) AnalyticsEvent("e_p_start_level");
}

void GameController::ClearRegistry() {
    auto destroy = [](Entity* e) {
        // An entity can be in both lists, so the second pass must skip what the first has
        // destroyed.
        if (e->HasOwner() && !e->gameObject().IsDestroyed()) eng::GameObject::Destroy(&e->gameObject());
    };
    for (Entity* e : _sortedEntities) destroy(e);
    for (Entity* e : _entitiesGarbage) destroy(e);
    _sortedEntities.clear();
    _entitiesToSort.clear();
    _entitiesGarbage.clear();
    _allExits.clear();
    _hero = nullptr;
    _hasHeroActed = false;
    _doneFirstUpdate = false;
    _diamondsToCollect = 0;
}

}  // namespace tg
