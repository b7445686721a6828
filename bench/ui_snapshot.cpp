// What --ui-out costs a frame: the snapshot of the play screen's widgets taken and compared
// with the last one (every frame), and its JSON text (only when something changed).
#include <memory>

#include <benchmark/benchmark.h>

#include "app/UiSnapshot.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Time.h"
#include "inhabitants/EntityClasses.h"
#include "levels/PlayState.h"
#include "platform/headless/HeadlessPlatform.h"
#include "play/GameContext.h"
#include "presentation/AnimationLibrary.h"
#include "scenes/PlayScene.h"

namespace {

// The play screen of a small cave, a few seconds in (the hero and the controls shown).
struct PlayScreen {
    PlayScreen() {
        eng::Log::SetEcho(false);
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        tg::AnimationLibrary::Shared().LoadFromAssets();
        tg::RegisterEntityClasses();
        eng::Screen::width = 1280;
        eng::Screen::height = 720;
        tg::PlayState state;
        state.Mode = tg::PlayMode::USER_LEVEL;
        state.Lines = {"##########", "#@--*---&#", "#--O--*--#", "##########"};
        state.IsFirstTry = true;
        tg::PlayState::Current = state;
        engine = std::make_unique<eng::Engine>(&platform);
        engine->RegisterScene("play", [](eng::Scene& s) { tg::PlayScene::Build(s, tg::GameContext::Program()); });
        engine->LoadScene("play");
        platform.RunFrames(*engine, 240, 1.0 / 60);
    }
    eng::HeadlessPlatform platform{1280, 720};
    std::unique_ptr<eng::Engine> engine;
};

PlayScreen& Screen() {
    static PlayScreen screen;
    return screen;
}

void BM_UiSnapshotTakeAndCompare(benchmark::State& state) {
    const eng::Scene& scene = Screen().engine->ActiveScene();
    tg::UiSnapshot last = tg::UiSnapshot::Take(scene, 1280, 720);
    for (auto _ : state) {
        const tg::UiSnapshot now = tg::UiSnapshot::Take(scene, 1280, 720);
        benchmark::DoNotOptimize(now == last);
    }
    state.counters["widgets"] = static_cast<double>(last.widgets.size());
}

void BM_UiSnapshotJson(benchmark::State& state) {
    const tg::UiSnapshot s = tg::UiSnapshot::Take(Screen().engine->ActiveScene(), 1280, 720);
    for (auto _ : state) benchmark::DoNotOptimize(s.ToJson());
}

BENCHMARK(BM_UiSnapshotTakeAndCompare)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiSnapshotJson)->Unit(benchmark::kMicrosecond);

}  // namespace
