// The level editor headless: opening a slot (the screen built, the level loaded into the tile
// map and the mock entities), a flood fill over a whole cave and its undo, and a save, for a
// typical 41x41 cave and a 256x256 one.
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "editor/EditorContext.h"
#include "editor/LevelEditorController.h"
#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "levels/UserLevels.h"
#include "platform/headless/HeadlessPlatform.h"
#include "scenes/EditorEditScene.h"
#include "world/TilesAndEntities.h"

namespace {

// Mostly earth, some open space, about one cell in twenty-five an entity; walls around. An
// open level is empty space inside, but for the hero.
std::string MakeLevel(int side, bool open) {
    eng::Random rng(12345);
    const std::string inner = "------..-----.---", things = "O*O*+amgrsbtxk";
    std::string text;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            char c = '#';
            if (x > 0 && y > 0 && x < side - 1 && y < side - 1) {
                c = inner[static_cast<size_t>(rng.Range(0, static_cast<int>(inner.size())))];
                if (rng.Range(0, 100) < 4)
                    c = things[static_cast<size_t>(rng.Range(0, static_cast<int>(things.size())))];
                if (open) c = '.';
            }
            if (x == 1 && y == 1) c = '@';
            text += c;
        }
        text += '\n';
    }
    return text;
}

// One engine on the editing screen of slot 0, holding a level of the given side.
struct Editor {
    eng::HeadlessPlatform platform{1280, 720};
    std::unique_ptr<eng::Engine> engine;
    tg::LevelEditorController* controller = nullptr;

    explicit Editor(int side, bool open = false) {
        eng::Log::SetEcho(false);
        const std::string dir = (std::filesystem::temp_directory_path() / "tg_bench_editor").string();
        std::filesystem::create_directories(dir);
        eng::Files::SetAssets(std::make_shared<eng::DirAssetReader>(TG_ASSETS_DIR));
        eng::Files::SetUserDir(dir);
        eng::Prefs::CloseForTests();
        std::ofstream(dir + "/user_level_0.txt") << MakeLevel(side, open);
        tg::UserLevels::CurrentSaveSlot = 0;
        tg::UserLevels::IsCurrentSlotNewlyCreatedLevel = false;
        eng::Screen::width = 1280;
        eng::Screen::height = 720;
    }
    void Open() {
        engine = std::make_unique<eng::Engine>(&platform);
        tg::EditorContext context;
        context.Refs = tg::TilesAndEntities::Shared();
        static const tg::EditorSceneData data = tg::EditorSceneData::LoadFromAssets();
        engine->RegisterScene("edit", [this, context](eng::Scene& s) {
            controller = tg::EditorEditScene::BuildObjects(s, context, data).controller;
        });
        engine->LoadScene("edit");
        engine->ActiveScene().RunPendingStarts();
    }
};

void BM_OpenSlot(benchmark::State& state) {
    Editor e(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        e.Open();
        benchmark::DoNotOptimize(e.controller->EntityCount());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

void BM_FloodFillAndUndo(benchmark::State& state) {
    Editor e(static_cast<int>(state.range(0)), true);
    e.Open();
    tg::LevelEditorController& c = *e.controller;
    for (auto* b : c.ToolButtons())
        if (b->Tool() == tg::eTool::ERASER) c.OnEditorButtonClicked(b);
    for (auto* b : c.ToolButtons())
        if (b->Tool() == tg::eTool::FLOOD_FILL) c.OnEditorButtonClicked(b);
    const int64_t inside = (state.range(0) - 2) * (state.range(0) - 2) - 1;
    for (auto _ : state) {
        c.OnMapTouched({2, 2}, true);  // all the empty space of the cave
        c.EndStroke();
        c.Undo();
    }
    state.SetItemsProcessed(state.iterations() * inside);
}

void BM_Save(benchmark::State& state) {
    Editor e(static_cast<int>(state.range(0)));
    e.Open();
    for (auto _ : state) e.controller->SaveLevel();
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(0));
}

}  // namespace

BENCHMARK(BM_OpenSlot)->Arg(41)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FloodFillAndUndo)->Arg(41)->Arg(256)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(41)->Arg(256)->Unit(benchmark::kMillisecond);
