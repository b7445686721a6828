#pragma once
// The window's command-line flags: --window WxH, --fullscreen, --data-dir DIR, --assets DIR,
// --screenshot FILE, --frames N. Parse takes them out of the arguments and leaves the rest
// (the game's own flags) in order. Plain C++, no SDL.
#include <optional>
#include <string>
#include <vector>

namespace eng::sdl {

struct ParsedWindowOptions;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    std::string dataDir;         // empty: the platform's per-user folder
    std::string assetsDir;       // empty: "assets" next to the executable
    std::string screenshotPath;  // empty: no screenshot
    int frames = 0;              // > 0: quit after this many frames (the screenshot is of the last)
    // Not a flag: the game's name, the window's title and its per-user folder's name.
    std::string appName = "game";

    static ParsedWindowOptions Parse(const std::vector<std::string>& args);
    static ParsedWindowOptions Parse(int argc, const char* const* argv);  // skips argv[0]
    static const char* Usage();
};

struct ParsedWindowOptions {
    std::optional<WindowOptions> options;  // empty on an error
    std::string error;                     // why, naming the flag
    std::vector<std::string> rest;         // arguments that are not window flags, in order
};

}  // namespace eng::sdl
