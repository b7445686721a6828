#pragma once
// What the step and level-run fixtures share: a headless engine stepped one 0.02 s frame per
// simulation step, the sounds the platform was asked to play, the built catalogue, a context
// of the fixture's own, and the cave under test, which each fixture's scene builder sets (a
// cave of its own, or the play screen's). The context keeps the program's play state and
// options, which the cases set as the menus would.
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
#include "world/Cave.h"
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
    // The context as the screens of these tests read it.
    void PrepareContext() {
        context.SetPlay(tg::PlayState::Current);
        context.SetOptions(tg::GameOptions::Current);
        context.SetCatalogue(catalogue.get());
    }
    // The cave's settings a level load needs: the catalogue, entities under "Entities".
    void PrepareCave(eng::Scene& s) {
        cave->Refs = catalogue.get();
        cave->EntitiesRoot = &s.CreateObject("Entities")->transform();
    }

    void Step(int n = 1) { platform->RunFrames(*engine, n, eng::Time::kFixedDeltaTime); }

    template <class T = tg::Entity>
    T* At(eng::Vec2i cell) const {
        return dynamic_cast<T*>(cave->GetEntityAt(cell));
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
    tg::Cave* cave = nullptr;  // the cave of the scene built last
};

}  // namespace tgtest
