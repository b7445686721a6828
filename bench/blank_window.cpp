// The floor of the window benchmark: an empty SDL2 window of 1280 x 720 cleared and shown 60
// times a second, with the game's renderer settings (the software renderer drawing straight
// into the window's surface), and nothing else.
//   bench_blank_window [--frames N]   (without --frames: until it is killed)
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>

int main(int argc, char** argv) {
    long frames = -1;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--frames") == 0) frames = std::atol(argv[i + 1]);
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("blank", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
    if (!renderer) return 1;
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    for (long f = 0; frames < 0 || f < frames; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) frames = f;
        SDL_SetRenderDrawColor(renderer, 13, 10, 15, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        next += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(next);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
