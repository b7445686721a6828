#pragma once
// The game's own flags of the window program (the window flags are read first by
// eng::sdl::WindowOptions): --scene NAME, --level FILE [--timer T] [--lives L] [--seed S],
// --record FILE, --state-out FILE, --input FILE.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tg {

struct LaunchOptions {
    std::string scene;      // empty: the main menu (or "play" with --level)
    std::string levelPath;  // empty: no level given
    int timer = 120;
    int lives = 3;
    std::optional<uint32_t> seed;  // empty: drawn from the system's entropy at launch
    std::string recordPath;
    std::string stateOutPath;
    std::string inputPath;  // a sim input script played in place of the player's input

    struct Result;
    static Result Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

struct LaunchOptions::Result {
    std::optional<LaunchOptions> options;  // empty on an error
    std::string error;
};

}  // namespace tg
