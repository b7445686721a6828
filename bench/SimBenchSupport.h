#pragma once
// The sim tool's run as a benchmark: a 41 x 41 cave played headlessly for 10,000 steps with a
// scripted walk that sweeps the cave. items_per_second is simulation steps per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/SimRun.h"
#include "engine/Files.h"
#include "engine/Log.h"

namespace tgbench {

constexpr int kSimSide = 41;
constexpr int64_t kSimSteps = 10'000;

// A walled cave of kSimSide x kSimSide whose inner cells are pick(roll), roll a repeatable
// number from 0 to 99 drawn from seed, so that every run is the same cave.
template <class Pick>
std::vector<std::string> MakeSimCave(uint32_t seed, Pick pick) {
    std::vector<std::string> lines(kSimSide, std::string(kSimSide, '-'));
    uint32_t r = seed;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return (r >> 8) % 100;
    };
    for (int y = 0; y < kSimSide; ++y)
        for (int x = 0; x < kSimSide; ++x) {
            char& c = lines[static_cast<size_t>(y)][static_cast<size_t>(x)];
            if (x == 0 || y == 0 || x == kSimSide - 1 || y == kSimSide - 1) {
                c = '#';
                continue;
            }
            const uint32_t roll = next();
            c = pick(roll);
        }
    return lines;
}

// Appear, then sweep the cave in rows: right, down, left, down...
inline tg::InputScript MakeSweepWalk() {
    tg::InputScript s;
    s.Append(160, {});
    for (int row = 0; s.TotalSteps() < kSimSteps; ++row) {
        s.Append(26 * 12, tg::StepKeys{row % 2 == 0 ? 1 : -1, 0, false, false});
        s.Append(26, tg::StepKeys{0, -1, false, false});
    }
    return s;
}

// Each iteration loads the cave afresh (outside the timing) and plays the whole walk.
inline void RunSimBench(benchmark::State& state, const std::vector<std::string>& cave) {
    eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
    eng::Log::SetEcho(false);
    const tg::InputScript walk = MakeSweepWalk();
    tg::SimSetup setup;
    setup.lines = cave;
    setup.timer = 1000;
    for (auto _ : state) {
        state.PauseTiming();
        tg::SimRun run;
        run.Load(setup);
        tg::InputScript::Cursor cursor(walk);
        state.ResumeTiming();
        for (int64_t i = 0; i < kSimSteps; ++i) run.Step(cursor.Next());
        benchmark::DoNotOptimize(run.Steps());
    }
    state.SetItemsProcessed(state.iterations() * kSimSteps);
    eng::Log::SetEcho(true);
}

}  // namespace tgbench
