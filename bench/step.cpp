// One simulation step of caves full of boulders and diamonds. Each iteration is one step;
// "median_us" is the median step time. BM_Step times the controller's step alone, BM_Frame a
// whole one-step headless frame (every component, the trigger contacts, the animators).
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TileMap.h"
#include "engine/Time.h"
#include "inhabitants/EntityClasses.h"
#include "levels/GameOptions.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameController.h"
#include "presentation/AnimationLibrary.h"
#include "world/TextLevelParser.h"
#include "world/TilesAndEntities.h"

namespace {

// 41 x 41 inside a wall: boulders and diamonds over empty space, so many fall, roll and
// land while the others rest.
tg::LevelLines BusyCave() {
    eng::Random rng(5);
    tg::LevelLines lines;
    for (int y = 0; y < 41; ++y) {
        std::string line;
        for (int x = 0; x < 41; ++x) {
            if (x == 0 || y == 0 || x == 40 || y == 40) {
                line += '#';
                continue;
            }
            const float r = rng.Value();
            line += r < 0.35f ? 'O' : r < 0.55f ? '*' : r < 0.6f ? '#' : '.';
        }
        lines.push_back(line);
    }
    return lines;
}

// 200 x 200: 10,000 objects piled on the floor (asleep after their first look) and a few
// dozen hanging above the pile that fall onto it.
tg::LevelLines SleepyCave() {
    tg::LevelLines lines(200, std::string(200, '.'));
    // Line 0 is the top row; the floor is the last line.
    lines[199] = std::string(200, '#');
    int placed = 0;
    for (int row = 198; row >= 0 && placed < 9950; --row)
        for (int x = 0; x < 200 && placed < 9950; ++x, ++placed) lines[row][x] = (x + row) % 3 == 0 ? '*' : 'O';
    for (int i = 0; i < 50; ++i) lines[20 + (i % 5) * 10][static_cast<size_t>(i * 4 + 1)] = 'O';
    return lines;
}

class Cave {
public:
    explicit Cave(const tg::LevelLines& lines) {
        engine = std::make_unique<eng::Engine>(&platform);
        engine->RegisterScene("cave", [this](eng::Scene& s) {
            eng::GameObject* grid = s.CreateObject("Grid");
            map = grid->AddComponent<eng::TileMap>();
            gc = grid->AddComponent<tg::GameController>();
            tg::Cave& cave = gc->GetCave();
            cave.Refs = tg::TilesAndEntities::Shared();
            cave.SetTileMap(map);
            cave.EntitiesRoot = &s.CreateObject("Entities")->transform();
        });
        engine->LoadScene("cave");
        gc->Run().ParseLevelIntoCave(tg::TextLevelParser(gc->GetCave().Refs, false), lines);
        Frame();  // everything starts and registers
        gc->GetCave().Registry().OnHeroActed();
    }
    void Frame() { platform.RunFrames(*engine, 1, eng::Time::kFixedDeltaTime); }

    eng::HeadlessPlatform platform;
    std::unique_ptr<eng::Engine> engine;
    eng::TileMap* map = nullptr;
    tg::GameController* gc = nullptr;
};

void Prepare() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::Log::SetEcho(false);
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    tg::AnimationLibrary::Shared().LoadFromAssets();
    tg::RegisterEntityClasses();
    tg::GameOptions::SfxVolume = 0.5f;
}

// Steps the cave; a fresh cave every `period` steps (outside the timing) keeps things falling.
template <bool WholeFrame>
void RunSteps(benchmark::State& state, tg::LevelLines (*level)(), int warmup, int period) {
    Prepare();
    std::vector<double> micros;
    std::unique_ptr<Cave> cave;
    int sinceLoad = 0;
    for (auto _ : state) {
        if (!cave || sinceLoad >= period) {
            state.PauseTiming();
            cave.reset();
            cave = std::make_unique<Cave>(level());
            for (int i = 0; i < warmup; ++i) cave->Frame();
            sinceLoad = 0;
            state.ResumeTiming();
        }
        const auto t0 = std::chrono::steady_clock::now();
        if constexpr (WholeFrame)
            cave->Frame();
        else
            cave->gc->FixedUpdate();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        ++sinceLoad;
    }
    std::nth_element(micros.begin(), micros.begin() + static_cast<std::ptrdiff_t>(micros.size() / 2), micros.end());
    state.counters["median_us"] = micros.empty() ? 0 : micros[micros.size() / 2];
    state.counters["entities"] = cave ? static_cast<double>(cave->gc->GetCave().Registry().SortedEntities().size()) : 0;
}

void BM_Step_Busy41(benchmark::State& s) { RunSteps<false>(s, BusyCave, 0, 300); }
void BM_Frame_Busy41(benchmark::State& s) { RunSteps<true>(s, BusyCave, 0, 300); }
void BM_Step_Sleepy200(benchmark::State& s) { RunSteps<false>(s, SleepyCave, 2, 400); }
void BM_Frame_Sleepy200(benchmark::State& s) { RunSteps<true>(s, SleepyCave, 2, 400); }

BENCHMARK(BM_Step_Busy41)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Busy41)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step_Sleepy200)->Iterations(800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Frame_Sleepy200)->Iterations(800)->Unit(benchmark::kMicrosecond);

}  // namespace
