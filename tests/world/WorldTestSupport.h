#pragma once
// A bare scene for the grid tests, with no engine running it: a tile map and the cave over it
// (on a stage of its own) wired to the real catalogue, and stand-in entity classes for every
// catalogue class.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CaveStage.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "levels/GameOptions.h"
#include "play/GameContext.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/FallingEntity.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace tgtest {

class TestEntity : public tg::Entity {
public:
    void UpdateEntity() override {}
    using Entity::SetCell;
};

class TestFalling : public tg::FallingEntity {
public:
    void UpdateEntity() override {}
    // Sets the inherited flag by hand, as the empty UpdateEntity does nothing that could set it.
    void Sleep() { _isAsleep = true; }
    using Entity::SetCell;

protected:
    void OnCollisionButNotFallingOn(tg::Entity&) override {}
};

inline std::string ReadSourceFile(const std::string& relative) {
    // Binary mode keeps the bytes as they are on every platform. If the file cannot be opened, the
    // result is an empty string and no error is raised here.
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/" + relative, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::unique_ptr<tg::TilesAndEntities> LoadCatalogue() {
    std::string error;
    auto cat = tg::TilesAndEntities::FromJson(ReadSourceFile("assets/catalogue.json"), &error);
    // Reports the parser's message and still returns null; the ASSERT in SetUp then stops the
    // test.
    EXPECT_TRUE(cat) << error;
    return cat;
}

// Things that fall are TestFalling, everything else TestEntity.
inline void RegisterStandInClasses() {
    for (const char* c : {"Boulder", "Diamond", "Bonus", "Bomb", "Mine", "TestFalling"})
        tg::EntityFactory::Register(
            c, [](eng::GameObject& o, const tg::EntityTemplate&, tg::AnimationLibrary*) -> tg::Entity* {
                return o.AddComponent<TestFalling>();
            });
    for (const char* c : {"Hero", "Exit", "AntMonster", "MoleMonster", "MinerBotMonster", "EaterSlugMonster",
                          "MonsterSpawner", "TestEntity"})
        tg::EntityFactory::Register(
            c, [](eng::GameObject& o, const tg::EntityTemplate&, tg::AnimationLibrary*) -> tg::Entity* {
                return o.AddComponent<TestEntity>();
            });
}

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterStandInClasses();
        catalogue = LoadCatalogue();
        ASSERT_TRUE(catalogue);
        scene = std::make_unique<eng::Scene>("test");
        eng::GameObject* grid = scene->CreateObject("Grid");
        map = grid->AddComponent<eng::TileMap>();
        auto* stage = grid->AddComponent<CaveStage>();
        context.SetOptions(tg::GameOptions::Current);
        stage->UseContext(context);
        cave = &stage->cave;
        run = &stage->run;
        cave->Refs = catalogue.get();
        cave->EntitiesRoot = &scene->CreateObject("Entities")->transform();
        parser = tg::TextLevelParser(catalogue.get(), false);
    }
    void TearDown() override { scene.reset(); }

    // Sizes the map and the grid, sets the tiles and spawns stand-ins, as a level load does.
    void Load(const tg::LevelLines& lines) {
        ASSERT_TRUE(run->ParseLevelIntoCave(
            parser, lines, [&](eng::Vec2i cell, const tg::EntityTemplate& tmpl) { Spawn(tmpl, cell); }));
    }

    // Built and placed without the occupancy test of SpawnEntity, one of the cave's all the same.
    tg::Entity* Spawn(const tg::EntityTemplate& tmpl, eng::Vec2i cell) {
        tg::Entity* e = tg::EntityFactory::Create(*scene, tmpl, cave->EntitiesRoot, cave->Animations);
        if (!e) return nullptr;
        cave->Registry().Adopt(*e);
        e->OnSpawned(cell);
        return e;
    }
    tg::Entity* SpawnByName(const std::string& name, eng::Vec2i cell) {
        return Spawn(*catalogue->TemplateByName(name), cell);
    }
    TestFalling* SpawnFalling(eng::Vec2i cell) { return dynamic_cast<TestFalling*>(SpawnByName("Boulder", cell)); }
    TestEntity* SpawnStill(eng::Vec2i cell) { return dynamic_cast<TestEntity*>(SpawnByName("MonsterMole", cell)); }

    tg::LevelLines Lines() const {
        return parser.LevelToLines(*map, [this](eng::Vec2i c) -> const tg::Entity* { return cave->GetEntityAt(c); });
    }

    // The registry's lists as they stand, the entities freed since left out.
    std::vector<tg::Entity*> EntitiesToSort() const { return Resolve(*cave, cave->Registry().EntitiesToSort()); }
    std::vector<tg::Entity*> EntitiesGarbage() const { return Resolve(*cave, cave->Registry().EntitiesGarbage()); }

    std::unique_ptr<tg::TilesAndEntities> catalogue;
    tg::GameContext context;  // before the scene: the cave reads its options until it goes
    std::unique_ptr<eng::Scene> scene;
    eng::TileMap* map = nullptr;
    tg::Cave* cave = nullptr;
    tg::LevelRun* run = nullptr;
    tg::TextLevelParser parser;
};

}  // namespace tgtest
