// Parsing a level's text and loading it into the tile map and the entity grid, for a
// typical 41x41 cave and a 1000x1000 one.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <benchmark/benchmark.h>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "play/GameController.h"
#include "world/Entity.h"
#include "world/EntityFactory.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace {

// An entity whose update does nothing. Every template's class gets it below, so the load spawns
// and places entities without the game's own entity classes.
class StandIn : public tg::Entity {
public:
    void UpdateEntity() override {}
};

// Built on the first call and kept for the whole process, so both benchmarks share one catalogue
// and the makers are registered once. The benchmarks call it before their loops, which keeps the
// reading of the JSON out of the timing.
tg::TilesAndEntities& Catalogue() {
    static std::unique_ptr<tg::TilesAndEntities> cat = [] {
        std::ifstream in(std::string(TG_SOURCE_DIR) + "/assets/catalogue.json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        auto c = tg::TilesAndEntities::FromJson(ss.str(), &error);
        // A throw here leaves the static unset, so a later call would run the whole setup again.
        if (!c) throw std::runtime_error(error);
        for (const tg::EntityTemplate* t : c->Entities)
            tg::EntityFactory::Register(
                t->Class, [](eng::GameObject& o, const tg::EntityTemplate&, tg::AnimationLibrary*) -> tg::Entity* {
                    return o.AddComponent<StandIn>();
                });
        return c;
    }();
    return *cat;
}

// A walled cave: mostly earth, some open space, about one cell in twenty-five an entity.
tg::LevelLines MakeLevel(int side) {
    eng::Random rng(12345);
    // Repeated characters act as weights: 3 of the 17 are dots, so about 18% of the picks are open
    // space.
    const std::string inner = "------..-----.---";
    const std::string things = "O*O*+amgrsbtxk";
    tg::LevelLines lines(static_cast<size_t>(side), std::string(static_cast<size_t>(side), '#'));
    for (int y = 1; y < side - 1; ++y)
        for (int x = 1; x < side - 1; ++x) {
            // Two numbers are drawn for each inner cell and a third only when r is 0 to 3 of 100.
            // With the fixed seed this order decides the cave, so changing it changes the level
            // being measured.
            const int r = rng.Range(0, 100);
            char c = inner[static_cast<size_t>(rng.Range(0, static_cast<int>(inner.size())))];
            if (r < 4) c = things[static_cast<size_t>(rng.Range(0, static_cast<int>(things.size())))];
            lines[static_cast<size_t>(y)][static_cast<size_t>(x)] = c;
        }
    // Set after the fill, which would overwrite them. The side must be at least 4: at 3 both marks
    // fall on cell (1, 1) and the '@' is lost.
    lines[1][1] = '@';
    lines[static_cast<size_t>(side - 2)][static_cast<size_t>(side - 2)] = '&';
    return lines;
}

void BM_ParseOnly(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const auto lines = MakeLevel(static_cast<int>(state.range(0)));
    const tg::TextLevelParser parser(&Catalogue(), false);
    // Counting gives the callbacks a result that is used, so the compiler can't drop their work.
    int64_t reports = 0;
    for (auto _ : state) {
        parser.ParseLevel(
            lines, nullptr, [&](eng::Vec3i, tg::GameTile&) { ++reports; },
            [&](eng::Vec2i, const tg::EntityTemplate&) { ++reports; });
        benchmark::DoNotOptimize(reports);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_ParseAndLoad(benchmark::State& state) {
    eng::Log::SetEcho(false);
    const auto lines = MakeLevel(static_cast<int>(state.range(0)));
    tg::TilesAndEntities& cat = Catalogue();
    const tg::TextLevelParser parser(&cat, false);
    int64_t entities = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<eng::Scene>("bench");
        eng::GameObject* grid = scene->CreateObject("Grid");
        auto* map = grid->AddComponent<eng::TileMap>();
        auto* gc = grid->AddComponent<tg::GameController>();
        tg::Cave& cave = gc->GetCave();
        cave.Refs = &cat;
        cave.SetTileMap(map);
        cave.EntitiesRoot = &scene->CreateObject("Entities")->transform();
        // Starts again with each load, so the counter reported at the end is one cave's entities
        // and not the sum over the iterations.
        entities = 0;
        state.ResumeTiming();

        gc->Run().ParseLevelIntoCave(parser, lines, [&](eng::Vec2i cell, const tg::EntityTemplate& tmpl) {
            if (tg::Entity* e = tg::EntityFactory::Create(*scene, tmpl, cave.EntitiesRoot)) {
                e->OnSpawned(cell);
                ++entities;
            }
        });

        // The scene is destroyed while the clock is stopped; left to the end of the loop body, its
        // teardown would be timed.
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["entities"] = static_cast<double>(entities);
}

}  // namespace

BENCHMARK(BM_ParseOnly)->Arg(41)->Arg(1000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_ParseAndLoad)
    ->Arg(41)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
