// The step of the first order on the largest cave of the typical mix (CaveMix.h), timed inside
// the program: the whole cave starts in that step, and a run of the sim tool minus a shorter
// one hides it in the noise of a busy machine. Each repetition loads the cave afresh and waits
// for the first order outside the timing; the figure is the process's CPU time of the step.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "CaveMix.h"
#include "app/SimRun.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

// Steps of the hero's appearance: its first order is taken at the step after these.
constexpr int64_t kAppear = 170;

void BM_FirstLiveStep1000(benchmark::State& state) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    eng::Log::SetEcho(false);
    tg::SimSetup setup;
    setup.lines = tgbench::MixCave(1000, 1000);
    setup.timer = 100000;
    for (auto _ : state) {
        state.PauseTiming();
        auto run = std::make_unique<tg::SimRun>();
        run->Load(setup);
        for (int64_t i = 0; i < kAppear; ++i) run->Step({});
        state.ResumeTiming();
        run->Step(tg::StepKeys{-1, 0, false, false});
        state.PauseTiming();
        run.reset();
        state.ResumeTiming();
    }
    eng::Log::SetEcho(true);
}
BENCHMARK(BM_FirstLiveStep1000)
    ->Iterations(1)
    ->Repetitions(7)
    ->ReportAggregatesOnly(false)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

}  // namespace
