#pragma once
// The cave of the step tests with the real items, monsters and spawners: a scripted stand-in
// hero (kind HERO) starts the cave with one order, and templates can be tuned per test on
// the fixture's own copy of the catalogue before the level is loaded.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "inhabitants/AntMonster.h"
#include "inhabitants/EaterSlugMonster.h"
#include "inhabitants/InhabitantClasses.h"
#include "inhabitants/MinerBotMonster.h"
#include "inhabitants/MoleMonster.h"
#include "presentation/SpriteAnimator.h"
#include "world/EntityFactory.h"
#include "world/ExplosionFx.h"
#include "world/GameTile.h"
#include "world/StepTestSupport.h"
#include "world/TemplateAnimations.h"

namespace tgtest {

// The four ways a monster can go, y up.
inline constexpr eng::Vec2i kUp{0, 1}, kDown{0, -1}, kLeft{-1, 0}, kRight{1, 0};

// A monster species the test can turn to a direction once it has started.
struct Steerable {
    virtual ~Steerable() = default;
    virtual void SteerTo(eng::Vec2i dir) = 0;
};

template <class M>
class Steered : public M, public Steerable {
public:
    void SteerTo(eng::Vec2i dir) override {
        this->TurnTo(dir);
        this->FaceDirection();
    }
};

// The real class with its animator, built as its Steered form.
template <class M>
void RegisterSteered(const char* className) {
    tg::EntityFactory::Register(
        className,
        [](eng::GameObject& obj, const tg::EntityTemplate& tmpl, tg::AnimationLibrary* animations) -> tg::Entity* {
            tg::AddTemplateAnimator(obj, tmpl, "idle", animations);
            return obj.AddComponent<Steered<M>>();
        });
}

class InhabitantTest : public CaveTest {
protected:
    void SetUp() override {
        CaveTest::SetUp();
        tg::RegisterInhabitantClasses();
        RegisterSteered<tg::AntMonster>("AntMonster");
        RegisterSteered<tg::EaterSlugMonster>("EaterSlugMonster");
        RegisterSteered<tg::MinerBotMonster>("MinerBotMonster");
        RegisterSteered<tg::MoleMonster>("MoleMonster");
        cave->DigTileAnimTemplate = [this](eng::Vec3) { ++digAnimations; };
    }

    // Changes a setting of a catalogue template (before Load).
    void Tune(const std::string& tmpl, const std::string& key, nlohmann::json value) {
        catalogue->TemplateByName(tmpl)->Settings[key] = std::move(value);
    }

    // Loads a level in place of the one before (cases of a table sharing one cave).
    void Reload(const tg::LevelLines& lines) {
        ClearRegistry();
        removedAtStep.clear();
        platform->sounds.clear();
        Load(lines);
    }

    // Runs the starts (the hero gives no order yet, so nothing acts), then turns the monster.
    void Steer(eng::Vec2i cell, eng::Vec2i dir) {
        if (!cave->Registry().DoneFirstUpdate()) Step();
        auto* m = At<Steerable>(cell);
        ASSERT_NE(m, nullptr) << cell.ToString();
        m->SteerTo(dir);
    }
    // The animation the entity's animator plays.
    std::string AnimOf(const tg::Entity* e) const {
        auto* animator = e ? e->gameObject().GetComponentInChildren<tg::SpriteAnimator>(true) : nullptr;
        return animator && animator->CurrentAnim() ? animator->CurrentAnim()->AnimName : "";
    }

    tg::TileType TileAt(eng::Vec2i c) const { return cave->GetTileAt(c).Type; }

    // Explosion effects standing on the cell right now.
    int EffectsAt(eng::Vec2i cell) const {
        int n = 0;
        const eng::Vec3 w = cave->CellToWorld(cell);
        for (auto* fx : engine->ActiveScene().FindObjectsOfType<tg::ExplosionFx>(true)) {
            const eng::Vec3 p = fx->transform().Position();
            n += (p.x == w.x && p.y == w.y) ? 1 : 0;
        }
        return n;
    }

    // The simulation step in which the entity is removed, recorded by its removal event.
    void WatchRemoval(tg::Entity* e, const std::string& name) {
        ASSERT_NE(e, nullptr) << name;
        removals.push_back(e->OnEntityRemoved.Subscribe(
            [this, name](tg::Entity&) { removedAtStep[name] = eng::Time::fixedStepCount; }));
    }
    int64_t RemovedAt(const std::string& name) const {
        auto it = removedAtStep.find(name);
        return it == removedAtStep.end() ? -1 : it->second;
    }

    // Counts the steps as it goes: steps since the cave was started.
    void StepTo(int64_t stepsSinceStart) {
        while (eng::Time::fixedStepCount - startStep < stepsSinceStart) Step();
    }
    void Start() {
        StartCave();
        startStep = eng::Time::fixedStepCount - 1;
    }

    int digAnimations = 0;
    int64_t startStep = 0;
    std::map<std::string, int64_t> removedAtStep;
    std::vector<eng::Subscription> removals;
};

}  // namespace tgtest
