// The registry of live entities and the fixed simulation step that lets them act in order.
#include "world/EntityRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/AnimatorBase.h"
#include "world/Cave.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/EntityTemplate.h"
#include "world/FallingEntity.h"

namespace tg {

Entity* EntityRegistry::SpawnEntity(const EntityTemplate& tmpl, eng::Vec2i cell) {
    if (Entity* occupant = _cave.GetEntityAt(cell)) {
        eng::Log::Error("spawning entity " + tmpl.Name + " at cell " + cell.ToString() + " but it is occupied by '" +
                        occupant->name() + "'");
        return nullptr;
    }
    eng::Scene* scene = _cave.GetScene();
    if (!scene) return nullptr;
    Entity* e = EntityFactory::Create(*scene, tmpl, _cave.EntitiesRoot, _cave.Animations);
    if (!e) return nullptr;
    Adopt(*e);
    e->OnSpawned(cell);
    e->gameObject().SetName(tmpl.Name + " " + cell.ToString());
    return e;
}

EntityRegistry::EntityRegistry(Cave& cave) : _cave(cave) {}

EntityRegistry::~EntityRegistry() = default;

uint32_t EntityRegistry::DormantKind(const EntityTemplate& tmpl) {
    for (size_t k = 0; k < _dormantKinds.size(); ++k)
        if (_dormantKinds[k].tmpl == &tmpl) return _dormantKinds[k].prototype ? static_cast<uint32_t>(k) : kNotDormant;
    const EntityFactory::Class* cls = EntityFactory::Find(tmpl.Class);
    std::unique_ptr<Entity> prototype = cls ? EntityFactory::CreateDormant(*cls, tmpl) : nullptr;
    if (prototype && !prototype->MayLieDormant()) prototype.reset();
    const bool dormant = prototype != nullptr;
    _dormantKinds.push_back({&tmpl, cls, std::move(prototype)});
    return dormant ? static_cast<uint32_t>(_dormantKinds.size() - 1) : kNotDormant;
}

const Entity* EntityRegistry::DormantPrototype(uint32_t kind) const {
    return kind < _dormantKinds.size() ? _dormantKinds[kind].prototype.get() : nullptr;
}

void EntityRegistry::SpawnDormant(const EntityTemplate& tmpl, eng::Vec2i cell) {
    const eng::Vec2i offset = _cave.ToArrayIndex(cell);
    const bool fits = _cave.HasSlot(cell) && offset.x <= OrderEntry::kMaxCellOffset &&
                      offset.y <= OrderEntry::kMaxCellOffset && !_cave.IsDormantAt(cell) && !_cave.PeekEntityAt(cell);
    const uint32_t kind = fits && !_doneFirstUpdate && _cave.GetScene() ? DormantKind(tmpl) : kNotDormant;
    if (kind == kNotDormant) {
        SpawnEntity(tmpl, cell);
        return;
    }
    // The id its object would have had if built now, so that it keeps its place in creation
    // order (contacts are delivered in that order).
    const uint64_t id = eng::Scene::NextObjectId();
    if (_dormantIdBase == 0) {
        _dormantIdBase = id;
        _dormantSince = eng::Time::time;
    }
    const auto place = static_cast<uint32_t>(_sortedEntities.size());
    _sortedEntities.push_back(OrderEntry::Dormant(offset, id - _dormantIdBase));
    _cave.SetDormantAt(cell, {place, kind});
    // Registered as its start would, but neither listed awake nor queued for sorting: the
    // first step sorts the whole registry, and SettleDormant builds those that act.
    if (_cave.Listener) _cave.Listener->OnEntityRegistered(*_dormantKinds[kind].prototype);
}

void EntityRegistry::SettleDormant() {
    for (size_t i = 0; i < _sortedEntities.size(); ++i) {
        const OrderEntry entry = _sortedEntities[i];
        if (!entry.IsDormant()) continue;
        const eng::Vec2i cell = CellOf(entry);
        if (!FallingEntity::RestsWhereLoaded(_cave, cell)) BuildObject(cell, true);
    }
}

bool EntityRegistry::HoldsDormantAt(uint32_t place, eng::Vec2i cell) const {
    return place < _sortedEntities.size() && _sortedEntities[place].IsDormant() &&
           CellOf(_sortedEntities[place]) == cell;
}

Entity* EntityRegistry::BuildObject(eng::Vec2i cell, bool awake) {
    if (!_cave.IsDormantAt(cell)) return nullptr;
    const DormantSlot slot = _cave.DormantAt(cell);
    eng::Scene* scene = _cave.GetScene();
    const Entity* prototype = DormantPrototype(slot.kind);
    if (!scene || !prototype || !HoldsDormantAt(slot.place, cell)) {
        // A slot the registry no longer knows (it was cleared by hand): nobody lies there.
        _cave.ClearSlot(cell);
        return nullptr;
    }
    const DormantKindEntry& kind = _dormantKinds[slot.kind];
    const EntityTemplate& tmpl = *kind.tmpl;
    const uint64_t objectId = _dormantIdBase + _sortedEntities[slot.place].IdOffset();
    std::unique_ptr<Entity> made = EntityFactory::CreateDormant(*kind.cls, tmpl);
    Entity* e = made.get();
    Adopt(*e);
    e->_cell = cell;
    e->ListIndex = static_cast<int32_t>(slot.place);
    _sortedEntities[slot.place] = OrderEntry(e);
    _cave.SetSlot(cell, *e);
    if (!awake) {
        e->Sleep();
        e->RestAsLoaded();
    }
    EntityFactory::BuildAround(*kind.cls, *scene, objectId, tmpl, _cave.EntitiesRoot, _cave.Animations,
                               std::move(made));
    e->gameObject().SetName(tmpl.Name + " " + cell.ToString());
    e->transform().SetPosition(_cave.CellToWorld(cell));
    // Its box must be among the resting boxes for this step's contacts, as it always was.
    scene->StartNow(e->gameObject());
    // Its picture joins the others of the level, whose animations run since the load.
    if (auto* animator = e->gameObject().GetComponent<AnimatorBase>())
        if (const SpriteAnimation* anim = animator->CurrentAnim(); anim && anim->IsLooping && anim->Duration() > 0)
            animator->Advance(static_cast<float>(std::fmod(eng::Time::time - _dormantSince, anim->Duration())));
    if (awake) ListAwake(*e);
    return e;
}

eng::Vec2i EntityRegistry::CellOf(OrderEntry entry) const {
    if (const Entity* e = entry.entity()) return e->Cell();
    const eng::Vec2i offset = entry.CellOffset();
    const eng::BoundsInt grid = _cave.GridBounds();
    return {grid.XMin() + offset.x, grid.YMin() + offset.y};
}

bool EntityRegistry::IsRemoved(OrderEntry entry) {
    const Entity* e = entry.entity();
    return e && e->IsRemoved();
}

void EntityRegistry::SetPlace(OrderEntry entry, int32_t place) {
    if (Entity* e = entry.entity()) {
        e->ListIndex = place;
    } else if (entry.IsDormant()) {
        const eng::Vec2i cell = CellOf(entry);
        _cave.SetDormantAt(cell, {static_cast<uint32_t>(place), _cave.DormantAt(cell).kind});
    }
}

void EntityRegistry::Adopt(Entity& entity) {
    if (!entity.Handle().IsNull()) return;
    entity.AttachToCave(&_cave, _slots.Add(&entity));
}

bool EntityRegistry::IsRegistered(const Entity& e) const {
    const auto i = static_cast<size_t>(e.ListIndex);
    return e.ListIndex >= 0 && i < _sortedEntities.size() && _sortedEntities[i].entity() == &e;
}

void EntityRegistry::Forget(Entity& entity) {
    if (IsRegistered(entity)) _sortedEntities[static_cast<size_t>(entity.ListIndex)] = {};
    if (entity._turns.awakeSlot != UINT32_MAX) {
        _awake[entity._turns.awakeSlot] = nullptr;
        entity._turns.awakeSlot = UINT32_MAX;
    }
    _slots.Free(entity.Handle());
    entity.AttachToCave(nullptr, {});
}

void EntityRegistry::DetachAll() {
    std::vector<Entity*> all;
    _slots.ForEach([&](Entity& e) { all.push_back(&e); });
    for (Entity* e : all) Forget(*e);
}

void EntityRegistry::QueueSort(const Entity& e) { _entitiesToSort.push_back(e.Handle()); }

void EntityRegistry::NoteCellChanged(const Entity& e) { _orderCandidates.push_back(e.Handle()); }

void EntityRegistry::OnEntityStart(Entity& e) {
    // A dormant entity was registered at the load; its object's start changes nothing.
    if (e.IsRemoved() || IsRegistered(e)) return;
    e.ListIndex = static_cast<int32_t>(_sortedEntities.size());
    _sortedEntities.push_back(OrderEntry(&e));
    _orderCandidates.push_back(e.Handle());
    if (e.IsAwake()) ListAwake(e);
    if (e.Kind == EntityKind::HERO)
        _hero = e.Handle();
    else if (e.Kind == EntityKind::EXIT)
        _allExits.push_back(e.Handle());
    if (_cave.Listener) _cave.Listener->OnEntityRegistered(e);
}

void EntityRegistry::UnregisterEntity(Entity& e) { _entitiesGarbage.push_back(e.Handle()); }

int EntityRegistry::CompareEntitiesByCoordinates(const Entity* e1, const Entity* e2) {
    return CompareCells(e1->Cell(), e2->Cell());
}

int EntityRegistry::CompareCells(eng::Vec2i a, eng::Vec2i b) {
    if (a.y != b.y) return a.y < b.y ? -1 : 1;
    if (a.x != b.x) return a.x > b.x ? -1 : 1;
    return 0;
}

void EntityRegistry::SortEntity(Entity& e) {
    const auto n = static_cast<int32_t>(_sortedEntities.size());
    int32_t i = e.ListIndex;
    // Not (yet) in the registry: it takes its place once it has started.
    if (i < 0 || i >= n || _sortedEntities[static_cast<size_t>(i)].entity() != &e) return;
    // A neighbour freed outside the collection is gone from the order: nobody passes it.
    auto compareWith = [&](int32_t j) {
        const OrderEntry other = _sortedEntities[static_cast<size_t>(j)];
        return other.IsEmpty() ? 0 : CompareCells(e.Cell(), CellOf(other));
    };
    auto swapWith = [&](int32_t j) {
        std::swap(_sortedEntities[static_cast<size_t>(i)], _sortedEntities[static_cast<size_t>(j)]);
        SetPlace(_sortedEntities[static_cast<size_t>(i)], i);
        e.ListIndex = j;
        i = j;
    };
    while (i >= 1 && compareWith(i - 1) == -1) swapWith(i - 1);
    while (i < n - 1 && compareWith(i + 1) == 1) swapWith(i + 1);
}

void EntityRegistry::Step() {
    _cave.Effects().ForgetLastSfx();

    if (!_doneFirstUpdate) {
        _doneFirstUpdate = true;
        RestoreStepOrder();
        _entitiesToSort.clear();
        _orderCandidates.clear();
        if (_cave.Listener) _cave.Listener->OnFirstStep();
    }

    for (EntityHandle h : _entitiesToSort)
        if (Entity* e = _slots.Get(h); e && !e->IsRemoved()) SortEntity(*e);
    // Each re-sort above takes the others to be in place: two neighbours that moved in the
    // same step can stop each other short (the first halts beside the second, which then
    // moves on). Then the order is put right, keeping equal cells as they stand.
    if (!_entitiesToSort.empty()) KeepStepOrder();
    _entitiesToSort.clear();

    Entity* hero = _slots.Get(_hero);
    if (hero && !hero->IsRemoved()) hero->UpdateEntity();

    if (_hasHeroActed) TakeTurns(hero);

    CollectGarbage();
}

void EntityRegistry::ListAwake(Entity& e) {
    if (e._turns.awakeSlot != UINT32_MAX) return;
    e._turns.awakeSlot = static_cast<uint32_t>(_awake.size());
    _awake.push_back(&e);
}

void EntityRegistry::OnEntityWoken(Entity& e) {
    // Not registered yet: it joins awake when it starts.
    if (!IsRegistered(e)) return;
    ListAwake(e);
    if (_passAt >= 0 && e.ListIndex > _passAt) {
        _lateTurns.push_back({e.ListIndex, e.Handle()});
        std::push_heap(_lateTurns.begin(), _lateTurns.end(),
                       [](const LateTurn& a, const LateTurn& b) { return a.listIndex > b.listIndex; });
    }
}

size_t EntityRegistry::AwakeCount() const {
    return static_cast<size_t>(std::count_if(_awake.begin(), _awake.end(),
                                             [](const Entity* e) { return e && e->IsAwake() && !e->IsRemoved(); }));
}

void EntityRegistry::PrepareTurns() {
    size_t kept = 0;
    for (Entity* e : _awake) {
        if (!e) continue;
        if (!e->IsAwake() || e->IsRemoved()) {
            e->_turns.awakeSlot = UINT32_MAX;
            continue;
        }
        _awake[kept++] = e;
    }
    _awake.resize(kept);
    std::sort(_awake.begin(), _awake.end(),
              [](const Entity* a, const Entity* b) { return a->ListIndex < b->ListIndex; });
    for (size_t i = 0; i < _awake.size(); ++i) _awake[i]->_turns.awakeSlot = static_cast<uint32_t>(i);
}

void EntityRegistry::TakeTurns(const Entity* hero) {
    ++_stepCount;
    PrepareTurns();
    // Entities start between steps, so nothing joins the registry during this pass; those
    // woken on the way join the list's end and, when still ahead, the late turns.
    const size_t count = _awake.size();
    size_t next = 0;
    _lateTurns.clear();
    auto later = [](const LateTurn& a, const LateTurn& b) { return a.listIndex > b.listIndex; };
    for (;;) {
        while (next < count && !_awake[next]) ++next;
        Entity* e = nullptr;
        if (next < count && (_lateTurns.empty() || _awake[next]->ListIndex < _lateTurns.front().listIndex)) {
            e = _awake[next++];
        } else if (!_lateTurns.empty()) {
            std::pop_heap(_lateTurns.begin(), _lateTurns.end(), later);
            const LateTurn turn = _lateTurns.back();
            _lateTurns.pop_back();
            e = _slots.Get(turn.handle);
            if (!e || e->ListIndex != turn.listIndex) continue;
        } else {
            break;
        }
        _passAt = e->ListIndex;
        // One turn a step each; a sleeping entity's turn would do nothing.
        if (e == hero || e->IsRemoved() || !e->IsAwake() || e->_turns.lastTurn == _stepCount) continue;
        e->_turns.lastTurn = _stepCount;
        e->UpdateEntity();
    }
    _passAt = -1;
}

void EntityRegistry::CollectGarbage() {
    if (_entitiesGarbage.empty()) return;
    auto gone = [](const Entity* e) { return !e || e->IsRemoved(); };
    // Every removed entity of the registry is in the garbage: their entries are nulled through
    // their places, then one compaction keeps the order the one-by-one removals would give, in
    // linear time, without looking at the entities that stay.
    for (EntityHandle h : _entitiesGarbage)
        if (Entity* e = _slots.Get(h); e && IsRegistered(*e)) _sortedEntities[static_cast<size_t>(e->ListIndex)] = {};
    // Entries before the first gap keep their places.
    const auto firstGone = static_cast<size_t>(std::find(_sortedEntities.begin(), _sortedEntities.end(), OrderEntry{}) -
                                               _sortedEntities.begin());
    std::erase(_sortedEntities, OrderEntry{});
    Reindex(firstGone);
    // Removed entities that moved this step wait here; they are skipped, then freed.
    std::erase_if(_entitiesToSort, [&](EntityHandle h) { return gone(_slots.Get(h)); });
    for (EntityHandle h : _entitiesGarbage) {
        Entity* e = _slots.Get(h);
        if (!e) continue;
        if (h == _hero) _hero = {};
        std::erase(_allExits, h);
        // The grid must never keep a collected entity, even one put back by hand.
        if (_cave.PeekEntityAt(e->Cell()) == e) _cave.ClearSlot(e->Cell());
        eng::GameObject::Destroy(&e->gameObject());
    }
    _entitiesGarbage.clear();
}

int32_t EntityRegistry::NearestLive(int32_t at, int32_t step) const {
    const auto n = static_cast<int32_t>(_sortedEntities.size());
    for (int32_t j = at + step; j >= 0 && j < n; j += step) {
        const OrderEntry entry = _sortedEntities[static_cast<size_t>(j)];
        if (!entry.IsEmpty() && !IsRemoved(entry)) return j;
    }
    return -1;
}

void EntityRegistry::MoveEntry(int32_t from, int32_t to) {
    const auto b = _sortedEntities.begin();
    if (to < from)
        std::rotate(b + to, b + from, b + from + 1);
    else
        std::rotate(b + from, b + from + 1, b + to + 1);
    for (int32_t i = std::min(from, to); i <= std::max(from, to); ++i)
        SetPlace(_sortedEntities[static_cast<size_t>(i)], i);
}

void EntityRegistry::KeepStepOrder() {
    // An insertion of each candidate among the live entries, by moves past strictly greater
    // (or smaller) neighbours only, until none moves: what a stable sort gives them. Freed and
    // removed entries stand aside, as the order's check skips them.
    for (bool moved = true; moved;) {
        moved = false;
        for (EntityHandle h : _orderCandidates) {
            Entity* e = _slots.Get(h);
            if (!e || e->IsRemoved() || !IsRegistered(*e)) continue;
            for (int32_t j; (j = NearestLive(e->ListIndex, -1)) >= 0 &&
                            CompareCells(e->Cell(), CellOf(_sortedEntities[static_cast<size_t>(j)])) < 0;) {
                MoveEntry(e->ListIndex, j);
                moved = true;
            }
            for (int32_t j; (j = NearestLive(e->ListIndex, 1)) >= 0 &&
                            CompareCells(e->Cell(), CellOf(_sortedEntities[static_cast<size_t>(j)])) > 0;) {
                MoveEntry(e->ListIndex, j);
                moved = true;
            }
        }
    }
    _orderCandidates.clear();
}

void EntityRegistry::RestoreStepOrder() {
    std::erase(_sortedEntities, OrderEntry{});
    std::stable_sort(_sortedEntities.begin(), _sortedEntities.end(),
                     [this](OrderEntry a, OrderEntry b) { return CompareCells(CellOf(a), CellOf(b)) < 0; });
    Reindex();
}

void EntityRegistry::Reindex(size_t from) {
    for (size_t i = from; i < _sortedEntities.size(); ++i) SetPlace(_sortedEntities[i], static_cast<int32_t>(i));
}

std::vector<EntityHandle> EntityRegistry::SortedEntities() const {
    std::vector<EntityHandle> handles;
    handles.reserve(_sortedEntities.size());
    for (const OrderEntry entry : _sortedEntities)
        if (const Entity* e = entry.entity()) handles.push_back(e->Handle());
    return handles;
}

void EntityRegistry::OnHeroActed() {
    if (_hasHeroActed) return;
    _hasHeroActed = true;
    if (_cave.Listener) _cave.Listener->OnFirstOrder();
}

void EntityRegistry::ClearRegistry() {
    auto destroy = [this](EntityHandle h) {
        Entity* e = _slots.Get(h);
        if (e && e->HasOwner() && !e->gameObject().IsDestroyed()) eng::GameObject::Destroy(&e->gameObject());
    };
    // Copies: each destruction frees a slot while the lists are walked.
    const std::vector<EntityHandle> sorted = SortedEntities(), garbage = _entitiesGarbage;
    for (EntityHandle h : sorted) destroy(h);
    for (EntityHandle h : garbage) destroy(h);
    // Dormant entities are nothing but their entries and grid marks: both go, and their cells
    // read as empty, as a destroyed entity's do.
    for (const OrderEntry entry : _sortedEntities)
        if (entry.IsDormant()) _cave.ClearSlot(CellOf(entry));
    _sortedEntities.clear();
    _dormantKinds.clear();
    _dormantIdBase = 0;
    _orderCandidates.clear();
    _awake.clear();
    _lateTurns.clear();
    _entitiesToSort.clear();
    _entitiesGarbage.clear();
    _allExits.clear();
    _hero = {};
    _hasHeroActed = false;
    _doneFirstUpdate = false;
}

size_t EntityRegistry::CheckBookkeeping(std::string& problem) const {
    size_t checked = 0;
    bool ok = true;
    auto check = [&](bool holds, const Entity* e, const std::string& what) {
        ++checked;
        if (holds || !ok) return;
        ok = false;
        problem = (e && e->HasOwner() ? "'" + e->name() + "' at " + e->Cell().ToString() + ": " : "") + what;
    };
    for (size_t i = 0; i < _sortedEntities.size(); ++i) {
        const OrderEntry entry = _sortedEntities[i];
        if (entry.IsDormant()) {
            const eng::Vec2i cell = CellOf(entry);
            check(_cave.IsDormantAt(cell) && _cave.DormantAt(cell).place == i, nullptr,
                  "the dormant entity at " + cell.ToString() + " is at " + std::to_string(i) +
                      " in the registry but its grid slot does not say so");
            continue;
        }
        const Entity* e = entry.entity();
        if (!e) continue;  // freed outside the collection: gone from the order, compacted later
        check(_slots.Get(e->Handle()) == e, e, "in the registry without its slot");
        check(e->ListIndex == static_cast<int32_t>(i), e,
              "in the registry at " + std::to_string(i) + " but its ListIndex is " + std::to_string(e->ListIndex));
        check(e->cave() == &_cave, e, "in the registry of another cave");
    }
    _slots.ForEach([&](Entity& e) {
        if (e.IsRemoved() || !e.LifecycleFlags().started) return;
        const auto at = static_cast<size_t>(e.ListIndex);
        check(e.ListIndex >= 0 && at < _sortedEntities.size() && _sortedEntities[at].entity() == &e, &e,
              "live but not in the registry");
    });
    if (!_doneFirstUpdate) return checked;
    // Step order, skipping who waits: the entities that moved (re-sorted next step) and the
    // removed ones (collected at the end of the next step).
    std::vector<bool> waiting(_slots.Capacity(), false);
    for (EntityHandle h : _entitiesToSort)
        if (h.index < waiting.size()) waiting[h.index] = true;
    bool hasPrevious = false;
    OrderEntry previous;
    for (const OrderEntry entry : _sortedEntities) {
        const Entity* e = entry.entity();
        if (entry.IsEmpty() || IsRemoved(entry) || (e && waiting[e->Handle().index])) continue;
        if (hasPrevious) {
            const Entity* p = previous.entity();
            check(CompareCells(CellOf(previous), CellOf(entry)) <= 0, e,
                  "acts after " + (p ? "'" + p->name() + "'" : std::string("a dormant entity")) + " at " +
                      CellOf(previous).ToString() + ", out of step order (bottom row first, each row right to left)");
        }
        hasPrevious = true;
        previous = entry;
    }
    return checked;
}

}  // namespace tg
