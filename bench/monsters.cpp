// The sim run of the level-run benchmark on a busier cave: 41 x 41 with 5 spawners and 30
// monsters of the four species, played headlessly for 10,000 steps with a scripted walk.
// items_per_second is the number of simulation steps per second (the game needs 50).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SimBenchSupport.h"

namespace {

using tgbench::kSimSide;

// Open galleries and earth with walls around, boulders and diamonds; the monsters and the
// spawners stand on a regular pattern so that every run is the same cave.
std::vector<std::string> MakeCave() {
    std::vector<std::string> lines = tgbench::MakeSimCave(4242, [](uint32_t roll) {
        return roll < 5 ? 'O' : roll < 9 ? '*' : roll < 55 ? '.' : roll < 58 ? '#' : '-';
    });
    const char species[] = {'a', 'g', 'm', 'r', 's', 'a'};
    int placed = 0;
    for (int y = 4; y < kSimSide - 2 && placed < 30; y += 6)
        for (int x = 4; x < kSimSide - 2 && placed < 30; x += 6)
            lines[static_cast<size_t>(y)][static_cast<size_t>(x)] = species[placed++ % 6];
    const char spawners[] = {'A', 'G', 'M', 'A', 'G'};
    for (int i = 0; i < 5; ++i) lines[static_cast<size_t>(7 + 6 * i)][static_cast<size_t>(20)] = spawners[i];
    lines[1][1] = '@';
    lines[1][2] = '-';
    lines[2][1] = '-';
    lines[kSimSide - 2][kSimSide - 2] = '&';
    return lines;
}

void BM_Monsters41x41(benchmark::State& state) { tgbench::RunSimBench(state, MakeCave()); }
BENCHMARK(BM_Monsters41x41)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
