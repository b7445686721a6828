// The sim run of the level-run benchmark on a busier cave: 41 x 41 with 5 spawners and 30
// monsters of the four species, played headlessly for 10,000 steps with a scripted walk.
// items_per_second is the number of simulation steps per second (the game needs 50).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/SimRun.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace {

constexpr int kSide = 41;
constexpr int64_t kSteps = 10'000;

// Open galleries and earth with walls around, boulders and diamonds; the monsters and the
// spawners stand on a regular pattern so that every run is the same cave.
std::vector<std::string> MakeCave() {
    std::vector<std::string> lines(kSide, std::string(kSide, '-'));
    uint32_t r = 4242;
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
            c = roll < 5 ? 'O' : roll < 9 ? '*' : roll < 55 ? '.' : roll < 58 ? '#' : '-';
        }
    const char species[] = {'a', 'g', 'm', 'r', 's', 'a'};
    int placed = 0;
    for (int y = 4; y < kSide - 2 && placed < 30; y += 6)
        for (int x = 4; x < kSide - 2 && placed < 30; x += 6)
            lines[static_cast<size_t>(y)][static_cast<size_t>(x)] = species[placed++ % 6];
    const char spawners[] = {'A', 'G', 'M', 'A', 'G'};
    for (int i = 0; i < 5; ++i) lines[static_cast<size_t>(7 + 6 * i)][static_cast<size_t>(20)] = spawners[i];
    lines[1][1] = '@';
    lines[1][2] = '-';
    lines[2][1] = '-';
    lines[kSide - 2][kSide - 2] = '&';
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

void BM_Monsters41x41(benchmark::State& state) {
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
BENCHMARK(BM_Monsters41x41)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
