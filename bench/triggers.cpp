// Cost of one trigger-contact pass over boxes laid on a grid, one in five overlapping a neighbour.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/BoxTrigger.h"
#include "engine/Scene.h"

namespace {

void BM_TriggerContacts(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    eng::Scene scene("bench");
    for (int i = 0; i < n; ++i) {
        eng::GameObject* obj = scene.CreateObject("box");
        const float shift = i % 5 == 0 ? 0.5f : 0.f;  // moving between cells: touches the next box
        obj->transform().localPosition = {static_cast<float>(i % side) + shift, static_cast<float>(i / side), 0};
        obj->AddComponent<eng::BoxTrigger>();
    }
    scene.RunPendingStarts();
    eng::TriggerSystem triggers;
    for (auto _ : state) triggers.RunContacts(scene);
    state.SetItemsProcessed(state.iterations() * n);
}

BENCHMARK(BM_TriggerContacts)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
