/*
 * Runs a nest as a small state machine driven by UpdateEntity. WAIT lasts DelayBetweenSpawns, then
 * a cell is chosen and SPAWNING lasts SpawnTime; if the cell is still acceptable a monster is born
 * and WAIT returns, otherwise SPAWNING_BLOCKED shrinks the visual first. A monster coming home
 * during WAIT leads through DESPAWNING back to WAIT. State changes go through EnterState, which
 * restarts the step count and sets up the visual from _spawnCell, so that cell must be set
 * beforehand.
 */
#include "inhabitants/MonsterSpawner.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "inhabitants/Monster.h"
#include "world/Cave.h"
#include "world/Direction.h"
#include "world/EntityTemplate.h"
#include "world/StepTime.h"
#include "world/TemplateAnimations.h"
#include "world/TilesAndEntities.h"

namespace tg {
namespace {

// Drawn over the entities, under the explosions.
constexpr int kVisualSortingOrder = 10;

}  // namespace

double MonsterSpawner::StateTimer() const { return eng::Time::StepsToSeconds(_stateSteps); }

const EntityTemplate* MonsterSpawner::MonsterTemplateRecord() const {
    // Looked up on first need and then kept. A failed lookup is not remembered, so the next call
    // tries again.
    if (!_monsterTemplate && !MonsterTemplate.empty()) {
        const Cave* cave = this->cave();
        if (cave && cave->Refs) _monsterTemplate = cave->Refs->TemplateByName(MonsterTemplate);
    }
    return _monsterTemplate;
}

bool MonsterSpawner::CanMonsterEnter(const Monster& m) const {
    const EntityTemplate* tmpl = MonsterTemplateRecord();
    // The match is by map token, not by template name. Requiring WAIT keeps an intake from cutting
    // short a birth and overwriting its _spawnCell.
    return _state == SpawnerState::WAIT && tmpl && m.MapFileToken == tmpl->MapFileToken;
}

void MonsterSpawner::DoMonsterEnter(Monster& m) {
    // Taken before the removal and before EnterState, which turns the visual by it. The live count
    // is not touched here: the removal lowers it at the nest that released the monster, which may
    // be another one.
    _spawnCell = m.Cell();
    m.Remove();
    EnterState(SpawnerState::DESPAWNING);
}

void MonsterSpawner::Start() {
    Entity::Start();
    EnterState(SpawnerState::WAIT);
}

void MonsterSpawner::ApplyTemplate(const EntityTemplate& tmpl) {
    Entity::ApplyTemplate(tmpl);
    MonsterTemplate = tmpl.Setting<std::string>("MonsterTemplate", MonsterTemplate);
    DelayBetweenSpawns = tmpl.Setting<float>("DelayBetweenSpawns", DelayBetweenSpawns);
    SpawnTime = tmpl.Setting<float>("SpawnTime", SpawnTime);
    DigSpawn = tmpl.Setting<bool>("DigSpawn", DigSpawn);
    MaxAlive = tmpl.Setting<int32_t>("MaxAlive", MaxAlive);
    // The name may just have changed, so the record found for the old one is dropped.
    _monsterTemplate = nullptr;
}

void MonsterSpawner::EnterState(SpawnerState s) {
    _state = s;
    _stateSteps = 0;
    // The state and its count are already set, so a nest without a visual keeps the same timing.
    if (!SpawningVisual) return;
    switch (s) {
        case SpawnerState::WAIT: SpawningVisual->SetActive(false); break;
        case SpawnerState::SPAWNING:
            SpawningVisual->SetActive(true);
            SetVisualScale(0);
            SpawningVisual->transform().localRotation = DirToRotation(_spawnCell - _cell);
            break;
        case SpawnerState::SPAWNING_BLOCKED:
            SpawningVisual->SetActive(true);
            SetVisualScale(1);
            break;
        case SpawnerState::DESPAWNING:
            SpawningVisual->SetActive(true);
            SetVisualScale(1);
            // Points from the monster's cell to the nest, opposite to a birth: for a cell on the
            // right, SPAWNING uses (1, 0) and this uses (-1, 0).
            SpawningVisual->transform().localRotation = DirToRotation(_cell - _spawnCell);
            break;
    }
}

void MonsterSpawner::SetVisualScale(float scale) {
    if (SpawningVisual) SpawningVisual->transform().localScale = {scale, scale, scale};
}

void MonsterSpawner::UpdateEntity() {
    const double limit = _state == SpawnerState::WAIT ? DelayBetweenSpawns : SpawnTime;
    // The turn that changes the state returns before counting, so the new state begins its first
    // turn at 0 steps.
    if (StepsReach(_stateSteps, limit)) {
        switch (_state) {
            case SpawnerState::WAIT:
                if (_countSpawnedMonstersAlive >= MaxAlive) {
                    // A full nest starts the whole delay again. A place freed meanwhile is noticed
                    // only when that delay runs out, and the birth still takes SpawnTime after it.
                    EnterState(SpawnerState::WAIT);
                } else {
                    FindCellToSpawn();
                    EnterState(SpawnerState::SPAWNING);
                }
                break;
            case SpawnerState::SPAWNING:
                // Tested again because the cell was chosen SpawnTime earlier and something may
                // have entered it since.
                if (CanSpawnAt(_spawnCell)) {
                    DoSpawn();
                    EnterState(SpawnerState::WAIT);
                } else {
                    EnterState(SpawnerState::SPAWNING_BLOCKED);
                }
                break;
            case SpawnerState::SPAWNING_BLOCKED:
            case SpawnerState::DESPAWNING: EnterState(SpawnerState::WAIT); break;
        }
        return;
    }
    if (_state != SpawnerState::WAIT) {
        // With SpawnTime 1 and 0.25 s spent, t is 0.25: a birth shows at scale 0.25, a blocked
        // birth or an intake at 0.75. The test avoids dividing by zero.
        const float t = SpawnTime > 0 ? eng::Clamp01(static_cast<float>(StateTimer() / SpawnTime)) : 1.f;
        SetVisualScale(_state == SpawnerState::SPAWNING ? t : 1 - t);
    }
    ++_stateSteps;
}

void MonsterSpawner::FindCellToSpawn() {
    _spawnCell = {0, 0};
    const std::array<eng::Vec2i, 4> around{CellAbove(), CellUnder(), CellLeft(), CellRight()};
    int32_t count = 0;
    for (eng::Vec2i c : around)
        if (CanSpawnAt(c)) _spawnLocations[static_cast<size_t>(count++)] = c;
    // Only the first count entries were written by this call; later ones may be left from an
    // earlier search, so the draw stays below count.
    eng::Random& rnd = eng::Random::Shared();
    // With no acceptable cell it still tries one; the birth ends blocked unless it clears.
    _spawnCell = count > 0 ? _spawnLocations[static_cast<size_t>(rnd.Range(0, count))]
                           : around[static_cast<size_t>(rnd.Range(0, 4))];
}

bool MonsterSpawner::CanSpawnAt(eng::Vec2i cell) const {
    const Cave* cave = this->cave();
    if (!cave) return false;
    return DigSpawn ? cave->IsCellFreeOrDiggableAndProbe(this, cell) : cave->IsCellFreeAndProbe(this, cell);
}

void MonsterSpawner::DoSpawn() {
    Cave* cave = this->cave();
    const EntityTemplate* tmpl = MonsterTemplateRecord();
    // Without a cave or a known template nothing is born, yet UpdateEntity goes back to WAIT and
    // the cycle continues.
    if (!cave || !tmpl) return;
    if (DigSpawn) cave->DigAt(_spawnCell, true);
    Entity* m = cave->Registry().SpawnEntity(*tmpl, _spawnCell);
    if (!m) return;
    ++_countSpawnedMonstersAlive;
    // Offspring already freed take their ended subscriptions with them.
    const EntityRegistry& registry = cave->Registry();
    // Entries are held by handle, so a monster that is gone is found by a null lookup instead of
    // through a dangling pointer. Pruning at each birth keeps the list from growing with every
    // monster ever released.
    std::erase_if(_offspring, [&](const Offspring& o) { return registry.Get(o.monster) == nullptr; });
    // The subscription goes with the spawner, which may be collected before its monsters.
    _offspring.push_back(
        {m->Handle(), m->OnEntityRemoved.Subscribe([this](Entity&) { --_countSpawnedMonstersAlive; })});
}

Entity* MonsterSpawner::Build(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations) {
    AddTemplateAnimator(obj, tmpl, "idle", animations);
    // A child object of its own, so that the scale and rotation set for a birth or an intake leave
    // the nest's own picture alone.
    eng::GameObject* visual = obj.GetScene().CreateObject("SpawningVisual", &obj.transform());
    auto* sr = visual->AddComponent<eng::SpriteRenderer>();
    sr->sprite = "spawn_visual";
    sr->sortingOrder = kVisualSortingOrder;
    visual->SetActive(false);
    auto* spawner = obj.AddComponent<MonsterSpawner>();
    spawner->SpawningVisual = visual;
    return spawner;
}

}  // namespace tg
