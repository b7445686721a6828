#pragma once
// What a cave test puts in its scene instead of a play screen: a component that owns a cave
// and its level run and does for them what the screen does for its own, nothing more. It
// takes the tile map of its object, steps the cave's registry once per fixed step (not while
// paused), builds the dormant entities the main camera shows after the camera has moved,
// tells the run of registrations, the first step and the first order, and detaches the
// entities when it goes. A scene built again gets a new stage, so every scene a fresh cave.
#include <vector>

#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "play/GameContext.h"
#include "play/LevelRun.h"
#include "world/Cave.h"
#include "world/Entity.h"

namespace tgtest {

class CaveStage : public eng::Component, private tg::CaveListener {
public:
    tg::Cave cave;
    tg::LevelRun run{cave};

    // The options the sounds read, the animations the entities get, the run's play state and
    // services: the context's, as the play screen takes them.
    void UseContext(tg::GameContext& context) {
        run.SetContext(context);
        cave.Effects().SfxVolume = &context.Options().SfxVolume;
        cave.Animations = &context.Animations();
    }

    void Awake() override {
        cave.SetScene(&gameObject().GetScene());
        cave.Listener = this;
        cave.SetTileMap(gameObject().GetComponent<eng::TileMap>());
        cave.CreateEntityGrid();
    }
    void FixedUpdate() override {
        if (!cave.Registry().IsPaused()) cave.Registry().Step();
    }
    void LateUpdate() override {
        if (const eng::Camera* camera = eng::Camera::Main()) cave.BuildObjectsIn(camera->ViewRect());
    }
    void OnDestroy() override { cave.Registry().DetachAll(); }

private:
    void OnEntityRegistered(tg::Entity& entity) override { run.OnEntityRegistered(entity); }
    void OnDormantRegistered(tg::Entity& prototype, size_t count) override {
        run.OnEntitiesRegistered(prototype, count);
    }
    void OnFirstStep() override { run.CheckToOpenExits(); }
    void OnFirstOrder() override { run.OnFirstOrder(); }
};

// The entities a list of the registry names, those freed since left out.
inline std::vector<tg::Entity*> Resolve(const tg::Cave& cave, const std::vector<tg::EntityHandle>& handles) {
    std::vector<tg::Entity*> out;
    out.reserve(handles.size());
    for (tg::EntityHandle h : handles)
        if (tg::Entity* e = cave.Registry().Get(h)) out.push_back(e);
    return out;
}

}  // namespace tgtest
