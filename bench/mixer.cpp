// Cost of mixing one device block (1,024 frames at 44.1 kHz, 23.2 ms of sound) with n voices
// of a looping hiss: at the device rate (a straight copy), at varied pitches of 0.93 (the
// ready-made kernel) and 1.07 (the kernel widened to filter what would alias), and at pitch 2
// (a fuse about to blow, the kernel twice as wide).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/Audio.h"

namespace {

eng::ClipPtr Hiss() {
    auto clip = std::make_shared<eng::AudioClip>();
    clip->sampleRate = 44100;
    uint32_t x = 1;
    for (int i = 0; i < 44100; ++i) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        clip->samples.push_back(static_cast<float>(x >> 8) / 16777216.f - 0.5f);
    }
    return clip;
}

void BM_MixBlock(benchmark::State& state) {
    const int voices = static_cast<int>(state.range(0));
    const float pitch = static_cast<float>(state.range(1)) / 100.f;
    eng::Mixer mixer;
    const eng::ClipPtr hiss = Hiss();
    for (int v = 0; v < voices; ++v) mixer.StartVoice(static_cast<uint64_t>(v), hiss, {0.2f, pitch, true});
    std::vector<float> out(1024);
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.f);
        mixer.Render(out.data(), out.size(), 44100);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * voices * 1024);
}

BENCHMARK(BM_MixBlock)
    ->ArgsProduct({{1, 8, 16}, {100, 93, 107, 200}})
    ->ArgNames({"voices", "pitch%"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
