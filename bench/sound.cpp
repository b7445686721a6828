// What the sounds made from recipes cost the game as it plays: one device block (1,024
// frames, 23.2 ms) of each track streamed from its recipe, on the device's thread (and on the
// browser's one thread), and the first play of each effect, rendered on the game's thread.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "sound/Song.h"
#include "sound/SongPlayer.h"
#include "sound/Synth.h"

namespace {

nlohmann::json Recipes(const char* file) {
    std::ifstream in(std::string(TG_SOURCE_DIR) + "/assets/" + file);
    return nlohmann::json::parse(in);
}

void BM_MusicBlock(benchmark::State& state) {
    const auto songs = snd::parseSongBook(Recipes("music.json")).songs;
    const auto song = std::make_shared<const snd::Song>(songs.at(static_cast<size_t>(state.range(0))));
    snd::SongPlayer player(song, 44100);
    std::vector<float> out(1024);
    for (auto _ : state) {
        player.Render(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetLabel(song->name);
    state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MusicBlock)->DenseRange(0, 3)->ArgName("track")->Unit(benchmark::kMicrosecond);

void BM_FirstPlayOfAnEffect(benchmark::State& state) {
    const snd::SoundBook book = snd::parseSoundBook(Recipes("sounds.json"));
    const snd::Clip& clip = book.clips.at(static_cast<size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(snd::render(clip, book.sampleRate));
    state.SetLabel(clip.name);
}
BENCHMARK(BM_FirstPlayOfAnEffect)->DenseRange(0, 23)->ArgName("clip")->Unit(benchmark::kMillisecond);

}  // namespace
