#pragma once
// What the step and level-run fixtures share: a headless engine whose play grid (tile map,
// sound source and controller over the built catalogue, on a context of the fixture's own)
// is made by BuildGrid, stepped one 0.02 s frame per simulation step, with the sounds the
// platform was asked to play. The context keeps the program's play state and options, which
// the cases set as the menus would.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "levels/GameOptions.h"
#include "levels/PlayState.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "play/GameController.h"
#include "world/Entity.h"
#include "world/TilesAndEntities.h"

namespace tgtest {

inline std::unique_ptr<tg::TilesAndEntities> LoadBuiltCatalogue() {
    auto text = eng::Files::ReadAsset("catalogue.json");
    EXPECT_TRUE(text);
    std::string error;
    auto cat = text ? tg::TilesAndEntities::FromJson(*text, &error) : nullptr;
    EXPECT_TRUE(cat) << error;
    return cat;
}

class HeadlessCaveTest : public ::testing::Test {
protected:
    // The "Grid" object with the map, its sound source and the controller, entities under "Entities".
    void BuildGrid(eng::Scene& s) {
        eng::GameObject* grid = s.CreateObject("Grid");
        map = grid->AddComponent<eng::TileMap>();
        grid->AddComponent<eng::AudioSource>();
        gc = grid->AddComponent<tg::GameController>();
        context.SetPlay(tg::PlayState::Current);
        context.SetOptions(tg::GameOptions::Current);
        context.SetCatalogue(catalogue.get());
        gc->UseContext(context);
        gc->Refs = catalogue.get();
        gc->SetTileMap(map);
        gc->EntitiesRoot = &s.CreateObject("Entities")->transform();
    }

    void Step(int n = 1) { platform->RunFrames(*engine, n, eng::Time::kFixedDeltaTime); }

    template <class T = tg::Entity>
    T* At(eng::Vec2i cell) const {
        return dynamic_cast<T*>(gc->GetEntityAt(cell));
    }
    size_t SoundsOf(const std::string& clip) const {
        size_t n = 0;
        for (const auto& s : platform->sounds) n += s.clip == clip ? 1 : 0;
        return n;
    }

    std::unique_ptr<tg::TilesAndEntities> catalogue;
    tg::GameContext context;  // before the engine: the screen reads it until it goes
    std::unique_ptr<eng::HeadlessPlatform> platform;
    std::unique_ptr<eng::Engine> engine;
    eng::Camera* camera = nullptr;
    eng::TileMap* map = nullptr;
    tg::GameController* gc = nullptr;
};

}  // namespace tgtest
