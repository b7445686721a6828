#pragma once
// A stationary nest that releases monsters of one template into a neighbouring cell at a
// steady pace, up to a number of live offspring, and takes monsters of that template back in
// while it waits. Its visual grows towards a birth and shrinks after it or after an intake.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "world/Entity.h"

namespace eng {
class GameObject;
}

namespace tg {

class AnimationLibrary;

class Monster;

enum class SpawnerState : int32_t { WAIT = 0, SPAWNING = 1, SPAWNING_BLOCKED = 2, DESPAWNING = 3 };

class MonsterSpawner : public Entity {
public:
    std::string MonsterTemplate;   // catalogue template it releases and takes back
    float DelayBetweenSpawns = 5;  // seconds of WAIT
    float SpawnTime = 1;           // seconds of SPAWNING, SPAWNING_BLOCKED and DESPAWNING
    bool DigSpawn = false;         // may release into earth, digging it first
    int32_t MaxAlive = 5;          // most live monsters of its own at once
    eng::GameObject* SpawningVisual = nullptr;

    SpawnerState State() const { return _state; }
    // Time spent in the current state, from whole steps.
    double StateTimer() const;
    int32_t CountSpawnedMonstersAlive() const { return _countSpawnedMonstersAlive; }
    eng::Vec2i SpawnCell() const { return _spawnCell; }
    // The catalogue record of MonsterTemplate; null when the name is unknown.
    const EntityTemplate* MonsterTemplateRecord() const;

    // While it waits, a monster with the token of its template.
    bool CanMonsterEnter(const Monster& m) const;
    // Removes the monster and shows the intake.
    void DoMonsterEnter(Monster& m);

    // Registers and starts waiting.
    void Start() override;
    void UpdateEntity() override;
    // Reads the template's settings; the visual is built by Build.
    void ApplyTemplate(const EntityTemplate& tmpl) override;

    // The factory's builder: the animator, the spawning visual, then the spawner.
    static Entity* Build(eng::GameObject& obj, const EntityTemplate& tmpl, AnimationLibrary* animations);

private:
    void EnterState(SpawnerState s);
    void FindCellToSpawn();
    bool CanSpawnAt(eng::Vec2i cell) const;
    void DoSpawn();
    void SetVisualScale(float scale);

    SpawnerState _state = SpawnerState::WAIT;
    int64_t _stateSteps = 0;
    int32_t _countSpawnedMonstersAlive = 0;
    std::array<eng::Vec2i, 4> _spawnLocations{};
    eng::Vec2i _spawnCell{0, 0};
    mutable const EntityTemplate* _monsterTemplate = nullptr;
    // The live monsters it released, each heard once at its removal.
    struct Offspring {
        EntityHandle monster;
        eng::Subscription removed;
    };
    std::vector<Offspring> _offspring;
};

}  // namespace tg
