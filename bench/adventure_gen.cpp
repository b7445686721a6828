// Time of one adventure level generation per size, with the shipped adventure pack.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Files.h"
#include "engine/Log.h"
#include "levels/AdventureGenerator.h"
#include "levels/LevelsPack.h"
#include "levels/LevelsPackLoader.h"

namespace {

// Loads the level packs once, keeps the first that is in adventure mode and has a generator, and
// times that generator at each size from 0 to 4, one level per iteration.
std::shared_ptr<tg::LevelsPack> Adventure() {
    static std::shared_ptr<tg::LevelsPack> pack = [] {
        eng::Log::SetEcho(false);  // repairs log a line each
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        for (auto& p : tg::LevelsPackLoader::LoadAll())
            if (p->IsAdventureMode && p->Generator) return p;
        return std::shared_ptr<tg::LevelsPack>();
    }();
    return pack;
}

void BM_GenerateAdventureLevel(benchmark::State& state) {
    auto pack = Adventure();
    if (!pack) {
        state.SkipWithError("no adventure pack in the assets");
        return;
    }
    const auto size = static_cast<tg::LevelSize>(state.range(0));
    int32_t seed = 0;
    int64_t failures = 0;
    for (auto _ : state) {
        // Seeds count up from 0 within a run, so the figure is a mean over different levels, and
        // runs of equal length time the same ones.
        auto lines = pack->Generator->GenerateAdventureLevel(*pack, seed++, size);
        failures += lines ? 0 : 1;
        benchmark::DoNotOptimize(lines);
    }
    // A plain total over the run, not a share of its iterations.
    state.counters["bailouts"] = benchmark::Counter(static_cast<double>(failures));
    state.SetLabel(tg::ToString(size));
}

BENCHMARK(BM_GenerateAdventureLevel)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
