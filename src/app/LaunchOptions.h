#pragma once
// The game's own flags of the window program: --scene NAME, --level FILE [--timer T]
// [--lives L] [--seed S], --record FILE, --state-out FILE, --input FILE, --ui-out FILE,
// --touch, and the switches of the local services: --ads, --analytics, --sign-in,
// --ad-countdown N. The window program reads them in the same pass as the window's flags
// (eng::sdl::WindowOptions::Flags).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ArgParser.h"

namespace tg {

struct LaunchOptions {
    std::string scene;      // empty: the main menu (or "play" with --level)
    std::string levelPath;  // empty: no level given
    int timer = 120;
    int lives = 3;
    std::optional<uint32_t> seed;  // empty: drawn from the system's entropy at launch
    std::string recordPath;
    std::string stateOutPath;
    std::string inputPath;         // a sim input script played in place of the keyboard
    std::string uiOutPath;         // where the visible UI is kept as JSON
    bool touch = false;            // the on-screen controls shown from the start
    std::string ads = "ok";        // the test ads: ok, fail, slow or off
    std::string analytics = "ok";  // the analytics sink: ok, fail or off
    std::string signIn = "ok";     // the local sign-in: ok or fail
    // The interstitial countdown a launch starts with, in place of the main menu's (tests).
    std::optional<int> adCountdown;

    // The flag table, filling o.
    static std::vector<eng::Flag> Flags(LaunchOptions& o);

    struct Result;
    // The game flags, read in one pass with the flags already in parser (the window's).
    static Result Parse(const std::vector<std::string>& args, eng::ArgParser parser = {});
    // The window program's help page: the synopses of the program and its tools, then the
    // flags of parser and the game's.
    static std::string Usage(eng::ArgParser parser = {});
};

struct LaunchOptions::Result {
    std::optional<LaunchOptions> options;  // empty on an error or --help
    bool help = false;                     // --help was asked
    std::string error;
};

}  // namespace tg
