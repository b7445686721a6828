// The registry of live entities and the fixed simulation step that lets them act in order.
#include "world/EntityRegistry.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "presentation/AnimatorBase.h"
#include "presentation/SpriteAnimator.h"
#include "world/Cave.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/EntityTemplate.h"
#include "world/FallingEntity.h"

namespace tg {
namespace {

// An entity's object is named after its template and its cell ("Boulder (3, 4)").
std::string NameAt(const EntityTemplate& tmpl, eng::Vec2i cell) {
    const std::string at = cell.ToString();
    std::string name;
    name.reserve(tmpl.Name.size() + 1 + at.size());
    name += tmpl.Name;
    name += ' ';
    name += at;
    return name;
}

}  // namespace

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
    e->gameObject().SetName(NameAt(tmpl, cell));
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
    _dormantKinds.push_back({&tmpl, cls, std::move(prototype), 0, {}, false});
    return dormant ? static_cast<uint32_t>(_dormantKinds.size() - 1) : kNotDormant;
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
    // The load spawns row by row from the bottom, each from the left: while nothing else has
    // joined, the dormant entries at the front stay in that order, for JoiningDormantAt.
    if (_joiningDormant == _joining.size()) ++_joiningDormant;
    _joining.push_back(OrderEntry::Dormant(offset, id - _dormantIdBase));
    _cave.SetDormantAt(cell, {kind});
    // Registered as its start would, but neither listed awake nor queued for sorting: the
    // first step sorts the whole registry, and SettleDormant builds those that act. The
    // listener hears of a kind's dormant entities together, once the level is in.
    ++_dormantKinds[kind].untold;
}

void EntityRegistry::TellDormantRegistered() {
    for (DormantKindEntry& kind : _dormantKinds) {
        if (kind.untold == 0) continue;
        const size_t count = kind.untold;
        kind.untold = 0;
        if (_cave.Listener) _cave.Listener->OnDormantRegistered(*kind.prototype, count);
    }
}

void EntityRegistry::SettleDormant() {
    TellDormantRegistered();
    for (size_t i = 0; i < _joining.size(); ++i) {
        const OrderEntry entry = _joining[i];
        if (!entry.IsDormant()) continue;
        const eng::Vec2i cell = CellOf(entry);
        if (FallingEntity::RestsWhereLoaded(_cave, cell)) continue;
        WakeDormant(cell);
        // Built now rather than in the first turn after the first order, which would build them
        // all at once.
        if (!FallingEntity::StirsFromRest(_cave, cell)) continue;
        BuildObject(cell, true, static_cast<int32_t>(i));
        // What rests on it follows it down at the first order: built while the cave waits.
        for (eng::Vec2i up = cell + eng::Vec2i{0, 1}; _cave.IsDormantAt(up); up.y += 1) _buildAhead.push_back(up);
    }
    // Bottom rows first, as the first order's turns will reach them.
    std::reverse(_buildAhead.begin(), _buildAhead.end());
}

void EntityRegistry::BuildAhead() {
    for (size_t built = 0; built < kBuildAheadPerStep && !_buildAhead.empty(); _buildAhead.pop_back())
        if (_cave.IsDormantAt(_buildAhead.back()) && BuildObject(_buildAhead.back(), false)) ++built;
}

void EntityRegistry::WakeDormant(eng::Vec2i cell) {
    DormantSlot slot = _cave.DormantAt(cell);
    if (slot.awake) return;
    slot.awake = true;
    // Filed from the first step on: listed in its row, so that a walk still ahead reaches it.
    if (_doneFirstUpdate && !slot.listed) slot.listed = _order.ListDormantAwake(cell);
    _cave.SetDormantAt(cell, slot);
}

int32_t EntityRegistry::JoiningDormantAt(eng::Vec2i cell) const {
    if (_doneFirstUpdate || !_cave.HasSlot(cell)) return -1;
    const eng::Vec2i offset = _cave.ToArrayIndex(cell);
    const OrderEntry* front = _joining.data();
    const OrderEntry* frontEnd = front + _joiningDormant;
    // Those of the front built since keep the cell they were loaded in, as filedCell.
    const OrderEntry* at = std::lower_bound(front, frontEnd, offset, [this](OrderEntry e, eng::Vec2i o) {
        const Entity* built = e.entity();
        const eng::Vec2i c = built ? _cave.ToArrayIndex(built->_turns.filedCell) : e.CellOffset();
        return c.y != o.y ? c.y < o.y : c.x < o.x;
    });
    if (at != frontEnd && at->IsDormant() && at->CellOffset() == offset) return static_cast<int32_t>(at - front);
    // Spawned after something else joined (a test's own spawns between loads): looked for.
    for (size_t i = _joiningDormant; i < _joining.size(); ++i)
        if (_joining[i].IsDormant() && _joining[i].CellOffset() == offset) return static_cast<int32_t>(i);
    return -1;
}

OrderEntry EntityRegistry::DormantEntryAt(eng::Vec2i cell) const {
    if (!_cave.HasSlot(cell)) return {};
    if (const int32_t j = JoiningDormantAt(cell); j >= 0) return _joining[static_cast<size_t>(j)];
    const OrderEntry entry = _order.DormantAt(cell);
    return entry.IsDormant() && CellOf(entry) == cell ? entry : OrderEntry{};
}

Entity* EntityRegistry::BuildObject(eng::Vec2i cell, bool awake, int32_t joining) {
    if (!_cave.IsDormantAt(cell)) return nullptr;
    const DormantSlot slot = _cave.DormantAt(cell);
    eng::Scene* scene = _cave.GetScene();
    const Entity* prototype = DormantPrototype(slot.kind);
    const bool known = joining >= 0 && static_cast<size_t>(joining) < _joining.size() &&
                       _joining[static_cast<size_t>(joining)].IsDormant() &&
                       CellOf(_joining[static_cast<size_t>(joining)]) == cell;
    if (!known) joining = JoiningDormantAt(cell);
    const OrderEntry entry = joining >= 0 ? _joining[static_cast<size_t>(joining)] : _order.DormantAt(cell);
    if (!scene || !prototype || !entry.IsDormant() || CellOf(entry) != cell) {
        // A slot the registry no longer knows (it was cleared by hand): nobody lies there.
        _cave.ClearSlot(cell);
        return nullptr;
    }
    // Woken since its last turn, it is built awake, as the entity it stands for would be.
    awake = awake || slot.awake;
    DormantKindEntry& kind = _dormantKinds[slot.kind];
    const EntityTemplate& tmpl = *kind.tmpl;
    const uint64_t objectId = _dormantIdBase + entry.IdOffset();
    std::unique_ptr<Entity> made = EntityFactory::CreateDormant(*kind.cls, tmpl, prototype);
    Entity* e = made.get();
    Adopt(*e);
    e->_cell = cell;
    e->_turns.dormantKind = static_cast<uint16_t>(slot.kind);
    if (joining >= 0) {
        _joining[static_cast<size_t>(joining)] = OrderEntry(e);
        e->_turns.joining = static_cast<uint32_t>(joining);
        e->_turns.filedCell = cell;
    } else {
        _order.Replace(cell, entry, OrderEntry(e));
        e->_turns.filed = true;
        e->_turns.filedCell = cell;
        e->_turns.listed = slot.listed;  // the listing is its own now
    }
    _cave.SetSlot(cell, *e);
    if (!awake) {
        e->Sleep();
        e->RestAsLoaded();
    }
    if (!kind.animationsMade) {
        kind.animations = EntityFactory::Animations(*kind.cls, tmpl, _cave.Animations);
        kind.animationsMade = true;
    }
    AnimatorBase* animator = EntityFactory::BuildAround(*kind.cls, *scene, objectId, tmpl, RowRoot(cell.y),
                                                        _cave.Animations, std::move(made), &kind.animations);
    e->gameObject().SetName(NameAt(tmpl, cell));
    e->transform().SetPosition(_cave.CellToWorld(cell));
    // Its box must be among the resting boxes for this step's contacts, as it always was.
    scene->StartNow(e->gameObject());
    // One that moved before it lay down again shows its picture as it was.
    if (FallingEntity* f = FallingEntity::Of(e)) f->TakePictureTurn(slot.pictureTurn, slot.turnsRight);
    // Its picture joins the others of the level, whose animations run since the load.
    if (animator)
        if (const SpriteAnimation* anim = animator->CurrentAnim(); anim && anim->IsLooping && anim->Duration() > 0)
            animator->Advance(static_cast<float>(std::fmod(eng::Time::time - _dormantSince, anim->Duration())));
    if (awake) OnEntityWoken(*e);
    return e;
}

void EntityRegistry::SetGridRows(int32_t yMin, int32_t count) {
    _order.SetGridRows(yMin, count);
    // The row objects of another grid stay where they are, as any child of the entities' root.
    _rowRootsYMin = yMin;
    _rowRoots.assign(static_cast<size_t>(std::max(0, count)), nullptr);
}

eng::Transform* EntityRegistry::RowRoot(int32_t y) {
    const int64_t i = static_cast<int64_t>(y) - _rowRootsYMin;
    eng::Scene* scene = _cave.GetScene();
    if (!scene || !_cave.EntitiesRoot || i < 0 || i >= static_cast<int64_t>(_rowRoots.size()))
        return _cave.EntitiesRoot;
    eng::Transform*& root = _rowRoots[static_cast<size_t>(i)];
    if (!root) root = &scene->CreateObject("Row " + std::to_string(y), _cave.EntitiesRoot)->transform();
    return root;
}

eng::Vec2i EntityRegistry::CellOf(OrderEntry entry) const {
    if (const Entity* e = entry.entity()) return e->Cell();
    const eng::Vec2i offset = entry.CellOffset();
    const eng::BoundsInt grid = _cave.GridBounds();
    return {grid.XMin() + offset.x, grid.YMin() + offset.y};
}

void EntityRegistry::Adopt(Entity& entity) {
    if (!entity.Handle().IsNull()) return;
    entity.AttachToCave(&_cave, _slots.Add(&entity));
}

bool EntityRegistry::IsRegistered(const Entity& e) const {
    return e._turns.filed || (e._turns.joining < _joining.size() && _joining[e._turns.joining].entity() == &e);
}

void EntityRegistry::Unfile(Entity& entity) {
    Entity::TurnState& turns = entity._turns;
    const OrderEntry entry(&entity);
    if (turns.filed) {
        _order.Empty(turns.filedCell, entry);
        if (turns.listed) _order.UnlistAwake(turns.filedCell, entry);
    } else if (turns.joining < _joining.size() && _joining[turns.joining] == entry) {
        _joining[turns.joining] = {};
    }
    turns.filed = turns.listed = false;
    turns.joining = UINT32_MAX;
}

void EntityRegistry::Forget(Entity& entity) {
    Unfile(entity);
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
    e._turns.joining = static_cast<uint32_t>(_joining.size());
    _joining.push_back(OrderEntry(&e));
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

void EntityRegistry::TakeMover(Entity& e) {
    Entity::TurnState& turns = e._turns;
    if (!turns.filed || e.IsRemoved() || e.Cell() == turns.filedCell) return;
    const int32_t place = _order.TakeOut(turns.filedCell, OrderEntry(&e));
    if (place < 0) return;
    const OrderEntry entry(&e);
    const bool listed = turns.listed;
    _arrivals.push_back(
        {entry, e.Cell(), StepOrder::CellKey(turns.filedCell), static_cast<uint32_t>(place), listed && e.IsAwake()});
    turns.filedCell = e.Cell();
    turns.listed = false;
}

void EntityRegistry::FileArrivals() {
    auto arrival = [this](size_t j) {
        const OrderEntry entry = _joining[j];
        Entity* e = entry.entity();
        const eng::Vec2i cell = CellOf(entry);
        if (!e) {
            // A woken dormant entity is listed awake as it is filed.
            DormantSlot slot = _cave.DormantAt(cell);
            slot.listed = slot.awake;
            _cave.SetDormantAt(cell, slot);
            return StepOrder::Arrival{entry, cell, StepOrder::kNew, static_cast<uint32_t>(j), slot.awake};
        }
        // One built from the load's dormant entries and moved since (tests do) is filed where it
        // was loaded, then moves as any other.
        if (j < _joiningDormant && e->_turns.filedCell != cell)
            _orderCandidates.push_back(e->Handle());
        else
            e->_turns.filedCell = cell;
        e->_turns.joining = UINT32_MAX;
        e->_turns.filed = true;
        e->_turns.listed = e->IsAwake();
        return StepOrder::Arrival{entry, e->_turns.filedCell, StepOrder::kNew, static_cast<uint32_t>(j), e->IsAwake()};
    };
    // The load's dormant entries come row by row from the bottom, each row from the left: each
    // row is filed in one pass, without sorting the level.
    std::vector<StepOrder::Arrival> row;
    for (size_t j = 0; j < _joiningDormant; ++j) {
        if (_joining[j].IsEmpty()) continue;
        const StepOrder::Arrival a = arrival(j);
        if (!row.empty() && row.front().cell.y != a.cell.y) {
            _order.FileRowFromLeft(row);
            row.clear();
        }
        row.push_back(a);
    }
    _order.FileRowFromLeft(row);
    for (size_t j = _joiningDormant; j < _joining.size(); ++j)
        if (!_joining[j].IsEmpty()) _arrivals.push_back(arrival(j));
    // A level's worth of entries needs this room once, at the first step.
    if (_joining.size() > 4096)
        std::vector<OrderEntry>().swap(_joining);
    else
        _joining.clear();
    _joiningDormant = 0;
    // Moved since they joined (tests do): taken out again for the general filing below.
    for (EntityHandle h : _orderCandidates)
        if (Entity* e = _slots.Get(h)) TakeMover(*e);
    _orderCandidates.clear();
    // The places the movers left go first, so that a row's entries move once.
    _order.Compact();
    _order.File(_arrivals);
    for (const StepOrder::Arrival& a : _arrivals)
        if (Entity* e = a.entry.entity()) e->_turns.listed = a.awake;
    _arrivals.clear();
}

void EntityRegistry::SortEntity(Entity& e) {
    TakeMover(e);
    if (!_arrivals.empty()) {
        _order.Compact();
        _order.File(_arrivals);
        for (const StepOrder::Arrival& a : _arrivals)
            if (Entity* moved = a.entry.entity()) moved->_turns.listed = a.awake;
        _arrivals.clear();
    }
}

void EntityRegistry::Step() {
    _cave.Effects().ForgetLastSfx();

    // Every entity that changed cell, and every one that joined, goes where a stable sort of
    // the order by cell puts it: the other entities keep their places.
    for (EntityHandle h : _orderCandidates)
        if (Entity* e = _slots.Get(h)) TakeMover(*e);
    _orderCandidates.clear();
    FileArrivals();
    _entitiesToSort.clear();
    if (!_doneFirstUpdate) {
        TellDormantRegistered();  // spawned without SettleDormant (a test's own load)
        _doneFirstUpdate = true;
        if (_cave.Listener) _cave.Listener->OnFirstStep();
    }

    if (_hasHeroActed)
        std::vector<eng::Vec2i>().swap(_buildAhead);  // what is left is built as it moves
    else
        BuildAhead();
    LayDownSettled();

    Entity* hero = _slots.Get(_hero);
    if (hero && !hero->IsRemoved()) hero->UpdateEntity();

    if (_hasHeroActed) TakeTurns(hero);

    CollectGarbage();
}

void EntityRegistry::OnEntityWoken(Entity& e) {
    // Not filed yet: it is listed when it is, awake as it then is.
    if (!e._turns.filed || e._turns.listed) return;
    _order.ListAwake(e._turns.filedCell, OrderEntry(&e));
    e._turns.listed = true;
}

size_t EntityRegistry::AwakeCount() const {
    size_t n = 0;
    _order.ForEachAwake([&](OrderEntry entry, eng::Vec2i cell) {
        const Entity* e = entry.entity();
        if (entry.IsDormant())
            n += _cave.IsDormantAt(cell) && _cave.DormantAt(cell).awake ? 1 : 0;
        else if (e && e->IsAwake() && !e->IsRemoved())
            ++n;
    });
    for (const OrderEntry entry : _joining)
        if (const Entity* e = entry.entity(); e && e->IsAwake() && !e->IsRemoved()) ++n;
    return n;
}

void EntityRegistry::TakeTurns(const Entity* hero) {
    ++_stepCount;
    // Entities start between steps, so nothing joins the order during this pass; those woken
    // on the way are listed in their rows, and walked now when their place is still ahead.
    _order.WalkAwake(
        [&](OrderEntry entry, eng::Vec2i cell) {
            Entity* e = entry.entity();
            if (entry.IsDormant()) {
                if (!_cave.IsDormantAt(cell)) return;
                DormantSlot slot = _cave.DormantAt(cell);
                if (!slot.awake) return;
                // A turn that would only put it back to sleep leaves it as it lies.
                if (!FallingEntity::StirsFromRest(_cave, cell)) {
                    slot.awake = false;
                    _cave.SetDormantAt(cell, slot);
                    return;
                }
                e = BuildObject(cell, true);
            }
            // One turn a step each; a sleeping entity's turn would do nothing.
            if (!e || e == hero || e->IsRemoved() || !e->IsAwake() || e->_turns.lastTurn == _stepCount) return;
            e->_turns.lastTurn = _stepCount;
            e->UpdateEntity();
        },
        [this](OrderEntry entry, eng::Vec2i cell) {
            if (entry.IsDormant()) {
                if (!_cave.IsDormantAt(cell)) return false;
                DormantSlot slot = _cave.DormantAt(cell);
                if (slot.awake) return true;
                slot.listed = false;
                _cave.SetDormantAt(cell, slot);
                return false;
            }
            Entity* e = entry.entity();
            if (!e) return false;
            if (e->IsAwake() && !e->IsRemoved()) return true;
            e->_turns.listed = false;
            if (!e->IsRemoved()) Settle(*e);
            return false;
        });
}

void EntityRegistry::Settle(Entity& e) {
    if (e._turns.dormantKind == UINT16_MAX || e._turns.settling) return;
    e._turns.settling = true;
    _settling.push_back(e.Handle());
}

void EntityRegistry::NoteUnshown(Entity& e) {
    if (!e.IsAwake() && !e.IsRemoved()) Settle(e);
}

void EntityRegistry::LayDownSettled() {
    size_t kept = 0;
    for (size_t i = 0; i < _settling.size(); ++i) {
        const EntityHandle h = _settling[i];
        Entity* e = _slots.Get(h);
        if (!e) continue;
        if (TryLayDown(*e) == LayDown::LATER)
            _settling[kept++] = h;
        else
            e->_turns.settling = false;
    }
    _settling.resize(kept);
}

EntityRegistry::LayDown EntityRegistry::TryLayDown(Entity& e) {
    FallingEntity* f = FallingEntity::Of(&e);
    const Entity::TurnState& turns = e._turns;
    // Woken, removed or moving since: the next sleep brings it back here.
    if (!f || !f->RestsAsDormant() || turns.dormantKind >= _dormantKinds.size() || !turns.filed ||
        turns.filedCell != e.Cell())
        return LayDown::NEVER;
    const eng::Vec2i cell = e.Cell();
    const DormantKindEntry& kind = _dormantKinds[turns.dormantKind];
    const uint64_t id = e.gameObject().Id();
    const eng::Vec2i offset = _cave.ToArrayIndex(cell);
    // Another entity registered in its cell, or filed there, is on its way in: it stays built.
    if (!kind.prototype || _cave.PeekEntityAt(cell) != &e || _order.CountAt(cell) != 1 || _dormantIdBase == 0 ||
        id < _dormantIdBase || id - _dormantIdBase > OrderEntry::kMaxIdOffset ||
        offset.x > OrderEntry::kMaxCellOffset || offset.y > OrderEntry::kMaxCellOffset)
        return LayDown::NEVER;
    // Somebody listens for its removal: it stays what they listen to.
    if (e.OnEntityRemoved.HasListeners()) return LayDown::NEVER;
    // Shown by the camera: the camera tells when it no longer shows it.
    if (_cave.IsShown(cell)) return LayDown::NEVER;
    // Still sounding: perhaps in a later step.
    if (e.IsPlayingSfx()) return LayDown::LATER;
    // A rebuilt one starts its kind's first animation in step with the level's.
    if (!kind.animations.empty())
        if (const auto* animator = e.gameObject().GetComponent<AnimatorBase>();
            animator && animator->CurrentAnim() != kind.animations.front().get())
            return LayDown::NEVER;

    const OrderEntry entry = OrderEntry::Dormant(offset, id - _dormantIdBase);
    _order.Replace(cell, OrderEntry(&e), entry);
    if (turns.listed) _order.UnlistAwake(cell, entry);
    e._turns.filed = e._turns.listed = false;
    _cave.SetDormantAt(cell, {turns.dormantKind, false, false, f->TurnsRight(), f->PictureTurn()});
    eng::GameObject::Destroy(&e.gameObject());
    return LayDown::DONE;
}

void EntityRegistry::CollectGarbage() {
    if (_entitiesGarbage.empty()) return;
    // Every removed entity of the registry is in the garbage: their places are emptied where
    // they are filed, then each row they leave is swept once, without looking at the entities
    // that stay.
    for (EntityHandle h : _entitiesGarbage)
        if (Entity* e = _slots.Get(h)) Unfile(*e);
    _order.Compact();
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
std::vector<EntityHandle> EntityRegistry::SortedEntities() const {
    std::vector<EntityHandle> handles;
    _order.ForEach([&](OrderEntry entry, eng::Vec2i) {
        if (const Entity* e = entry.entity()) handles.push_back(e->Handle());
    });
    for (const OrderEntry entry : _joining)
        if (const Entity* e = entry.entity()) handles.push_back(e->Handle());
    return handles;
}

int32_t EntityRegistry::ListIndex(const Entity& e) const {
    int32_t place = 0, found = -1;
    _order.ForEach([&](OrderEntry entry, eng::Vec2i) {
        if (entry.entity() == &e) found = place;
        ++place;
    });
    if (found >= 0) return found;
    for (const OrderEntry entry : _joining) {
        if (entry.IsEmpty()) continue;
        if (entry.entity() == &e) return place;
        ++place;
    }
    return -1;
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
    for (eng::Transform*& root : _rowRoots) {
        if (root && !root->gameObject().IsDestroyed()) eng::GameObject::Destroy(&root->gameObject());
        root = nullptr;
    }
    // Dormant entities are nothing but their entries and grid marks: both go, and their cells
    // read as empty, as a destroyed entity's do.
    _order.ForEach([&](OrderEntry entry, eng::Vec2i cell) {
        if (entry.IsDormant()) _cave.ClearSlot(cell);
    });
    for (const OrderEntry entry : _joining)
        if (entry.IsDormant()) _cave.ClearSlot(CellOf(entry));
    _order.Clear();
    _joining.clear();
    _joiningDormant = 0;
    _dormantKinds.clear();
    _buildAhead.clear();
    _dormantIdBase = 0;
    _orderCandidates.clear();
    _entitiesToSort.clear();
    _entitiesGarbage.clear();
    for (EntityHandle h : _settling)
        if (Entity* e = _slots.Get(h)) e->_turns.settling = false;
    _settling.clear();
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
    // Step order, skipping who waits: the entities that moved (re-sorted next step) and the
    // removed ones (collected at the end of the next step). Matched by generation: a removed
    // one stays queued until the next step, and its slot may serve another entity by then.
    std::vector<uint32_t> waiting(_slots.Capacity(), 0);
    for (EntityHandle h : _entitiesToSort)
        if (h.index < waiting.size()) waiting[h.index] = h.generation;
    bool hasPrevious = false;
    eng::Vec2i previousCell{};
    std::string previousName;
    _order.ForEach([&](OrderEntry entry, eng::Vec2i filed) {
        const Entity* e = entry.entity();
        if (entry.IsDormant()) {
            check(_cave.IsDormantAt(filed) && CellOf(entry) == filed, nullptr,
                  "the dormant entity filed at " + filed.ToString() + " in the step order has no grid mark there");
        } else {
            check(_slots.Get(e->Handle()) == e, e, "in the registry without its slot");
            check(e->_turns.filed && e->_turns.filedCell == filed, e,
                  "filed at " + filed.ToString() + " in the step order but does not know it");
            check(e->cave() == &_cave, e, "in the registry of another cave");
            if (e->IsRemoved() || waiting[e->Handle().index] == e->Handle().generation) return;
        }
        const eng::Vec2i cell = CellOf(entry);
        if (hasPrevious)
            check(CompareCells(previousCell, cell) <= 0, e,
                  "acts after " + previousName + " at " + previousCell.ToString() +
                      ", out of step order (bottom row first, each row right to left)");
        hasPrevious = true;
        previousCell = cell;
        previousName = e ? "'" + e->name() + "'" : std::string("a dormant entity");
    });
    _order.ForEachAwake([&](OrderEntry entry, eng::Vec2i filed) {
        const Entity* e = entry.entity();
        check(_order.Find(filed, entry) >= 0, e, "listed awake at " + filed.ToString() + " but not filed there");
        if (e)
            check(e->_turns.listed, e, "listed awake but does not know it");
        else if (_cave.IsDormantAt(filed))
            check(_cave.DormantAt(filed).listed, nullptr,
                  "the dormant entity at " + filed.ToString() + " is listed awake but its grid slot does not say so");
    });
    _slots.ForEach([&](Entity& e) {
        if (e.IsRemoved() || !e.LifecycleFlags().started) return;
        check(IsRegistered(e), &e, "live but not in the registry");
    });
    return checked;
}

}  // namespace tg
