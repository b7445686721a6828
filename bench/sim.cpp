// The sim tool's run: a 41 x 41 cave played headlessly for 10,000 steps with a scripted walk.
// items_per_second is the number of simulation steps per second (the game needs 50).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "SimBenchSupport.h"

namespace {

using tgbench::kSimSide;

// Earth with walls around, scattered boulders, diamonds, a few monsters and spawners.
std::vector<std::string> MakeCave() {
    std::vector<std::string> lines = tgbench::MakeSimCave(12345, [](uint32_t roll) {
        return roll < 8    ? 'O'
               : roll < 14 ? '*'
               : roll < 18 ? '.'
               : roll < 20 ? '#'
               : roll < 21 ? 'a'
               : roll < 22 ? 'm'
                           : '-';
    });
    lines[1][1] = '@';
    lines[1][2] = '-';
    lines[2][1] = '-';
    lines[kSimSide - 2][kSimSide - 2] = '&';
    lines[20][20] = 'A';
    return lines;
}

void BM_Sim41x41(benchmark::State& state) { tgbench::RunSimBench(state, MakeCave()); }
BENCHMARK(BM_Sim41x41)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
