#pragma once
// A headless scene whose cave runs the real simulation step on a stage of its own, with no
// play screen: one 0.02 s frame is one step. Levels are small texts read through the
// catalogue and parser; boulders, diamonds and explosions are the real classes, the hero is a
// scripted test entity of kind HERO and the other classes are stand-ins, so these cases do
// not change as the rest of the cave grows.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaveStage.h"
#include "HeadlessCaveTest.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "inhabitants/Diamond.h"
#include "inhabitants/DiamondCollector.h"
#include "inhabitants/EntityClasses.h"
#include "levels/GameOptions.h"
#include "platform/headless/HeadlessPlatform.h"
#include "presentation/AnimationLibrary.h"
#include "world/EntityFactory.h"
#include "world/FallingEntity.h"
#include "world/MovingEntity.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tgtest {

// Walks one cell per order when idle; an order of (0, 0) acts in place. Every order counts as
// the player's input. Collects diamonds it touches and records how it died.
class TestHero : public tg::MovingEntity, public tg::DiamondCollector {
public:
    std::deque<eng::Vec2i> orders;
    int turns = 0;
    int diamondsCollected = 0;
    int explodeCalls = 0;
    tg::EntityDeath deathCause = tg::EntityDeath::NONE;

    void UpdateEntity() override {
        ++turns;
        MovingEntity::UpdateEntity();
    }
    // Also told to onExplode, which outlives the hero (collected objects are freed).
    std::function<void(tg::EntityDeath)> onExplode;

    void Explode(tg::EntityDeath cause) override {
        ++explodeCalls;
        deathCause = cause;
        if (onExplode) onExplode(cause);
        MovingEntity::Explode(cause);
    }
    void OnDiamondCollected(tg::Diamond& diamond) override {
        ++diamondsCollected;
        diamond.Remove();
    }
    using Entity::SetCell;

protected:
    void OnIdleMove() override {
        if (orders.empty()) return;
        const eng::Vec2i dir = orders.front();
        orders.pop_front();
        // It looks at the cell it enters first, as every mover of the cave does.
        if (dir != eng::Vec2i{0, 0} && cave()) cave()->GetEntityAt(_cell + dir);
        if (dir != eng::Vec2i{0, 0}) StartMoving(_cell + dir, MoveTime);
        cave()->Registry().OnHeroActed();
    }
};

// Stands still and counts its turns (monsters, spawners, exits of these tests).
class StillEntity : public tg::Entity {
public:
    int turns = 0;
    std::function<void(tg::EntityDeath)> onExplode;
    void UpdateEntity() override { ++turns; }
    void Explode(tg::EntityDeath cause) override {
        if (onExplode) onExplode(cause);
        Entity::Explode(cause);
    }
    using Entity::SetCell;
};

// Falls and rolls by the common rules and does nothing on contact (bonuses and items).
class PlainFalling : public tg::FallingEntity {
public:
    using FallingEntity::SetIsSticky;

protected:
    void OnCollisionButNotFallingOn(tg::Entity&) override {}
};

template <class T>
void RegisterTestClass(const char* className) {
    tg::EntityFactory::Register(
        className, [](eng::GameObject& o, const tg::EntityTemplate&, tg::AnimationLibrary*) -> tg::Entity* {
            return o.AddComponent<T>();
        });
}

inline void RegisterCaveTestClasses() {
    tg::RegisterEntityClasses();
    RegisterTestClass<TestHero>("Hero");
    for (const char* c : {"Exit", "AntMonster", "MoleMonster", "MinerBotMonster", "EaterSlugMonster", "MonsterSpawner"})
        RegisterTestClass<StillEntity>(c);
    for (const char* c : {"Bonus", "Bomb", "Mine"}) RegisterTestClass<PlainFalling>(c);
}

class CaveTest : public HeadlessCaveTest {
protected:
    void SetUp() override {
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::AudioClips::Clear();
        ASSERT_TRUE(tg::AnimationLibrary::Shared().LoadFromAssets());
        tg::GameOptions::SfxVolume = 1;
        eng::Random::Shared().InitState(7);
        RegisterCaveTestClasses();
        catalogue = LoadBuiltCatalogue();
        ASSERT_TRUE(catalogue);
        platform = std::make_unique<eng::HeadlessPlatform>();
        engine = std::make_unique<eng::Engine>(platform.get());
        engine->RegisterScene("cave", [this](eng::Scene& s) {
            eng::GameObject* camObj = s.CreateObject("Main Camera");
            camera = camObj->AddComponent<eng::Camera>();
            BuildGrid(s);
        });
        engine->LoadScene("cave");
        parser = tg::TextLevelParser(catalogue.get(), false);
    }
    void TearDown() override {
        engine.reset();
        platform.reset();
        tg::GameOptions::SfxVolume = 0;
    }

    // The "Grid" object with the map and the stage of its cave, entities under "Entities".
    void BuildGrid(eng::Scene& s) {
        eng::GameObject* grid = s.CreateObject("Grid");
        map = grid->AddComponent<eng::TileMap>();
        auto* stage = grid->AddComponent<CaveStage>();
        PrepareContext();
        stage->UseContext(context);
        cave = &stage->cave;
        run = &stage->run;
        PrepareCave(s);
    }

    // Sizes the map and the grid, sets the tiles and spawns the entities, as a level load does.
    void Load(const tg::LevelLines& lines) { ASSERT_TRUE(run->ParseLevelIntoCave(parser, lines)); }

    tg::LevelLines Lines() const {
        return parser.LevelToLines(*map, [this](eng::Vec2i c) -> const tg::Entity* {
            const tg::Entity* e = cave->GetEntityAt(c);
            return tg::Cave::IsLive(e) ? e : nullptr;
        });
    }

    // The level's hero, registered or not yet started.
    TestHero* Hero() const { return engine->ActiveScene().FindObjectOfType<TestHero>(); }
    // The player's first input: the hero acts in place and the cave starts.
    void StartCave() {
        ASSERT_NE(Hero(), nullptr);
        Hero()->orders.push_back({0, 0});
        Step();
    }
    const tg::EntityTemplate& Template(const std::string& name) const { return *catalogue->TemplateByName(name); }

    // The registry's lists as they stand, the entities freed since left out.
    std::vector<tg::Entity*> SortedEntities() const { return Resolve(*cave, cave->Registry().SortedEntities()); }
    std::vector<tg::Entity*> EntitiesToSort() const { return Resolve(*cave, cave->Registry().EntitiesToSort()); }
    std::vector<tg::Entity*> EntitiesGarbage() const { return Resolve(*cave, cave->Registry().EntitiesGarbage()); }
    std::vector<tg::Entity*> AllExits() const { return Resolve(*cave, cave->Registry().AllExits()); }
    // Destroys every entity and leaves the run nothing to collect (a level made again in place).
    void ClearRegistry() {
        cave->Registry().ClearRegistry();
        run->OnRegistryCleared();
    }

    tg::TextLevelParser parser;
    tg::LevelRun* run = nullptr;  // the level run of the cave's stage
};

}  // namespace tgtest
