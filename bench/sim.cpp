// The sim tool's run: a 41 x 41 cave played headlessly for 10,000 steps with a scripted walk.
// items_per_second is the number of simulation steps per second (the game needs 50).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Files.h"
#include "engine/Log.h"

#include "app/InputScript.h"
#include "app/LevelRunWatch.h"
#include "app/SimReport.h"
#include "app/SimRun.h"

namespace {

constexpr int kSide = 41;
constexpr int64_t kSteps = 10'000;

// Earth with walls around, scattered boulders, diamonds, a few monsters and spawners.
std::vector<std::string> MakeCave() {
    std::vector<std::string> lines(kSide, std::string(kSide, '-'));
    uint32_t r = 12345;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return (r >> 8) % 100;
    };
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            char& c = lines[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (x == 0 || y == 0 || x == kSide - 1 || y == kSide - 1) {
                c = '#';
                continue;
            }
            const uint32_t roll = next();
            c = roll < 8 ? 'O' : roll < 14 ? '*' : roll < 18 ? '.' : roll < 20 ? '#' : roll < 21 ? 'a' : roll < 22 ? 'm' : '-';
        }
    lines[1][1] = '@';
    lines[1][2] = '-';
    lines[2][1] = '-';
    lines[kSide - 2][kSide - 2] = '&';
    lines[20][20] = 'A';
    return lines;
}

// Appear, then sweep the cave in rows: right, down, left, down...
tg::InputScript MakeWalk() {
    tg::InputScript s;
    s.Append(160, {});
    for (int row = 0; s.TotalSteps() < kSteps; ++row) {
        s.Append(26 * 12, tg::StepKeys{row % 2 == 0 ? 1 : -1, 0, false, false});
        s.Append(26, tg::StepKeys{0, -1, false, false});
    }
    return s;
}

void BM_Sim41x41(benchmark::State& state) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    eng::Log::SetEcho(false);
    const tg::InputScript walk = MakeWalk();
    tg::SimSetup setup;
    setup.lines = MakeCave();
    setup.timer = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        tg::SimRun run;
        run.Load(setup);
        tg::InputScript::Cursor cursor(walk);
        state.ResumeTiming();
        for (int64_t i = 0; i < kSteps; ++i) run.Step(cursor.Next());
        benchmark::DoNotOptimize(run.Steps());
    }
    state.SetItemsProcessed(state.iterations() * kSteps);
    eng::Log::SetEcho(true);
}
BENCHMARK(BM_Sim41x41)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
