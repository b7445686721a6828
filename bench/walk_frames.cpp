// How evenly a walking hero moves from one frame to the next at a display's rates: the game
// in its window (software renderer, needs a display) on a long corridor, the hero walking
// right from the first step, frames of exactly 1/rate seconds. For each rate, the hero's
// drawn movement between frames while it walks steadily: the mean, the smallest and largest,
// and the spread ((largest - smallest) / mean).
//   bench_walk_frames [--rates 30,60,120,144] [--frames-per-rate 240]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/WindowGame.h"
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "inhabitants/Hero.h"
#include "play/GameController.h"

namespace fs = std::filesystem;

namespace {

std::vector<int> Rates(const std::string& list) {
    std::vector<int> out;
    std::stringstream in(list);
    for (std::string r; std::getline(in, r, ',');) out.push_back(std::atoi(r.c_str()));
    return out;
}

// One launch on the corridor; the hero's drawn x after each frame.
std::vector<float> Walk(const fs::path& dir, int rate, int frames) {
    tg::WindowGame game;
    const std::vector<std::string> args{"--level",    (dir / "corridor.txt").string(),
                                        "--input",    (dir / "walk.in").string(),
                                        "--data-dir", (dir / ("data_" + std::to_string(rate))).string(),
                                        "--assets",   TG_ASSETS_DIR,
                                        "--ads",      "off",
                                        "--seed",     "1"};
    if (game.Start(args)) return {};
    std::vector<float> xs;
    const double frame = 1.0 / rate;
    for (int f = 0; f < frames; ++f) {
        game.Engine().RunFrame(frame);
        const tg::GameController* gc = tg::GameController::It();
        const tg::Hero* hero = gc ? gc->Run().GetHero() : nullptr;
        xs.push_back(hero ? hero->transform().DrawnPosition().x : 0.f);
    }
    return xs;
}

}  // namespace

int main(int argc, char** argv) {
    std::string rates = "30,60,120,144";
    int frames = 240;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i];
        if (a == "--rates") rates = argv[i + 1];
        if (a == "--frames-per-rate") frames = std::atoi(argv[i + 1]);
    }
    const fs::path dir = fs::temp_directory_path() / ("tg_bench_walk_" + std::to_string(getpid()));
    fs::create_directories(dir);
    {
        // A corridor far longer than the walk, the exit at its end.
        const int length = 400;
        std::ofstream level(dir / "corridor.txt");
        level << std::string(length, '#') << "\n#@" << std::string(length - 4, '-') << "&#\n"
              << std::string(length, '#') << "\n";
        std::ofstream walk(dir / "walk.in");
        walk << "100000 R\n";
    }
    std::printf("| rate (Hz) | frames walking | mean move (cells) | smallest | largest | spread |\n");
    std::printf("|---|---|---|---|---|---|\n");
    int status = 0;
    for (const int rate : Rates(rates)) {
        const std::vector<float> xs = Walk(dir, rate, frames);
        if (xs.size() < 3) {
            std::fprintf(stderr, "bench_walk_frames: the game did not start at %d Hz\n", rate);
            status = 1;
            continue;
        }
        // The steady walk: from the first frame that moved, leaving a quarter of a second for
        // the start, to the last that moved.
        std::vector<float> moves;
        for (size_t i = 1; i < xs.size(); ++i) moves.push_back(xs[i] - xs[i - 1]);
        const auto first = std::find_if(moves.begin(), moves.end(), [](float m) { return m > 0; });
        const auto last = std::find_if(moves.rbegin(), moves.rend(), [](float m) { return m > 0; }).base();
        const auto settle = static_cast<std::ptrdiff_t>(rate / 4);
        if (first == moves.end() || last - first <= settle + 2) {
            std::fprintf(stderr, "bench_walk_frames: the hero did not walk at %d Hz\n", rate);
            status = 1;
            continue;
        }
        const std::vector<float> steady(first + settle, last);
        double sum = 0;
        for (float m : steady) sum += m;
        const double mean = sum / static_cast<double>(steady.size());
        const auto [lo, hi] = std::minmax_element(steady.begin(), steady.end());
        std::printf("| %d | %zu | %.4f | %.4f | %.4f | %.1f%% |\n", rate, steady.size(), mean, *lo, *hi,
                    mean > 0 ? (*hi - *lo) / mean * 100 : 0.0);
    }
    fs::remove_all(dir);
    return status;
}
